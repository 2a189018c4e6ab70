#pragma once

#include <juce_graphics/juce_graphics.h>

// Pixels laid out as JUCE's software pictures lay them out, at an address a subclass provides:
// drawn through JUCE's software renderer and read exactly as a software picture's.
class SoftwareLayoutPixels : public juce::ImagePixelData
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    void initialiseBitmapData (juce::Image::BitmapData&, int x, int y, juce::Image::BitmapData::ReadWriteMode) override;

    static int pixelStrideOf (juce::Image::PixelFormat) noexcept;
    // A software picture's row: whole pixels, rounded up to 4 bytes.
    static int lineStrideOf (juce::Image::PixelFormat, int pixelsWide) noexcept;

protected:
    SoftwareLayoutPixels (juce::Image::PixelFormat, int width, int height, juce::uint8* pixels, int lineStride);

    juce::uint8* const pixels;
    const int pixelStride, lineStride;
};

// JUCE's software pictures, with the pixels of a large one in a Platform::LargeBlock: decoding or
// drawing a fresh large picture then costs a few page faults instead of one for every 4 KB.
class LargePictureType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;
};
