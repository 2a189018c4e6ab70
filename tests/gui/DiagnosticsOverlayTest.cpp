/*
 * Checks the editor's diagnostics overlay: the text lines it builds from a DiagnosticsInput, and
 * how the editor paints and repaints them. findLine, drawnArea and onlyRed read results out of
 * line lists and pictures. RepaintRecorder is installed as the editor's cached image, so each area
 * the editor invalidates is recorded rather than drawn. The fixture deletes the settings folder
 * and then opens an editor at a given scale with diagnostics on.
 */
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace DiagnosticsOverlayTests
{
namespace
{
using A = EditorTestAccess;
using Editor = KQ_Plugin_Template_Editor;
using Line = Editor::DiagnosticsLine;

// Returns the first line whose text starts with start, or null if none does. The prefix only
// locates the line; the caller then compares the whole text.
const Line* findLine (const std::vector<Line>& lines, const juce::String& start)
{
    for (const auto& line : lines)
        if (line.text.startsWith (start))
            return &line;
    return nullptr;
}

// The bounding box of everything drawn into a transparent picture.
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    // A picture with no opaque pixel gives an empty rectangle, which the caller rejects.
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return area;
}

// Transparent pixels are ignored, so only drawn pixels must have zero green and blue. A fully
// transparent picture also passes.
bool onlyRed (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() > 0 && (c.getGreen() != 0 || c.getBlue() != 0))
                return false;
        }
    return true;
}

// invalidate() stores each requested area and does no drawing, and paint() draws nothing.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return false;
    }
    void releaseResources() override {}
    juce::Array<juce::Rectangle<int>> areas;
};
} // namespace

TEST (DiagnosticsOverlay, BuiltLines)
{
    Editor::DiagnosticsInput in;
    // These values appear in the expected lines below as host 0 and plugin type 3.
    in.hostKind = 0;
    in.pluginFormat = 3;
    in.curveCheck1 = true;
    // Index 1 is reported as Bug_Check2, because the line names count from one.
    in.bugCheck[1] = 0.25;
    // Each display is given as total area, user area, dpi, scale and main flag. The second display
    // is not main and has scale 1.25.
    in.displays = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96.0, 1.0, true},
                   {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, 96.0, 1.25, false}};
    // Both builders are static, so no editor is needed to test the text and positions.
    const auto display = Editor::displayDiagnosticsLines (in);
    const auto processor = Editor::processorDiagnosticsLines (in);

    struct Case
    {
        const std::vector<Line>& lines;
        juce::String text;
        juce::Rectangle<float> area;
        juce::Justification justification;
        float fontHeight;
    };
    const auto left = juce::Justification (juce::Justification::left);
    const auto centred = juce::Justification (juce::Justification::centred);
    const auto topLeft = juce::Justification (juce::Justification::topLeft);
    // Areas are in base units at scale 1.
    const Case cases[] = {
        {display,
         juce::SystemStats::getJUCEVersion().fromFirstOccurrenceOf ("JUCE ", false, false),
         {6, 2, 120, 30},
         topLeft,
         14},
        {display, " Host : 0 : Other", {0, 138, 210, 30}, left, 14},
        {display, " PluginType : 3 : VST3", {0, 154, 210, 30}, left, 14},
        {display, "Display 1 (main)", {220, 20, 240, 30}, topLeft, 14},
        {display, "  User area:  0 0 1920 1040", {220, 54, 260, 30}, topLeft, 14},
        // A second display's lines sit 110 base units below the first's.
        {display, "Display 2 (Sub)", {220, 130, 240, 30}, topLeft, 14},
        {display, "  Total area: 1920 0 1280 1024", {220, 147, 260, 30}, topLeft, 14},
        {display, "  Scale: 1.25", {300, 181, 80, 30}, topLeft, 14},
        {display, "Latency : 0", {0, 342, 120, 30}, centred, 14},
        {processor, "Main IN : 0", {0, 28, 100, 30}, centred, 14},
        {processor, "Bug_Check1  : 0.0000000", {10, 360, 200, 30}, left, 15},
        {processor, "Bug_Check2  : 0.2500000", {10, 380, 200, 30}, left, 15},
        {processor, "Bug_Check10 : 0.0000000", {10, 540, 200, 30}, left, 15},
        {processor, "CurveCheck1 1", {450, 40, 150, 30}, centred, 15},
        {processor, "CurveCheck2 0", {450, 60, 150, 30}, centred, 15},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto* line = findLine (c.lines, c.text);
        ASSERT_NE (line, nullptr);
        EXPECT_EQ (line->text, c.text);
        EXPECT_EQ (line->area, c.area);
        EXPECT_EQ (line->justification, c.justification);
        EXPECT_EQ (line->fontHeight, c.fontHeight);
    }
    // 36 lines for the two displays given.
    EXPECT_EQ (display.size(), 31u + 2u * 5u - 5u);
    EXPECT_EQ (processor.size(), 18u);
}

