#include "ArtData.h"
#include "gui/art/ArtManifest.h"
#include "gui/layout/LayoutTable.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PanelArtworkTests
{
namespace
{
juce::Image decode (const ArtManifest::Entry& e)
{
    int size = 0;
    const auto* data = ArtData::getNamedResource (e.resourceName, size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

// The panel artworks are twice the base size: a base rectangle covers these pixels.
juce::Rectangle<int> pixels (const Layout::Rect& r)
{
    return {(int) (r.x * 2.0f), (int) (r.y * 2.0f), (int) (r.w * 2.0f), (int) (r.h * 2.0f)};
}

struct Edges
{
    bool above = true, below = true;
};

// Alpha 0 on the rectangle's edge pixels and centre, opaque one pixel outside it (on the edges
// asked for: a vertical meter's window runs on into the read-out strip under it).
void expectWindow (const juce::Image& image, juce::Rectangle<int> r, const char* what, Edges edges = {})
{
    SCOPED_TRACE (what);
    const int xs[] = {r.getX(), r.getCentreX(), r.getRight() - 1};
    const int ys[] = {r.getY(), r.getCentreY(), r.getBottom() - 1};
    for (auto x : xs)
        for (auto y : ys)
            EXPECT_EQ (alphaAt (image, x, y), 0) << "inside at " << x << ", " << y;
    for (auto x : xs)
    {
        if (edges.above)
        {
            EXPECT_EQ (alphaAt (image, x, r.getY() - 1), 255) << "above at " << x;
        }
        if (edges.below)
        {
            EXPECT_EQ (alphaAt (image, x, r.getBottom()), 255) << "below at " << x;
        }
    }
    // Beside the last row of an open bottom edge lies the window below, not the surface.
    for (auto y : ys)
    {
        if (y == r.getBottom() - 1 && !edges.below)
            continue;
        EXPECT_EQ (alphaAt (image, r.getX() - 1, y), 255) << "left at " << y;
        EXPECT_EQ (alphaAt (image, r.getRight(), y), 255) << "right at " << y;
    }
}

bool contains (const Layout::Rect& outer, const Layout::Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

Layout::Rect clipped (const Layout::Rect& r, const Layout::Rect& to)
{
    const auto x = std::max (r.x, to.x), y = std::max (r.y, to.y);
    return {x, y, std::min (r.right(), to.right()) - x, std::min (r.bottom(), to.bottom()) - y};
}
} // namespace

// The meters, their read-outs and the graph lie under the panel artwork and show through its
// transparent windows.
TEST (PanelArtwork, TransparentExactlyOverTheGraphTheMetersAndTheReadouts)
{
    for (const bool mono : {false, true})
        for (const bool compact : {false, true})
        {
            const auto& entry = ArtManifest::editor[(size_t) ArtManifest::panelArtwork (mono, compact)];
            SCOPED_TRACE (entry.fileName);
            const auto image = decode (entry);
            ASSERT_TRUE (image.isValid());
            ASSERT_EQ (image.getWidth(), 1740);
            ASSERT_EQ (image.getHeight(), compact ? 890 : 1180);

            const auto& panel = compact ? Layout::meterPanelCompact : Layout::meterPanelNormal;
            const auto& meters = compact ? Layout::meterHorizontal : Layout::meterVertical;
            const Edges meterEdges{true, compact};
            expectWindow (image, pixels (Layout::inEditor (meters.inputMeter, panel)), "input meter", meterEdges);
            expectWindow (
                image, pixels (Layout::inEditor (meters.reductionMeter, panel)), "reduction meter", meterEdges);
            expectWindow (image, pixels (Layout::inEditor (meters.outputMeter, panel)), "output meter", meterEdges);
            if (compact)
            {
                for (const auto& r : Layout::readoutWindowsCompact)
                    expectWindow (image, pixels (r), "read-out");
                EXPECT_EQ (alphaAt (image, (int) (Layout::graph.x * 2 + 40), (int) (Layout::graph.y * 2 + 40)), 255)
                    << "the compact artwork has no graph window";
            }
            else
            {
                for (const auto& r : Layout::readoutWindowsNormal)
                    expectWindow (image, pixels (r), "read-outs", {false, true});
                expectWindow (image, pixels (Layout::graph), "graph");
            }
        }
}

// The read-outs lie under the panel artwork like the meters: its read-out windows hold every
// read-out at both of its positions, as far as the meter panel shows it.
TEST (PanelArtwork, ReadoutWindowsHoldEveryReadout)
{
    struct Case
    {
        const Layout::MeterLayout& meters;
        const Layout::Rect& panel;
        std::vector<Layout::Rect> windows;
    };
    const Case cases[]{{Layout::meterVertical,
                        Layout::meterPanelNormal,
                        {Layout::readoutWindowsNormal.begin(), Layout::readoutWindowsNormal.end()}},
                       {Layout::meterHorizontal,
                        Layout::meterPanelCompact,
                        {Layout::readoutWindowsCompact.begin(), Layout::readoutWindowsCompact.end()}}};
    for (const auto& c : cases)
        for (const auto* r : {&c.meters.inputReadout,
                              &c.meters.reductionReadout,
                              &c.meters.reductionReadoutNonZero,
                              &c.meters.outputReadout})
        {
            const auto shown = clipped (Layout::inEditor (*r, c.panel), c.panel);
            EXPECT_TRUE (std::any_of (
                c.windows.begin(), c.windows.end(), [&] (const Layout::Rect& w) { return contains (w, shown); }))
                << "read-out at " << shown.x << ", " << shown.y << " (" << shown.w << " x " << shown.h << ")";
        }
}

// The overlays' scale marks sit where the vertical meters draw those levels: a meter of height
// H (from y 37) draws d dB at H x d / floor; the overlay spans 61 to 326.5 base units.
TEST (PanelArtwork, VerticalScaleMarksFollowTheMeterMapping)
{
    const auto meter = Layout::inEditor (Layout::meterVertical.inputMeter, Layout::meterPanelNormal);
    struct Case
    {
        int floor;
        float step;
    };
    const Case cases[]{{-60, 10.0f}, {-50, 10.0f}, {-40, 5.0f}, {-30, 5.0f}, {-20, 2.0f}, {-10, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.floor);
        const auto image = decode (ArtManifest::imageBank[(size_t) ArtManifest::meterScaleOverlayForFloor (c.floor)]);
        ASSERT_TRUE (image.isValid());
        const auto k = (float) image.getHeight() / 265.5f;
        const auto toPicture = [&] (float db)
        { return (meter.y + meter.h * db / (float) c.floor - Layout::meterOverlayOrigin.y) * k; };
        int marks = 0;
        for (float db = -c.step; db >= (float) c.floor; db -= c.step)
        {
            const auto y = toPicture (db);
            if (y < 8.0f || y > (float) image.getHeight() - 6.0f)
                continue;
            ++marks;
            EXPECT_GT (alphaAt (image, 1, (int) y), 128) << db << " dB at " << y;
            // Half way to the next mark the edge is clear.
            const auto between = toPicture (db + c.step * 0.5f);
            if (between > 4.0f)
            {
                EXPECT_EQ (alphaAt (image, 1, (int) std::lround (between)), 0) << "between marks at " << between;
            }
        }
        EXPECT_GE (marks, 4);
    }
}

// The compact overlays mark the horizontal meters: d dB at x = 481 + 352 x (1 - d / floor), in
// ticks just below the input meter.
TEST (PanelArtwork, HorizontalScaleMarksFollowTheMeterMapping)
{
    const auto meter = Layout::inEditor (Layout::meterHorizontal.inputMeter, Layout::meterPanelCompact);
    const float steps[]{10.0f, 10.0f, 5.0f, 5.0f, 2.0f, 1.0f};
    for (size_t i = 0; i < ArtManifest::meterFloors.size(); ++i)
    {
        const auto floorDb = ArtManifest::meterFloors[i];
        SCOPED_TRACE (floorDb);
        const auto image = decode (ArtManifest::editor[(size_t) ArtManifest::compactOverlayForFloor (floorDb)]);
        ASSERT_TRUE (image.isValid());
        const auto y = (int) ((meter.bottom() + 2.0f) * 2.0f) + 2;
        const auto toPicture = [&] (float db) { return 2.0f * (meter.x + meter.w * (1.0f - db / (float) floorDb)); };
        for (float db = 0.0f; db >= (float) floorDb; db -= steps[i])
        {
            EXPECT_GT (alphaAt (image, (int) toPicture (db), y), 128) << db << " dB";
            if (db > (float) floorDb)
            {
                EXPECT_EQ (alphaAt (image, (int) toPicture (db - steps[i] * 0.5f), y), 0)
                    << "between marks below " << db;
            }
        }
        EXPECT_EQ (alphaAt (image, 10, 10), 0) << "the rest of the overlay is clear";
    }
}
} // namespace PanelArtworkTests
