/*
 * Provides a JUCE image whose RGB pixels take four bytes each, so tests can exercise code paths
 * that meet this layout. PaddedRgbPixels owns a zero-filled byte buffer. Every bitmap view and
 * graphics context it hands out points into that buffer with a four-byte stride, and any write
 * access sends a data-change message first.
 */
#pragma once

// An RGB picture kept in four bytes a pixel, the fourth unused, as Windows keeps an opaque
// window's picture (JUCE's own software pictures keep RGB in three).

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace GuiTest
{
class PaddedRgbPixels : public juce::ImagePixelData
{
public:
    // The buffer is width × height × 4 bytes, all starting at zero.
    PaddedRgbPixels (int w, int h)
        : juce::ImagePixelData (juce::Image::RGB, w, h)
        , bytes ((size_t) (w * h * 4), 0)
    {
    }

    static juce::Image make (int w, int h) { return juce::Image (new PaddedRgbPixels (w, h)); }

    // The renderer draws into Image(this), which shares these pixels. The change message goes out
    // before drawing, because drawing will alter the pixels.
    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
    }

    // Copies the whole buffer into a new object, so the clone and the original no longer share
    // pixels.
    juce::ImagePixelData::Ptr clone() override
    {
        auto* copy = new PaddedRgbPixels (width, height);
        copy->bytes = bytes;
        return *copy;
    }

    // Images created from this type are ordinary software images, not padded ones.
    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& data,
                               int x,
                               int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // Example: with width 10, x 2 and y 3, the offset is 3·40 + 2·4 = 128 bytes.
        const auto offset = (size_t) (y * width * 4 + x * 4);
        data.pixelFormat = pixelFormat;
        // The stride is 4 even though the format is RGB, so readers step over the unused fourth
        // byte.
        data.pixelStride = 4;
        data.lineStride = width * 4;
        data.data = bytes.data() + offset;
        // The size runs from the requested pixel to the end of the buffer.
        data.size = bytes.size() - offset;
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

private:
    std::vector<juce::uint8> bytes;
};
} // namespace GuiTest
