#include "gui/editor/SizePresets.h"
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace EditorSizingTests
{
namespace
{
using A = EditorTestAccess;
using Editor = KQ_Plugin_Template_Editor;
using SizePresets::DisplayMetrics;

DisplayMetrics display (int w, int h, float k = 1.0f)
{
    DisplayMetrics d;
    d.width = w;
    d.height = h;
    d.monitorArea = {0, 0, w, h};
    d.hostScaleInverse = k;
    return d;
}

juce::Rectangle<int> scaledRect (float x, float y, float w, float h, float s)
{
    return {(int) (x * s), (int) (y * s), (int) (w * s), (int) (h * s)};
}

// The suite's display as the editor sees it: the main display's user area.
juce::Rectangle<int> suiteUserArea()
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return main != nullptr ? main->userArea : juce::Rectangle<int>();
}

juce::var readSettings() { return juce::JSON::parse (userSettingsFile().loadFileAsString()); }
} // namespace

TEST (SizePresets, RowsForDisplays)
{
    struct Case
    {
        int w, h;
        float k;
        const char* name;
        float scale;
        int minWidth, minHeight, maxWidth, maxHeight, bottomMargin;
    };
    const Case cases[] = {
        {1920, 1040, 1.0f, "Full HD", 0.8965517f, 345, 228, 1344, 900, 140},
        // k scales the default scale and three limits, never the maximum height.
        {1920, 1040, 0.8f, "Full HD", 0.8965517f * 0.8f, 276, 183, 1075, 900, 140},
        {1366, 728, 1.0f, "Note Small", 0.6214634f, 614, 218, 1024, 588, 140},
        // The notebook family ignores k.
        {1366, 728, 0.8f, "Note Small", 0.6214634f, 614, 218, 1024, 588, 140},
        {1280, 1024, 1.0f, "Note x1000", 0.8945287f, 576, 307, 960, 884, 140},
        {1600, 900, 1.0f, "Note x820", 0.7758621f, 720, 270, 1200, 760, 140},
        {2560, 1440, 1.0f, "WQHD Over", 1.0675862f, 460, 316, 1792, 1224, 216},
        {2560, 1080, 1.0f, "Wide", 0.7075862f, 460, 280, 1280, 940, 140},
        // Portrait replaces whatever came first; a display over 1100 high keeps 15 % free.
        {1080, 1920, 1.0f, "Vertical", 0.8689654f, 561, 345, 1047, 1632, 288},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + " k " + juce::String (c.k));
        const auto row = SizePresets::rowFor (display (c.w, c.h, c.k));
        EXPECT_STREQ (row.name, c.name);
        EXPECT_NEAR (row.defaultScale, c.scale, 1.0e-6);
        EXPECT_EQ ((int) row.minWidth, c.minWidth);
        EXPECT_EQ ((int) row.minHeight, c.minHeight);
        EXPECT_EQ ((int) row.maxWidth, c.maxWidth);
        EXPECT_EQ ((int) row.maxHeight, c.maxHeight);
        EXPECT_EQ (row.bottomMargin, c.bottomMargin);

        // Before any settings the scale is the preset's at k = 1.
        EXPECT_NEAR (SizePresets::presetScaleFor (display (c.w, c.h, c.k)),
                     SizePresets::rowFor (display (c.w, c.h)).defaultScale,
                     1.0e-6);
    }
}

TEST (SizePresets, FirstOpeningScaleByWidth)
{
    const std::pair<int, float> cases[] = {{1280, 0.8f},
                                           {1920, 0.8f},
                                           {2000, 0.8f},
                                           {2001, 0.9f},
                                           {2560, 0.9f},
                                           {2801, 0.99f},
                                           {3840, 1.09f},
                                           {5120, 1.12f}};
    for (const auto& [width, scale] : cases)
        EXPECT_FLOAT_EQ (SizePresets::firstOpeningScaleFor (width), scale) << width;
}

