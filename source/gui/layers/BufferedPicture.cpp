#include "BufferedPicture.h"

#include "WindowPixels.h"

#include <algorithm>
#include <cmath>

BufferedPicture::BufferedPicture (juce::Component& c, WhenScaled scaled)
    : owner (c)
    , whenScaled (scaled)
{
}

void BufferedPicture::setBuffered (juce::Component& component, bool buffered, WhenScaled whenScaled)
{
    if (!buffered)
        component.setCachedComponentImage (nullptr);
    else if (!isBuffered (component))
        component.setCachedComponentImage (new BufferedPicture (component, whenScaled));
}

bool BufferedPicture::isBuffered (const juce::Component& component)
{
    return dynamic_cast<BufferedPicture*> (component.getCachedComponentImage()) != nullptr;
}

// Any change draws the whole picture again: the pictures buffered here change rarely.
bool BufferedPicture::invalidateAll()
{
    valid = false;
    return true;
}

bool BufferedPicture::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void BufferedPicture::releaseResources()
{
    pieces.clear();
    valid = false;
}

void BufferedPicture::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto scaled = bounds * scale;
    const int w = std::max (1, scaled.getWidth());
    const int h = std::max (1, scaled.getHeight());
    const bool oneToOne = std::abs ((float) w - (float) bounds.getWidth() * scale) < 0.001f &&
                          std::abs ((float) h - (float) bounds.getHeight() * scale) < 0.001f;

    if (!oneToOne && whenScaled == WhenScaled::paintDirect)
    {
        releaseResources();
        owner.paintEntireComponent (g, false);
        return;
    }

    if (!valid || pictureBounds != juce::Rectangle<int> (w, h) || scale != pictureScale)
        draw (w, h, scale, oneToOne);

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    const auto toView =
        juce::AffineTransform::scale ((float) bounds.getWidth() / (float) w, (float) bounds.getHeight() / (float) h);
    // A window's paint is often clipped to several areas far apart (the graph and the meters):
    // a piece between them is passed over, not drawn into nothing. A piece that lies one to one
    // on the window's pixels goes straight into them where the window allows.
    auto* window = oneToOne ? WindowPixels::rendererOf (g) : nullptr;
    for (const auto& piece : pieces)
    {
        const auto area = piece.area.toFloat().transformedBy (toView);
        if (!g.clipRegionIntersects (area.getSmallestIntegerContainer()))
            continue;
        if (window != nullptr && window->drawPicture (piece.image, area))
            continue;
        const auto place = juce::AffineTransform::translation ((float) piece.area.getX(), (float) piece.area.getY())
                               .followedBy (toView);
        g.drawImageTransformed (piece.image, place, false);
    }
}

void BufferedPicture::draw (int w, int h, float scale, bool oneToOne)
{
    pieces.clear();
    pictureBounds = {w, h};
    pictureScale = scale;
    valid = true;

    // Drawn as JUCE draws a buffered component.
    juce::Image picture (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics pictureGraphics (picture);
        pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
        owner.paintEntireComponent (pictureGraphics, true);
    }
    if (!oneToOne)
    {
        pieces.push_back ({{0, 0, w, h}, picture});
        return;
    }

    // Each tile: 0 without a visible pixel, 1 partly transparent, 2 opaque.
    const int columns = (w + tileSize - 1) / tileSize;
    std::vector<juce::uint8> kinds ((size_t) columns);
    juce::RectangleList<int> opaqueRuns, blendedRuns;
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    for (int top = 0; top < h; top += tileSize)
    {
        const int bottom = std::min (h, top + tileSize);
        for (int c = 0; c < columns; ++c)
        {
            bool anyShown = false, allOpaque = true;
            const int right = std::min (w, (c + 1) * tileSize);
            for (int y = top; y < bottom; ++y)
            {
                const auto* line = data.getLinePointer (y);
                for (int x = c * tileSize; x < right; ++x)
                {
                    const auto alpha =
                        reinterpret_cast<const juce::PixelARGB*> (line + x * data.pixelStride)->getAlpha();
                    anyShown = anyShown || alpha != 0;
                    allOpaque = allOpaque && alpha == 255;
                }
            }
            kinds[(size_t) c] = (juce::uint8) (allOpaque ? 2 : anyShown ? 1 : 0);
        }
        // Runs of tiles of one kind in this row of tiles.
        for (int c = 0; c < columns;)
        {
            const auto kind = kinds[(size_t) c];
            const int start = c;
            while (c < columns && kinds[(size_t) c] == kind)
                ++c;
            const juce::Rectangle<int> run (
                start * tileSize, top, std::min (w, c * tileSize) - start * tileSize, bottom - top);
            if (kind == 2)
                opaqueRuns.addWithoutMerging (run);
            else if (kind == 1)
                blendedRuns.addWithoutMerging (run);
        }
    }
    opaqueRuns.consolidate();
    blendedRuns.consolidate();

    for (const auto& run : opaqueRuns)
        pieces.push_back ({run, picture.getClippedImage (run).convertedToFormat (juce::Image::RGB)});
    for (const auto& run : blendedRuns)
        pieces.push_back ({run, picture.getClippedImage (run).createCopy()});
}
