#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A window paints through JUCE's software renderer into a picture of its own. A component that
// draws a picture of its own one to one onto the window (or computes the pixels) can put them
// straight into the window's picture: the same pixels as JUCE's drawing, without its per-pixel
// clipping machinery and without a picture in between.
// The window must paint through the Renderer below: its component's look-and-feel makes it
// (LookAndFeel), and a Link gives a host's window one for as long as the editor lies in it.
namespace WindowPixels
{
// One run of a row of the window's picture: `count` pixels from `pixels` on, laid out as `format`
// (RGB: three bytes a pixel; ARGB: four, of which an RGB picture leaves the fourth unused), which
// show the area's pixels (x, y) to (x + count - 1, y).
struct Run
{
    juce::uint8* pixels = nullptr;
    juce::Image::PixelFormat format = juce::Image::UnknownFormat;
    int x = 0, y = 0, count = 0;
};
using Writer = std::function<void (const Run&)>;

class Renderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // Hands `write` every run of the window's pixels that `area` (in the current coordinates)
    // covers and the clip shows, when the area lies on exactly `width` x `height` whole pixels
    // of a picture in RGB or ARGB and the clip is made of rectangles. Otherwise hands nothing and
    // returns false: the caller draws as usual. `write` leaves each pixel as the drawing it
    // stands for would: written over with an opaque pixel, or blended onto.
    bool writeRuns (juce::Rectangle<float> area, int width, int height, const Writer& write);

    // Draws an RGB or ARGB picture one to one onto `area` as JUCE's drawImage would, with the
    // current opacity when that is full; otherwise returns false having drawn nothing.
    bool drawPicture (const juce::Image& picture, juce::Rectangle<float> area);

    // How many runs went straight into the window's pixels so far.
    int getRunsWritten() const noexcept { return runsWritten; }

private:
    int runsWritten = 0;
};

// The Renderer that `g` paints through, if it does.
Renderer* rendererOf (juce::Graphics& g);

// Renderer::writeRuns where `g` paints through a Renderer; false otherwise.
bool writeRuns (juce::Graphics& g, juce::Rectangle<float> area, int width, int height, const Writer& write);

// JUCE's fourth look-and-feel, unchanged, whose windows paint through a Renderer.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext>
    createGraphicsContext (const juce::Image& imageToRenderOn,
                           juce::Point<int> origin,
                           const juce::RectangleList<int>& initialClip) override;
};

// A host puts the editor into a window component of its own, which has JUCE's default
// look-and-feel. While the editor lies in it, that component gets a LookAndFeel; a window
// component with a look-and-feel of its own keeps it.
class Link
{
public:
    Link() = default;
    ~Link() { detach(); }

    // Follows `component` to its window component (call it when the parents change).
    void attach (juce::Component& component);
    void detach();
    bool isAttached() const { return window != nullptr; }

private:
    LookAndFeel lookAndFeel;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (Link)
};
} // namespace WindowPixels
