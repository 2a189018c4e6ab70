#include "gui/graph/GainReduction_Curve.h"
#include "gui/layout/LayoutTable.h"
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace MeterAlignmentTests
{
// The drawn meters and history line up with the scale marks and grid lines of the artwork, which
// is drawn from the same layout numbers: a mark for d dB on a floor f lies d / f of the way down
// the meter (or d / f from the right end of a horizontal meter), and a grid line of the history
// d / f of the way down the history view, one scaled unit lower.
namespace
{
using A = EditorTestAccess;

class MeterAlignmentTest : public ::testing::TestWithParam<float>
{
protected:
    std::unique_ptr<KQ_Plugin_Template_Editor> open (bool compact)
    {
        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Meter_Scale = -60.0f; });
        auto& p = harness.processor;
        p.settingsLoaded = true;
        p.savedUiScale = GetParam();
        p.compactMeters = compact;
        auto editor = std::make_unique<KQ_Plugin_Template_Editor> (p);
        A::fireTimer (*editor);
        return editor;
    }

    // A steady -20 dB on the input's peak and RMS smoothers and the graph's input smoother.
    void feedInput()
    {
        const double level = std::pow (10.0, -20.0 / 20.0);
        for (const size_t i : {size_t{0}, size_t{2}, size_t{6}})
            harness.processor.meterBallistics[i]->process (level, level, 48000);
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
};

TEST_P (MeterAlignmentTest, VerticalInputBarMeetsItsScaleMark)
{
    const float s = GetParam();
    auto editor = open (false);
    feedInput();
    for (int i = 0; i < 31; ++i) // the RMS read-out ramps over 30 ticks
        A::meters (*editor).timerCallback();
    const auto image = GuiTest::snapshot (*editor);

    const auto meter = Layout::inEditor (Layout::meterVertical.inputMeter, Layout::meterPanelNormal);
    const float markY = (meter.y + meter.h * -20.0f / -60.0f) * s;
    const int x = (int) ((meter.x + 4.0f) * s);
    int top = -1;
    for (int y = (int) (meter.y * s); y < (int) (meter.bottom() * s) && top < 0; ++y)
        if (image.getPixelAt (x, y) == juce::Colour (0xFF124958))
            top = y;
    ASSERT_GE (top, 0);
    EXPECT_NEAR ((float) top, markY, 1.0f);
}

TEST_P (MeterAlignmentTest, HorizontalInputBarMeetsItsScaleMark)
{
    const float s = GetParam();
    auto editor = open (true);
    feedInput();
    for (int i = 0; i < 31; ++i)
        A::meters (*editor).timerCallback();
    const auto image = GuiTest::snapshot (*editor);

    const auto meter = Layout::inEditor (Layout::meterHorizontal.inputMeter, Layout::meterPanelCompact);
    const float markX = (meter.x + meter.w * (1.0f - -20.0f / -60.0f)) * s;
    const int y = (int) ((meter.y + 4.0f) * s);
    int end = -1;
    for (int x = (int) (meter.x * s); x < (int) (meter.right() * s); ++x)
        if (image.getPixelAt (x, y) == juce::Colour (0xFF5990B3))
            end = x + 1;
    ASSERT_GE (end, 0);
    EXPECT_NEAR ((float) end, markX, 1.0f);
}

TEST_P (MeterAlignmentTest, HistoryInputLineMeetsItsGridLine)
{
    const float s = GetParam();
    auto editor = open (false);
    auto& graph = A::graph (*editor);
    feedInput();
    for (int i = 0; i < 20; ++i)
        graph.timerCallback();

    // The history alone (the editor shows it composed with what lies under and over it): the
    // input line is the most opaque row over its fill.
    auto& history = graph.getHistoryView();
    juce::Image image (juce::Image::ARGB, history.getWidth(), history.getHeight(), true);
    {
        juce::Graphics g (image);
        history.drawHistory (g, history.getPicturePhase(), -1.0e6f, 1.0e6f);
    }
    const int x = history.getWidth() - (int) (5.0f * s);
    int lineRow = -1, bestAlpha = 0;
    for (int y = (int) (10.0f * s); y < history.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > bestAlpha)
        {
            bestAlpha = image.getPixelAt (x, y).getAlpha();
            lineRow = y;
        }

    // Grid line 2 of 6 (every 10 dB on the -60 floor), in history coordinates.
    const float gridY = (Layout::historyYOffset + Layout::historyInGraph.h * 2.0f / 6.0f) * s;
    EXPECT_NEAR ((float) lineRow + 0.5f, gridY, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Scales, MeterAlignmentTest, ::testing::Values (1.0f, 2.0f));
} // namespace
} // namespace MeterAlignmentTests