class DiagnosticsOverlayEditor : public ::testing::Test
{
protected:
    // An editor at a scale, reading no settings (an earlier editor's paint may have written them).
    std::unique_ptr<Editor> open (float scale)
    {
        // Deleting the whole settings folder means the editor finds no saved settings.
        userSettingsFile().getParentDirectory().deleteRecursively();
        auto& p = harness.processor;
        p.settingsLoaded = true;
        p.savedUiScale = scale;
        p.diagnosticsEnabled = true;
        // The editor takes its scale from savedUiScale, with diagnostics enabled.
        return std::make_unique<Editor> (p);
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
};

TEST_F (DiagnosticsOverlayEditor, PaintKeepsItsAreaRepaintingAndStartsTheRateNearZero)
{
    for (float s : {1.0f, 1.5f})
    {
        SCOPED_TRACE (s);
        auto editor = open (s);
        auto& e = *editor;
        // The component takes ownership of the cached image. It is released by the nullptr call at
        // the end of each pass, before the editor is destroyed.
        auto* recorder = new RepaintRecorder();
        e.setCachedComponentImage (recorder);
        e.setVisible (true); // a hidden component asks for no repaint

        GuiTest::snapshot (e);
        // After one paint the smoothed frame rate is still below 1, so it starts near zero.
        EXPECT_LT (A::smoothedFrameRate (e), 1.0);
        // The overlay covers 300 x 580 base units, truncated after scaling: at 1.5 it is 450 x
        // 870.
        const juce::Rectangle<int> overlay (0, 0, (int) (300.0f * s), (int) (580.0f * s));
        // Each paint asks for the overlay area again, which keeps it repainting.
        EXPECT_TRUE (recorder->areas.contains (overlay));

        recorder->areas.clear();
        GuiTest::snapshot (e);
        // The request repeats on the second paint, so the overlay keeps updating.
        EXPECT_TRUE (recorder->areas.contains (overlay));

        // Without the flag the overlay asks for nothing.
        harness.processor.diagnosticsEnabled = false;
        recorder->areas.clear();
        GuiTest::snapshot (e);
        EXPECT_FALSE (recorder->areas.contains (overlay));
        e.setCachedComponentImage (nullptr);
    }
}

TEST_F (DiagnosticsOverlayEditor, EverythingDoublesAtScaleTwo)
{
    juce::Rectangle<int> drawn[2];
    for (int i = 0; i < 2; ++i)
    {
        const float s = i == 0 ? 1.0f : 2.0f;
        auto editor = open (s);
        // A transparent ARGB picture the editor's size. The Graphics lives in an inner scope so it
        // is destroyed before the pixels are read.
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (image);
            A::drawDebugOverlay (*editor, g);
        }
        drawn[i] = drawnArea (image);
        ASSERT_FALSE (drawn[i].isEmpty());
        // The overlay draws in red only.
        EXPECT_TRUE (onlyRed (image));
    }

    // Text rendering is not pixel-exact, so the corners are compared within a few pixels.
    EXPECT_NEAR (drawn[1].getX(), 2 * drawn[0].getX(), 4);
    EXPECT_NEAR (drawn[1].getY(), 2 * drawn[0].getY(), 4);
    EXPECT_NEAR (drawn[1].getRight(), 2 * drawn[0].getRight(), 8);
    EXPECT_NEAR (drawn[1].getBottom(), 2 * drawn[0].getBottom(), 8);
}
} // namespace DiagnosticsOverlayTests
