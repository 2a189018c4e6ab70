#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE's software pictures, with the pixels of a large one in a Platform::LargeBlock: decoding or
// drawing a fresh large picture then costs a few page faults instead of one for every 4 KB. The
// pixels are laid out and drawn exactly as a software picture's.
class LargePictureType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;
};
