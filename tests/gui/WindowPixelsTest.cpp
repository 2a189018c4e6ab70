#include "gui/layers/WindowPixels.h"
#include "support/PaddedRgbImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace WindowPixelsTests
{
namespace
{
// Fills an area straight into a window's picture (or reports that it can't), after `prepare`
// has set up the window's graphics as a paint would.
struct Attempt
{
    const char* name;
    juce::Image::PixelFormat format;
    std::function<void (juce::Graphics&)> prepare;
    juce::Rectangle<float> area; // in the prepared coordinates
    int width, height;           // the pixels asked for
    bool written;
    juce::RectangleList<int> expected; // the window's pixels written, when written
    bool padded = false;               // RGB in four bytes a pixel
};

// Paints `area` through the window's renderer, pixel (x, y) of the area as the colour
// (x, y, 200), and returns the window's picture.
juce::Image attempt (const Attempt& a, bool& written, int& runs)
{
    auto window = a.padded ? GuiTest::PaddedRgbPixels::make (60, 40) : juce::Image (a.format, 60, 40, true);
    juce::RectangleList<int> clip (juce::Rectangle<int> (0, 0, 25, 40));
    clip.add ({35, 10, 25, 20});
    WindowPixels::LookAndFeel look;
    const auto context = look.createGraphicsContext (window, {}, clip);
    juce::Graphics g (*context);
    a.prepare (g);
    written = WindowPixels::writeRuns (
        g,
        a.area,
        a.width,
        a.height,
        [] (const WindowPixels::Run& run)
        {
            for (int i = 0; i < run.count; ++i)
            {
                const auto colour = juce::Colour ((juce::uint8) (run.x + i), (juce::uint8) run.y, 200);
                if (run.format == juce::Image::ARGB)
                    reinterpret_cast<juce::PixelARGB*> (run.pixels)[i].set (colour.getPixelARGB());
                else
                    reinterpret_cast<juce::PixelRGB*> (run.pixels)[i].set (colour.getPixelARGB());
            }
        });
    runs = static_cast<WindowPixels::Renderer&> (*context).getRunsWritten();
    return window;
}

const auto nothing = [] (juce::Graphics&) {};

// Whatever the clip and the transform, the renderer hands over exactly the window's pixels that
// the area covers and the clip shows, each at its place in the area; where the area does not lie
// on whole pixels, or the clip is not made of rectangles, it hands over nothing.
TEST (WindowPixels, RunsCoverTheAreaWithinTheClip)
{
    const juce::RectangleList<int> clipped = []
    {
        juce::RectangleList<int> r (juce::Rectangle<int> (10, 5, 15, 20));
        r.add ({35, 10, 15, 15});
        return r;
    }();
    const Attempt attempts[] = {
        {"at the origin", juce::Image::ARGB, nothing, {10, 5, 40, 20}, 40, 20, true, clipped},
        {"in RGB", juce::Image::RGB, nothing, {10, 5, 40, 20}, 40, 20, true, clipped},
        {"in RGB of four bytes", juce::Image::RGB, nothing, {10, 5, 40, 20}, 40, 20, true, clipped, true},
        {"moved",
         juce::Image::ARGB,
         [] (juce::Graphics& g) {
             g.setOrigin ({4, 3});
         },
         {6, 2, 40, 20},
         40,
         20,
         true,
         clipped},
        {"clipped further",
         juce::Image::ARGB,
         [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 20, 40); },
         {10, 5, 40, 20},
         40,
         20,
         true,
         juce::RectangleList<int> (juce::Rectangle<int> (10, 5, 10, 20))},
        {"at twice the size",
         juce::Image::ARGB,
         [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); },
         {5, 2.5f, 20, 10},
         40,
         20,
         true,
         clipped},
        {"wrong size", juce::Image::ARGB, nothing, {10, 5, 40, 20}, 39, 20, false, {}},
        {"between pixels", juce::Image::ARGB, nothing, {10.5f, 5, 40, 20}, 40, 20, false, {}},
        {"rotated",
         juce::Image::ARGB,
         [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.3f)); },
         {10, 5, 40, 20},
         40,
         20,
         false,
         {}},
        {"clipped by a path",
         juce::Image::ARGB,
         [] (juce::Graphics& g)
         {
             juce::Path round;
             round.addEllipse (0, 0, 60, 40);
             g.reduceClipRegion (round);
         },
         {10, 5, 40, 20},
         40,
         20,
         false,
         {}},
        {"clipped away",
         juce::Image::ARGB,
         [] (juce::Graphics& g) { g.reduceClipRegion (26, 0, 8, 40); },
         {10, 5, 40, 20},
         40,
         20,
         true,
         {}},
    };
    for (const auto& a : attempts)
    {
        bool written = false;
        int runs = 0;
        const auto window = attempt (a, written, runs);
        EXPECT_EQ (written, a.written) << a.name;
        int expectedRuns = 0;
        for (const auto& r : a.expected)
            expectedRuns += r.getHeight();
        EXPECT_EQ (runs, expectedRuns) << a.name;

        // Where nothing was written the window's picture is as it was: cleared.
        const auto unwritten = a.format == juce::Image::RGB ? juce::Colours::black : juce::Colours::transparentBlack;
        for (int y = 0; y < window.getHeight(); ++y)
            for (int x = 0; x < window.getWidth(); ++x)
            {
                const auto expected = a.expected.containsPoint ({x, y})
                                          ? juce::Colour ((juce::uint8) (x - 10), (juce::uint8) (y - 5), 200)
                                          : unwritten;
                ASSERT_EQ (window.getPixelAt (x, y).getARGB(), expected.getARGB())
                    << a.name << " at " << x << ", " << y;
            }
    }
}

// A window whose component has the default look-and-feel gets the renderer's while the editor
// lies in it, and gives it back after; one with a look-and-feel of its own keeps it.
TEST (WindowPixels, LinkLendsTheRendererToTheWindowAndTakesItBack)
{
    juce::Component window, editor;
    WindowPixels::Link link;
    window.addChildComponent (editor);
    link.attach (editor);
    EXPECT_TRUE (link.isAttached());
    EXPECT_NE (dynamic_cast<WindowPixels::LookAndFeel*> (&window.getLookAndFeel()), nullptr);
    link.detach();
    EXPECT_EQ (&window.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    juce::LookAndFeel_V4 own;
    window.setLookAndFeel (&own);
    link.attach (editor);
    EXPECT_FALSE (link.isAttached());
    EXPECT_EQ (&window.getLookAndFeel(), &own);
    window.setLookAndFeel (nullptr);

    // Moved into another window: the first gets its look-and-feel back.
    juce::Component other;
    link.attach (editor);
    window.removeChildComponent (&editor);
    other.addChildComponent (editor);
    link.attach (editor);
    EXPECT_EQ (&window.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_NE (dynamic_cast<WindowPixels::LookAndFeel*> (&other.getLookAndFeel()), nullptr);
    link.detach();
    other.removeChildComponent (&editor);
}
} // namespace
} // namespace WindowPixelsTests
