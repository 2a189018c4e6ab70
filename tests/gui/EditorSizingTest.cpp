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

// The first opening without a preference folder: the display's preset scale, then at the first
// paint after the open timer the default for the display's width, written to the settings file.
// Then a corner drag inside the preset's limits becomes the scale and reaches the file.
TEST_F (EditorSizing, FirstOpeningAndACornerDragOnTheSuitesDisplay)
{
    auto& p = harness.processor;
    ASSERT_FALSE (userSettingsFile().getParentDirectory().exists());
    p.pluginFormat = 3;
    auto editor = std::make_unique<Editor> (p);
    auto& e = *editor;

    EXPECT_FALSE (p.settingsLoaded);
    EXPECT_NEAR (p.currentUiScale, SizePresets::presetScaleFor (display (area.getWidth(), area.getHeight())), 1.0e-6);
    if (area.getWidth() == 1280 && area.getHeight() == 1024)
    {
        EXPECT_NEAR (p.currentUiScale, 0.8945287f, 1.0e-6);
    }
    EXPECT_EQ (e.getWidth(), (int) (p.currentUiScale * 870.0f));

    // Painting before the open timer takes nothing from the display.
    GuiTest::snapshot (e);
    EXPECT_FALSE (p.settingsLoaded);

    A::fireTimer (e);
    GuiTest::snapshot (e);
    const float widthDefault = SizePresets::firstOpeningScaleFor (area.getWidth());
    EXPECT_TRUE (p.settingsLoaded);
    EXPECT_NEAR (p.savedUiScale, widthDefault, 1.0e-6);
    EXPECT_NEAR (p.currentUiScale, widthDefault, 1.0e-6);
    EXPECT_EQ (e.getWidth(), (int) (widthDefault * 870.0f));
    EXPECT_EQ (e.getHeight(), (int) (590.0f * widthDefault));
    if (area.getWidth() <= 2000)
    {
        EXPECT_EQ (e.getWidth(), 696);
        EXPECT_EQ (e.getHeight(), 472);
    }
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
    const float wide = (float) (area.getWidth() + 200) / 870.0f;

    for (int format : {2, 3})
    {
        SCOPED_TRACE (format);
        auto editor = open (wide, format);
        auto& e = *editor;
        auto& p = harness.processor;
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