TEST (SizePresets, NothingMeasuredGivesTheFallbackDisplay)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const DisplayMetrics broken[] = {DisplayMetrics{}, display (0, 1080), display (1920, 0), display (-5, -5, nan)};
    for (const auto& d : broken)
    {
        const auto usable = d.usable();
        EXPECT_EQ (usable.width, 1920);
        EXPECT_EQ (usable.height, 1080);
        EXPECT_EQ (usable.hostScaleInverse, 1.0f);
        const auto row = SizePresets::rowFor (d);
        EXPECT_STREQ (row.name, "Full HD");
        EXPECT_TRUE (std::isfinite (row.defaultScale) && row.defaultScale > 0.0f);
        const auto scale = SizePresets::presetScaleFor (d);
        EXPECT_TRUE (std::isfinite (scale) && scale > 0.0f);
    }

    // k that is not a usable number is 1; a zero screen width never divides.
    for (float k : {nan, inf, 0.0f, -1.0f})
        EXPECT_NEAR (SizePresets::rowFor (display (1920, 1040, k)).defaultScale, 0.8965517f, 1.0e-6) << k;
    EXPECT_EQ (SizePresets::hostScaleInverseFor (870, 0), 1.0f);
    EXPECT_EQ (SizePresets::hostScaleInverseFor (0, 870), 1.0f);
    EXPECT_FLOAT_EQ (SizePresets::hostScaleInverseFor (870, 1087), 870.0f / 1087.0f);
}

// Every window width from 300 to 3000 pixels, and every height of both layouts, gets a scale at
// which the layout truncates to exactly that many pixels (width / 870 alone loses a pixel at 128
// of the widths).
TEST (SizePresets, ExactScaleGivesEveryPixelCount)
{
    for (const float base : {870.0f, 590.0f, 445.0f})
        for (int pixels = 300; pixels <= 3000; ++pixels)
        {
            const float s = SizePresets::exactScale ((float) pixels / base, pixels, base);
            ASSERT_EQ ((int) (s * base), pixels) << base;
            ASSERT_EQ ((int) (base * s), pixels) << base;
        }
}

