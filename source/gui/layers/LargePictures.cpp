/*
 * Provides a picture type whose pixels live in one Platform::LargeBlock but are laid out exactly
 * as JUCE's software pictures lay them out, so JUCE's software renderer draws into them and
 * BitmapData reads them unchanged. SoftwareLayoutPixels holds only the address and strides and
 * answers drawing and pixel access. LargePixels supplies the block: it derives from BlockHolder
 * before SoftwareLayoutPixels, so the block exists before its address is handed to the layout.
 * LargePictureType::create makes a fresh LargePixels for each picture, and clone copies the whole
 * block.
 */
#include "LargePictures.h"

#include "platform/LargeBlock.h"

#include <algorithm>
#include <memory>

SoftwareLayoutPixels::SoftwareLayoutPixels (juce::Image::PixelFormat format, int w, int h, juce::uint8* p, int rowBytes)
    : juce::ImagePixelData (format, w, h)
    , pixels (p)
    , pixelStride (pixelStrideOf (format))
    , lineStride (rowBytes)
{
}

int SoftwareLayoutPixels::pixelStrideOf (juce::Image::PixelFormat format) noexcept
{
    // RGB takes 3 bytes, ARGB takes 4, and any other format (single channel) takes 1.
    return format == juce::Image::RGB ? 3 : format == juce::Image::ARGB ? 4 : 1;
}

int SoftwareLayoutPixels::lineStrideOf (juce::Image::PixelFormat format, int pixelsWide) noexcept
{
    // Rounds up to a multiple of 4 bytes. For example, 5 RGB pixels are 15 bytes, and (15 + 3) &
    // ~3 gives 16. A width of zero still gets one pixel's row.
    return (pixelStrideOf (format) * std::max (1, pixelsWide) + 3) & ~3;
}

std::unique_ptr<juce::LowLevelGraphicsContext> SoftwareLayoutPixels::createLowLevelContext()
{
    // Reports a change before drawing starts, because the renderer writes straight into these
    // pixels.
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
}

void SoftwareLayoutPixels::initialiseBitmapData (juce::Image::BitmapData& bitmap,
                                                 int x,
                                                 int y,
                                                 juce::Image::BitmapData::ReadWriteMode mode)
{
    // The byte offset of pixel (x, y), found from the same strides the renderer uses.
    const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
    bitmap.data = pixels + offset;
    // Covers the bytes from that pixel to the end of the block. Height is floored at 1, as in the
    // allocation.
    bitmap.size = (size_t) std::max (1, height) * (size_t) lineStride - offset;
    bitmap.pixelFormat = pixelFormat;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;
    // Only writable access reports a change, so reading alone sends no message.
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

namespace
{
// The block comes before the layout that points into it.
struct BlockHolder
{
    explicit BlockHolder (size_t bytes)
        : block (bytes)
    {
    }
    Platform::LargeBlock block;
};

class LargePixels : private BlockHolder, public SoftwareLayoutPixels
{
public:
    // The block's size and the layout's stride both come from lineStrideOf, so every row the
    // layout addresses lies inside the block.
    LargePixels (juce::Image::PixelFormat format, int w, int h)
        : BlockHolder ((size_t) lineStrideOf (format, w) * (size_t) std::max (1, h)) // zeroed: cleared or not
        , SoftwareLayoutPixels (format, w, h, block.data(), lineStrideOf (format, w))
    {
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto copy = new LargePixels (pixelFormat, width, height);
        // The copy has the same format and size, so its block is as large as this one. The whole
        // block is copied, row padding included.
        std::copy_n (block.data(), block.size(), copy->block.data());
        return *copy;
    }

    // Pictures created from this one's type are large pictures too.
    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<LargePictureType>(); }

    JUCE_LEAK_DETECTOR (LargePixels)
};
} // namespace

juce::ImagePixelData::Ptr LargePictureType::create (juce::Image::PixelFormat format, int width, int height, bool) const
{
    // The clear flag is unused, because every new block is zeroed. The Ptr takes its reference
    // from the new object.
    return *new LargePixels (format, width, height);
}

// Any number that no JUCE image type uses (theirs are 1 to 3).
int LargePictureType::getTypeID() const { return 0x4c617267; }
