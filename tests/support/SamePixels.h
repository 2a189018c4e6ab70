#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Two pictures alike to the byte: same size, same format, the same pixels (two null pictures are
// alike too).
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData y (b, juce::Image::BitmapData::readOnly);
    for (int row = 0; row < a.getHeight(); ++row)
        if (std::memcmp (x.getLinePointer (row), y.getLinePointer (row), (size_t) (a.getWidth() * x.pixelStride)) != 0)
            return false;
    return true;
}

// The largest difference of any channel between two pictures of one size, each pixel read as
// premultiplied ARGB whatever the picture's format (an RGB pixel as opaque).
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    const auto pixel = [] (const juce::Image::BitmapData& data, int x, int y)
    {
        const auto* at = data.getPixelPointer (x, y);
        juce::PixelARGB p;
        if (data.pixelFormat == juce::Image::RGB)
            p.set (*reinterpret_cast<const juce::PixelRGB*> (at));
        else if (data.pixelFormat == juce::Image::SingleChannel)
            p.set (*reinterpret_cast<const juce::PixelAlpha*> (at));
        else
            p = *reinterpret_cast<const juce::PixelARGB*> (at);
        return p;
    };
    const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData y (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int row = 0; row < a.getHeight(); ++row)
        for (int column = 0; column < a.getWidth(); ++column)
        {
            const auto p = pixel (x, column, row), q = pixel (y, column, row);
            largest = std::max ({largest,
                                 std::abs ((int) p.getRed() - (int) q.getRed()),
                                 std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                 std::abs ((int) p.getBlue() - (int) q.getBlue()),
                                 std::abs ((int) p.getAlpha() - (int) q.getAlpha())});
        }
    return largest;
}