TEST (SizePresets, ScaleToFitAWindow)
{
    struct Case
    {
        int w, h;
        float baseHeight;
        int layoutW, layoutH; // the layout the scale gives, truncated
    };
    const Case cases[] = {
        {720, 488, 590.0f, 720, 488}, // the layout's own aspect
        {720, 522, 590.0f, 720, 488}, // taller than needed: the width decides
        {720, 472, 590.0f, 696, 472}, // height short for the width: the height decides
        {800, 500, 590.0f, 737, 500},
        {1044, 534, 445.0f, 1044, 534}, // compact layout
        {1044, 500, 445.0f, 977, 500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const float s = SizePresets::scaleToFit (c.w, c.h, 870.0f, c.baseHeight);
        EXPECT_EQ ((int) (s * 870.0f), c.layoutW);
        EXPECT_EQ ((int) (c.baseHeight * s), c.layoutH);
    }
}

// A saved scale outside a preset's limits is brought to the nearest limit, in whole pixels as the
// window gets them; inside, it is kept. Where the limits contradict, the maximum wins.
TEST (SizePresets, ScaleWithinLimits)
{
    struct Case
    {
        int displayW, displayH;
        float baseHeight, saved;
        int w, h;
    };
    const Case cases[] = {
        {1600, 1000, 590.0f, 0.8f, 720, 488}, // "Note x820": 720 x 300 to 1200 x 860
        {1600, 1000, 590.0f, 1.0f, 870, 590},
        {1600, 1000, 590.0f, 1.5f, 1200, 813},
        {1600, 1000, 445.0f, 0.8f, 720, 368},
        {1920, 1080, 590.0f, 0.35f, 349, 237}, // "Full HD": the minimum height decides
        {1920, 1080, 590.0f, 1.7f, 1344, 911}, // the maximum width decides
        {1920, 1080, 445.0f, 1.7f, 1344, 687},
        {2560, 1080, 590.0f, 1.7f, 1280, 868}, // "Wide"
        {1080, 1920, 590.0f, 0.3f, 561, 380},  // "Vertical"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.displayW) + " x " + juce::String (c.displayH) + ", " + juce::String (c.saved));
        const auto row = SizePresets::rowFor (display (c.displayW, c.displayH));
        const float s = SizePresets::scaleWithinLimits (c.saved, row, 870.0f, c.baseHeight);
        EXPECT_EQ ((int) (s * 870.0f), c.w);
        EXPECT_EQ ((int) (c.baseHeight * s), c.h);
        if (c.w == (int) (c.saved * 870.0f))
        {
            EXPECT_EQ (s, c.saved);
        }
    }

    SizePresets::Row contradictory;
    contradictory.minWidth = 900.0f;
    contradictory.minHeight = 100.0f;
    contradictory.maxWidth = 1200.0f;
    contradictory.maxHeight = 500.0f;
    const float s = SizePresets::scaleWithinLimits (1.0f, contradictory, 870.0f, 590.0f);
    EXPECT_EQ ((int) (590.0f * s), 500);
}

//==============================================================================
class EditorSizing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = suiteUserArea();
        if (area.isEmpty())
            GTEST_SKIP() << "no display";
    }

    // An editor at a scale, reading no settings (an earlier editor's paint may have written them).
    std::unique_ptr<Editor> open (float scale, int format)
    {
        userSettingsFile().getParentDirectory().deleteRecursively();
        auto& p = harness.processor;
        p.settingsLoaded = true;
        p.savedUiScale = scale;
        p.pluginFormat = format;
        return std::make_unique<Editor> (p);
    }

    SizePresets::Row suiteRow() const { return SizePresets::rowFor (display (area.getWidth(), area.getHeight())); }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
    juce::Rectangle<int> area;
};

TEST_F (EditorSizing, LimitsReachTheWindowOnlyWhenAllowed)
{
    struct Case
    {
        int format;
        bool timerFired, limitReached, limitsApplied;
        bool applies, appliedAfter;
    };
    // VST3: once, after the window was first found at a limit. Others: after the open timer.
    const Case cases[] = {
        {3, false, false, false, false, false},
        {3, false, false, true, false, true},
        {3, false, true, false, true, false},
        {3, false, true, true, false, true},
        {3, true, false, false, false, false},
        {3, true, false, true, false, true},
        {3, true, true, false, true, true},
        {3, true, true, true, false, true},
        {2, false, false, false, false, false},
        {2, false, false, true, false, true},
        {2, false, true, false, true, false},
        {2, false, true, true, false, true},
        {2, true, false, false, true, true},
        {2, true, false, true, true, true},
        {2, true, true, false, true, true},
        {2, true, true, true, true, true},
    };

    const auto row = suiteRow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("format %d timer %d reached %d applied %d",
                                               c.format,
                                               (int) c.timerFired,
                                               (int) c.limitReached,
                                               (int) c.limitsApplied));
        auto editor = open (1.0f, c.format);
        auto& e = *editor;
        A::timerFired (e) = c.timerFired;
        A::limitReached (e) = c.limitReached;
        A::limitsApplied (e) = c.limitsApplied;

        A::chooseSizePreset (e);
        EXPECT_EQ (A::sizePresetName (e), juce::String (row.name));
        EXPECT_EQ (A::displayHeight (e), area.getHeight());
        EXPECT_NEAR (harness.processor.defaultUiScale, row.defaultScale, 1.0e-6);

        const auto* limits = e.getConstrainer();
        EXPECT_EQ (limits->getMinimumWidth(), c.applies ? (int) row.minWidth : 400);
        EXPECT_EQ (limits->getMinimumHeight(), c.applies ? (int) row.minHeight : 300);
        EXPECT_EQ (limits->getMaximumWidth(), c.applies ? (int) row.maxWidth : 3000);
        EXPECT_EQ (limits->getMaximumHeight(), c.applies ? (int) row.maxHeight : 2000);
        EXPECT_EQ (A::limitsApplied (e), c.appliedAfter);
    }
}

