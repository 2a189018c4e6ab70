#include "LargePictures.h"

#include "platform/LargeBlock.h"

#include <algorithm>
#include <memory>

namespace
{
class LargePixels : public juce::ImagePixelData
{
public:
    LargePixels (juce::Image::PixelFormat format, int w, int h)
        : juce::ImagePixelData (format, w, h)
        , pixelStride (format == juce::Image::RGB    ? 3
                       : format == juce::Image::ARGB ? 4
                                                     : 1)
        , lineStride ((pixelStride * std::max (1, w) + 3) & ~3)
        , block ((size_t) lineStride * (size_t) std::max (1, h)) // zeroed: cleared or not
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap,
                               int x,
                               int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = block.data() + offset;
        bitmap.size = block.size() - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto copy = new LargePixels (pixelFormat, width, height);
        std::copy_n (block.data(), block.size(), copy->block.data());
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<LargePictureType>(); }

private:
    const int pixelStride, lineStride;
    Platform::LargeBlock block;

    JUCE_LEAK_DETECTOR (LargePixels)
};
} // namespace

juce::ImagePixelData::Ptr LargePictureType::create (juce::Image::PixelFormat format, int width, int height, bool) const
{
    return *new LargePixels (format, width, height);
}

// Any number that no JUCE image type uses (theirs are 1 to 3).
int LargePictureType::getTypeID() const { return 0x4c617267; }
