#include "PictureBands.h"

#include "LargePictures.h"

#include <algorithm>

namespace PictureBands
{
namespace
{
// The pixels of another software picture, seen as a picture of their own: a context made on it
// changes only its own listeners, so that threads may draw onto one picture's rows at once.
class PixelsView : public SoftwareLayoutPixels
{
public:
    // `pixels` is a software picture's own: the pixels stay where they are while `p` lives.
    PixelsView (const juce::Image& p, const juce::Image::BitmapData& pixelsOfP)
        : SoftwareLayoutPixels (p.getFormat(), p.getWidth(), p.getHeight(), pixelsOfP.data, pixelsOfP.lineStride)
        , picture (p)
    {
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto copy = juce::SoftwareImageType().create (pixelFormat, width, height, false);
        juce::Image target (copy);
        const juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
        for (int row = 0; row < height; ++row)
            std::copy_n (pixels + (size_t) row * (size_t) lineStride,
                         (size_t) width * (size_t) pixelStride,
                         to.getLinePointer (row));
        return copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    juce::Image picture; // keeps the pixels alive
};

constexpr int smallestSharedArea = 512 * 512;
} // namespace

std::vector<juce::Rectangle<int>> bandsOf (int width, int height, int rows, int threads)
{
    rows = std::max (rows, 1);
    const int units = (height + rows - 1) / rows;
    // Twice as many bands as threads: a band that is mostly empty leaves its thread free early.
    const int count = std::clamp (threads > 1 ? 2 * threads : 1, 1, std::max (units, 1));
    std::vector<juce::Rectangle<int>> bands;
    bands.reserve ((size_t) count);
    for (int b = 0, top = 0; b < count && top < height; ++b)
    {
        const int bottom =
            b == count - 1 ? height : std::min (height, rows * (int) ((long long) units * (b + 1) / count));
        if (bottom > top)
            bands.push_back ({0, top, width, bottom - top});
        top = bottom;
    }
    return bands;
}

std::vector<std::unique_ptr<juce::LowLevelGraphicsContext>> contextsFor (const juce::Image& picture,
                                                                         const std::vector<juce::Rectangle<int>>& bands)
{
    std::vector<std::unique_ptr<juce::LowLevelGraphicsContext>> contexts;
    contexts.reserve (bands.size());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    for (const auto& band : bands)
    {
        juce::Image view (new PixelsView (picture, pixels));
        contexts.push_back (view.createLowLevelContext());
        contexts.back()->clipToRectangle (band);
    }
    return contexts;
}

int threadsFor (int width, int height)
{
    if ((long long) width * height < smallestSharedArea)
        return 1;
    return std::max (1, juce::SystemStats::getNumCpus());
}
} // namespace PictureBands