// In a host the first size is inside the display's limits, whatever scale was saved, and the
// processor keeps the scale it opens at; outside a host (no plug-in format) the scale stays.
TEST_F (EditorSizing, AnEditorInAHostOpensInsideTheDisplaysLimits)
{
    const auto row = suiteRow();
    for (int format : {3, 2, 0})
        for (float saved : {0.3f, 1.0f, 5.0f})
        {
            SCOPED_TRACE (juce::String (format) + ", saved " + juce::String (saved));
            auto editor = open (saved, format);
            auto& e = *editor;
            auto& p = harness.processor;
            // The layout fills the window along its width, whatever decided the window's size
            // (the window's own limits of 400 x 300 to 3000 x 2000 round its height to the aspect).
            EXPECT_EQ (p.savedUiScale, p.currentUiScale);
            EXPECT_EQ (e.getWidth(), (int) (p.currentUiScale * 870.0f));
            EXPECT_NEAR (e.getHeight(), (int) (590.0f * p.currentUiScale), 1);
            if (format == 0)
            {
                if (saved == 1.0f)
                {
                    EXPECT_EQ (p.currentUiScale, saved);
                }
                continue;
            }
            EXPECT_GE (e.getWidth(), (int) row.minWidth);
            EXPECT_LE (e.getWidth(), (int) row.maxWidth);
            EXPECT_GE (e.getHeight(), (int) row.minHeight);
            EXPECT_LE (e.getHeight(), (int) row.maxHeight);
            if (saved == 5.0f)
            {
                EXPECT_TRUE (e.getWidth() == (int) row.maxWidth || e.getHeight() == (int) row.maxHeight);
            }
        }
}

// A size the host sets becomes the scale, before and after the open timer, and the editor lays
// out for it even where it breaks the preset's limits: the limits found from inside resized reach
// the window's constrainer but never move the window (which would ask the host for a size it may
// ignore). A height short for the width gives the height's scale.
TEST_F (EditorSizing, TheHostsSizeBecomesTheScaleAndLimitsNeverMoveIt)
{
    const auto row = suiteRow();
    struct Case
    {
        bool afterTimer;
        int w, h;
        int layoutW, layoutH;
    };
    const int below = (int) row.minWidth - 20;
    const int belowHeight = (int) (590.0f * SizePresets::exactScale ((float) below / 870.0f, below, 870.0f));
    const Case cases[] = {
        {false, 900, 610, 900, 610},
        {true, 900, 610, 900, 610},
        {true, below, belowHeight, below, belowHeight},
        {false, 800, 500, 737, 500},
        {true, 800, 500, 737, 500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + (c.afterTimer ? " after" : " before") +
                      " the timer");
        auto editor = open (1.0f, 3);
        auto& e = *editor;
        auto& p = harness.processor;
        if (c.afterTimer)
            A::fireTimer (e);

        e.setSize (c.w, c.h);
        EXPECT_EQ (e.getWidth(), c.w);
        EXPECT_EQ (e.getHeight(), c.h);
        EXPECT_EQ ((int) (p.currentUiScale * 870.0f), c.layoutW);
        EXPECT_EQ ((int) (590.0f * p.currentUiScale), c.layoutH);
        EXPECT_EQ (p.savedUiScale, p.currentUiScale);
        EXPECT_EQ (A::background (e).getBounds(), juce::Rectangle<int> (0, 0, c.layoutW, c.layoutH));
        EXPECT_EQ (A::meters (e).getBounds(), scaledRect (770, 35, 90, 320, p.currentUiScale));

        if (c.w == below)
        {
            // Found below the minimum; the next resize applies the preset's limits, and the window
            // keeps the size the host gave it.
            EXPECT_TRUE (A::limitReached (e));
            e.setSize (below + 10, belowHeight + 7);
            EXPECT_TRUE (A::limitsApplied (e));
            EXPECT_EQ (e.getConstrainer()->getMinimumWidth(), (int) row.minWidth);
            EXPECT_EQ (e.getConstrainer()->getMaximumWidth(), (int) row.maxWidth);
            EXPECT_TRUE (e.isResizable());
            EXPECT_EQ (e.getWidth(), below + 10);
            EXPECT_EQ ((int) (p.currentUiScale * 870.0f), below + 10);
        }
    }
}

