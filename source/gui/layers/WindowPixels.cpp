/*
 * Lets a component put pixels straight into the picture a window paints into. Renderer::writeRuns
 * maps an area through the current transform, requires it to land on whole pixels of the expected
 * size in an RGB or ARGB picture under a clip of rectangles, and then hands the writer one Run per
 * visible row. drawPicture uses writeRuns to blend a source picture's rows in with
 * LayerBlend::drawRow. LookAndFeel makes windows paint through a Renderer, and Link lends it to a
 * top-level component only while that component uses the default look-and-feel.
 */
#include "WindowPixels.h"

#include "LayerBlend.h"

#include <cmath>
#include <optional>

namespace WindowPixels
{
namespace
{
// The whole pixels a rectangle lies on, when its edges lie on pixel edges.
std::optional<juce::Rectangle<int>> onWholePixels (juce::Rectangle<float> r)
{
    // Each edge is rounded on its own: an x of 10.0004 and a right edge of 30.0 give the whole
    // pixels 10 to 30.
    const auto whole = juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (r.getX()),
                                                                 juce::roundToInt (r.getY()),
                                                                 juce::roundToInt (r.getRight()),
                                                                 juce::roundToInt (r.getBottom()));
    // An edge at 10.0004 passes; one at 10.01 fails, so the area straddles pixels and nothing is
    // written.
    constexpr float tolerance = 1.0e-3f;
    const auto near = [] (float a, int b) { return std::abs (a - (float) b) <= tolerance; };
    if (!near (r.getX(), whole.getX()) || !near (r.getY(), whole.getY()) || !near (r.getRight(), whole.getRight()) ||
        !near (r.getBottom(), whole.getBottom()))
        return std::nullopt;
    return whole;
}
} // namespace

bool Renderer::writeRuns (juce::Rectangle<float> area, int width, int height, const Writer& write)
{
    auto& state = *stack;
    if (state.clip == nullptr)
        return true; // nothing of the window shows

    const auto& transform = state.transform;
    std::optional<juce::Rectangle<int>> target;
    // A rotated transform leaves `target` empty, which makes the call return false.
    if (transform.isOnlyTranslated)
        target = onWholePixels (area + transform.offset.toFloat());
    else if (!transform.isRotated)
        target = onWholePixels (area.transformedBy (transform.complexTransform));
    // The size must match exactly, so a 100 x 50 picture needs an area that maps to 100 x 50
    // pixels.
    if (!target || target->getWidth() != width || target->getHeight() != height)
        return false;

    using Rectangles = juce::RenderingHelpers::SoftwareRendererSavedState::RectangleListRegionType;
    // Any other clip type gives null here and falls back to ordinary drawing.
    const auto* region = dynamic_cast<const Rectangles*> (state.clip.get());
    auto& image = state.image;
    const auto format = image.getFormat();
    if (region == nullptr || !(format == juce::Image::ARGB || format == juce::Image::RGB))
        return false;

    // An RGB picture kept in four bytes a pixel (as Windows keeps an opaque window's) is written
    // as ARGB: its colours come out the same, and its fourth byte is unused.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // The layout follows the stride, not the format, so an RGB picture kept in four bytes a pixel
    // is written as ARGB.
    const auto layout = pixels.pixelStride == (int) sizeof (juce::PixelARGB) ? juce::Image::ARGB : juce::Image::RGB;
    if (pixels.pixelStride != (int) sizeof (juce::PixelARGB) &&
        !(format == juce::Image::RGB && pixels.pixelStride == (int) sizeof (juce::PixelRGB)))
        return false;

    for (const auto& rectangle : region->clip)
    {
        // Example: with target (10, 20, 100, 50) and clip rectangle (0, 0, 60, 40), part is (10,
        // 20, 50, 20), giving 20 runs of 50 pixels at area x 0 and area y 0 to 19.
        const auto part = rectangle.getIntersection (*target).getIntersection (image.getBounds());
        for (int y = part.getY(); y < part.getBottom(); ++y, ++runsWritten)
            write ({pixels.getPixelPointer (part.getX(), y),
                    layout,
                    part.getX() - target->getX(),
                    y - target->getY(),
                    part.getWidth()});
    }
    return true;
}

bool Renderer::drawPicture (const juce::Image& picture, juce::Rectangle<float> area)
{
    const auto format = picture.getFormat();
    // Only full opacity is handled, because drawRow takes no opacity.
    if (stack->fillType.colour.getAlpha() != 255 || !(format == juce::Image::ARGB || format == juce::Image::RGB))
        return false;
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    if (source.pixelStride !=
        (format == juce::Image::ARGB ? (int) sizeof (juce::PixelARGB) : (int) sizeof (juce::PixelRGB)))
        return false; // a picture kept another way is left to JUCE
    return writeRuns (
        area,
        picture.getWidth(),
        picture.getHeight(),
        [&] (const Run& run)
        {
            // A run's x and y are area coordinates, and these equal the source picture's pixels
            // since the drawing is one to one.
            const auto* from = source.getPixelPointer (run.x, run.y);
            // The generic lambda covers all four pairings of source and destination layout.
            const auto draw = [&] (const auto* pixels)
            {
                if (run.format == juce::Image::ARGB)
                    LayerBlend::drawRow (pixels, reinterpret_cast<juce::PixelARGB*> (run.pixels), run.count);
                else
                    LayerBlend::drawRow (pixels, reinterpret_cast<juce::PixelRGB*> (run.pixels), run.count);
            };
            if (format == juce::Image::ARGB)
                draw (reinterpret_cast<const juce::PixelARGB*> (from));
            else
                draw (reinterpret_cast<const juce::PixelRGB*> (from));
        });
}

// This is null when `g` draws through any other context.
Renderer* rendererOf (juce::Graphics& g) { return dynamic_cast<Renderer*> (&g.getInternalContext()); }

bool writeRuns (juce::Graphics& g, juce::Rectangle<float> area, int width, int height, const Writer& write)
{
    auto* renderer = rendererOf (g);
    return renderer != nullptr && renderer->writeRuns (area, width, height, write);
}

std::unique_ptr<juce::LowLevelGraphicsContext> LookAndFeel::createGraphicsContext (
    const juce::Image& imageToRenderOn, juce::Point<int> origin, const juce::RectangleList<int>& initialClip)
{
    return std::make_unique<Renderer> (imageToRenderOn, origin, initialClip);
}

void Link::attach (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    // When the window is unchanged, the look-and-feel already set is kept.
    if (top == window.getComponent())
        return;
    detach();
    // A window with a look-and-feel of its own is left as it is and stays unattached.
    if (top != nullptr && &top->getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel())
    {
        window = top;
        top->setLookAndFeel (&lookAndFeel);
    }
}

void Link::detach()
{
    // The look-and-feel is only reset when it is still this Link's, so one set on the window
    // afterwards is kept.
    if (auto* top = window.getComponent(); top != nullptr && &top->getLookAndFeel() == &lookAndFeel)
        top->setLookAndFeel (nullptr);
    window = nullptr;
}
} // namespace WindowPixels