// A host still laying out its window may give the view a size too small to draw at first (Ardour:
// 1 x 1) and the real one after: the editor keeps its scale, layout and saved scale meanwhile, so
// that nothing is drawn again for the real size and no other scale reaches the settings file.
TEST_F (EditorSizing, ASizeTooSmallToDrawAtKeepsTheScale)
{
    const juce::Point<int> tooSmall[] = {{1, 1}, {60, 40}, {86, 500}};
    for (const bool afterTimer : {false, true})
    {
        for (const auto size : tooSmall)
        {
            SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y) + (afterTimer ? " after" : " before") +
                          " the timer");
            auto editor = open (1.5f, 3);
            auto& e = *editor;
            auto& p = harness.processor;
            if (afterTimer)
                A::fireTimer (e);
            const float scale = p.currentUiScale;
            const auto own = e.getBounds();
            const auto layout = A::background (e).getBounds();

            e.setSize (size.x, size.y);
            EXPECT_FLOAT_EQ (p.currentUiScale, scale);
            EXPECT_FLOAT_EQ (p.savedUiScale, scale);
            EXPECT_EQ (A::background (e).getBounds(), layout);
            EXPECT_FALSE (A::limitReached (e));

            e.setSize (own.getWidth(), own.getHeight());
            EXPECT_FLOAT_EQ (p.currentUiScale, scale);
            EXPECT_EQ (A::background (e).getBounds(), layout);
        }
    }
}

// The first opening without a preference folder: the default for the display's width from the
// start, so the window never changes its size by itself; the first paint after the open timer
// writes it to the settings file. Then a corner drag inside the preset's limits becomes the scale
// and reaches the file.
TEST_F (EditorSizing, FirstOpeningAndACornerDragOnTheSuitesDisplay)
{
    auto& p = harness.processor;
    ASSERT_FALSE (userSettingsFile().getParentDirectory().exists());
    p.pluginFormat = 3;
    auto editor = std::make_unique<Editor> (p);
    auto& e = *editor;

    const float widthDefault = SizePresets::scaleWithinLimits (
        SizePresets::firstOpeningScaleFor (area.getWidth()), suiteRow(), 870.0f, 590.0f);
    EXPECT_FALSE (p.settingsLoaded);
    EXPECT_NEAR (p.currentUiScale, widthDefault, 1.0e-6);
    EXPECT_EQ (e.getWidth(), (int) (widthDefault * 870.0f));
    EXPECT_EQ (e.getHeight(), (int) (590.0f * widthDefault));
    if (area.getWidth() <= 2000 && area.getWidth() >= 1850)
    {
        EXPECT_EQ (e.getWidth(), 696);
        EXPECT_EQ (e.getHeight(), 472);
    }
    const auto firstSize = e.getBounds();

    // Painting before the open timer takes nothing from the display.
    GuiTest::snapshot (e);
    EXPECT_FALSE (p.settingsLoaded);

    A::fireTimer (e);
    GuiTest::snapshot (e);
    EXPECT_TRUE (p.settingsLoaded);
    EXPECT_NEAR (p.savedUiScale, widthDefault, 1.0e-6);
    EXPECT_NEAR (p.currentUiScale, widthDefault, 1.0e-6);
    EXPECT_EQ (e.getBounds(), firstSize);
    EXPECT_NEAR ((double) readSettings()["Option_Resize_Scale"], widthDefault, 1.0e-6);

    // The corner resizer goes through the constrainer, which keeps the layout's aspect ratio.
    const auto row = suiteRow();
    const int target = juce::jlimit ((int) row.minWidth + 1, (int) row.maxWidth - 1, 900);
    e.getConstrainer()->setBoundsForComponent (
        &e, {e.getX(), e.getY(), target, e.getHeight()}, false, false, true, true);
    const float s = (float) target / 870.0f;
    EXPECT_EQ (e.getWidth(), target);
    EXPECT_NEAR (e.getHeight(), target / 1.47457627, 1.0);
    EXPECT_NEAR (p.currentUiScale, s, 1.0e-6);
    EXPECT_FLOAT_EQ (p.savedUiScale, p.currentUiScale);
    EXPECT_EQ (A::graph (e).getBounds(), scaledRect (100, 36, 655, 282, p.currentUiScale));
    EXPECT_EQ (A::meters (e).getBounds(), scaledRect (770, 35, 90, 320, p.currentUiScale));
    EXPECT_EQ (A::graph (e).getHistoryBounds(), scaledRect (10, 0, 640, 281, p.currentUiScale));
    EXPECT_FALSE (A::limitReached (e));

    GuiTest::snapshot (e);
    EXPECT_NEAR ((double) readSettings()["Option_Resize_Scale"], s, 1.0e-6);
}

// A window wider than its display at a paint after the open timer: VST2 applies the preset's
// limits at once and the shrunk width becomes the scale; VST3 only lays the window out again at
// its scale, and not again until something changed.
TEST_F (EditorSizing, WindowWiderThanItsDisplay)
{
    struct Invalidations : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++count, false; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
        void releaseResources() override {}
        int count = 0;
    };

    const auto row = suiteRow();
    const int wideWidth = area.getWidth() + 200;

    for (int format : {2, 3})
    {
        SCOPED_TRACE (format);
        // An editor opens inside its display's limits: the host makes it wider than its display.
        auto editor = open (1.0f, format);
        auto& e = *editor;
        auto& p = harness.processor;
        e.setSize (wideWidth, (int) (wideWidth / 1.47457627));
        const float wide = p.currentUiScale;
        ASSERT_NEAR (wide, (float) wideWidth / 870.0f, 1.0e-6);
        ASSERT_EQ (e.getWidth(), (int) (wide * 870.0f));
        A::fireTimer (e);
        GuiTest::snapshot (e);

        if (format == 2)
        {
            EXPECT_TRUE (A::limitsApplied (e));
            EXPECT_EQ (e.getWidth(), (int) row.maxWidth);
            EXPECT_NEAR (p.currentUiScale, (float) e.getWidth() / 870.0f, 1.0e-6);
            EXPECT_FLOAT_EQ (p.savedUiScale, p.currentUiScale);
            EXPECT_EQ (A::graph (e).getBounds(), scaledRect (100, 36, 655, 282, p.currentUiScale));
            continue;
        }

        EXPECT_FALSE (A::limitsApplied (e));
        EXPECT_EQ (e.getWidth(), (int) (wide * 870.0f));
        EXPECT_NEAR (p.currentUiScale, wide, 1.0e-6);
        EXPECT_EQ (A::sizePresetName (e), juce::String (row.name));

        // Nothing changed: the next paints leave the layout alone, so they ask for no paint.
        auto* recorder = new Invalidations();
        e.setCachedComponentImage (recorder);
        GuiTest::snapshot (e);
        GuiTest::snapshot (e);
        EXPECT_EQ (recorder->count, 0);

        // A new scale lays the window out again.
        p.currentUiScale = wide * 1.01f;
        GuiTest::snapshot (e);
        EXPECT_GT (recorder->count, 0);
        EXPECT_EQ (e.getWidth(), (int) (p.currentUiScale * 870.0f));
        e.setCachedComponentImage (nullptr);
    }
}
} // namespace EditorSizingTests
