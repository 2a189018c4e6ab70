#include "gui/meters/DecibelText.h"
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace EditorTests
{
namespace
{
using A = EditorTestAccess;
using Editor = KQ_Plugin_Template_Editor;

class EditorTest : public ::testing::Test
{
protected:
    // An editor at a given scale and layout. No settings are read (the preference folder is
    // missing: an earlier editor's paint may have written it), so the processor's fields decide.
    std::unique_ptr<Editor> open (float scale = 1.0f, bool compact = false)
    {
        userSettingsFile().getParentDirectory().deleteRecursively();
        auto& p = harness.processor;
        p.settingsLoaded = true;
        p.savedUiScale = scale;
        p.compactMeters = compact;
        return std::make_unique<Editor> (p);
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
};

juce::Rectangle<int> scaledRect (float x, float y, float w, float h, float s)
{
    return {(int) (x * s), (int) (y * s), (int) (w * s), (int) (h * s)};
}
} // namespace

TEST_F (EditorTest, ChildrenInStackingOrderAndTheOpeningLimits)
{
    auto editor = open();
    auto& e = *editor;
    ASSERT_GE (e.getNumChildComponents(), 5);
    EXPECT_EQ (e.getChildComponent (0), &A::background (e));
    EXPECT_EQ (e.getChildComponent (1), &A::graph (e));
    EXPECT_EQ (e.getChildComponent (2), &A::meters (e));
    EXPECT_EQ (e.getChildComponent (3), &A::panel (e));
    EXPECT_EQ (e.getChildComponent (4), &A::browser (e));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (e.getChildComponent (i)->isVisible()) << i;

    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 400);
    EXPECT_EQ (limits->getMinimumHeight(), 300);
    EXPECT_EQ (limits->getMaximumWidth(), 3000);
    EXPECT_EQ (limits->getMaximumHeight(), 2000);
    // Only the corner resizer resizes the window.
    EXPECT_FALSE (e.isResizable());
    EXPECT_NE (e.resizableCorner, nullptr);

    // The meter panel takes the meter floor at once; a test run is no known host.
    EXPECT_EQ (A::meters (e).getFloorDb(), -30.0);
    EXPECT_EQ (harness.processor.hostKind, 0);
}

TEST_F (EditorTest, OpenTimerRunsOnceAndBuffersThePictures)
{
    auto editor = open();
    auto& e = *editor;
    EXPECT_FALSE (A::timerFired (e));
    EXPECT_FALSE (A::panel (e).imagesBuffered);
    EXPECT_FALSE (A::mainPanel (e).imagesBuffered);

    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return A::timerFired (e); }));
    EXPECT_FALSE (A::timerRunning (e));
    EXPECT_TRUE (A::panel (e).imagesBuffered);
    EXPECT_TRUE (A::mainPanel (e).imagesBuffered);
    EXPECT_NE (A::background (e).getCachedComponentImage(), nullptr);
    EXPECT_NE (A::panel (e).backgroundImage->getCachedComponentImage(), nullptr);
    EXPECT_NE (A::panel (e).meterScaleImage->getCachedComponentImage(), nullptr);
}

TEST_F (EditorTest, PaintMarksTheEditorShowingAndRefreshesThePanelOnce)
{
    auto& p = harness.processor;
    for (bool compact : {false, true})
    {
        SCOPED_TRACE (compact ? "compact" : "normal");
        p.editorShowing = 0;
        auto editor = open (1.0f, compact);
        auto& e = *editor;
        // Opening lays the main panel out, which refreshes its row; preparing the processor
        // again (a bus change) asks for the refresh once more.
        EXPECT_FALSE (p.panelRefreshPending);
        p.panelRefreshPending = true;

        // Knock the artwork out: only the paint's refresh can bring it back.
        A::panel (e).backgroundImage->setImage ({});
        const auto painted = GuiTest::snapshot (e);
        EXPECT_EQ (p.editorShowing.load(), 1);
        // The background picture covers the whole window.
        const int w = painted.getWidth(), h = painted.getHeight();
        LUMENITE_EXPECT_SNAPSHOT (painted,
                                  compact ? "editor-first-paint-compact" : "editor-first-paint",
                                  painted.getPixelAt (0, 0).getAlpha() == 255 &&
                                      painted.getPixelAt (w / 2, h / 2).getAlpha() == 255 &&
                                      painted.getPixelAt (w - 1, h - 1).getAlpha() == 255);
        EXPECT_FALSE (p.panelRefreshPending);
        EXPECT_EQ (A::panel (e).backgroundImage->getImage().getHeight(), compact ? 890 : 1180);

        // Without a pending refresh the paint leaves the panel alone.
        A::panel (e).backgroundImage->setImage ({});
        GuiTest::snapshot (e);
        EXPECT_FALSE (A::panel (e).backgroundImage->getImage().isValid());

        editor.reset();
        EXPECT_EQ (p.editorShowing.load(), 0);
    }
}

TEST_F (EditorTest, HiddenChildrenLeaveOnlyThePresetBarAndComeBackByLayout)
{
    auto& p = harness.processor;
    for (bool compact : {false, true})
    {
        SCOPED_TRACE (compact ? "compact" : "normal");
        auto editor = open (1.0f, compact);
        auto& e = *editor;

        p.hideChildren = true;
        A::sizeResetDone (e) = true;
        GuiTest::snapshot (e);
        EXPECT_FALSE (A::background (e).isVisible());
        EXPECT_FALSE (A::graph (e).isVisible());
        EXPECT_FALSE (A::meters (e).isVisible());
        EXPECT_FALSE (A::panel (e).isVisible());
        EXPECT_FALSE (A::mainPanel (e).isVisible());
        EXPECT_TRUE (A::browser (e).isVisible());
        EXPECT_FALSE (A::sizeResetDone (e));

        p.hideChildren = false;
        GuiTest::snapshot (e);
        EXPECT_TRUE (A::background (e).isVisible());
        EXPECT_EQ (A::graph (e).isVisible(), !compact);
        EXPECT_TRUE (A::meters (e).isVisible());
        EXPECT_TRUE (A::panel (e).isVisible());
        EXPECT_TRUE (A::mainPanel (e).isVisible());
    }
}

TEST_F (EditorTest, WindowAndChildrenFollowTheScaleInBothLayouts)
{
    for (float s : {1.0f, 1.5f, 2.0f})
        for (bool compact : {false, true})
        {
            SCOPED_TRACE (juce::String (s) + (compact ? " compact" : " normal"));
            auto editor = open (s, compact);
            auto& e = *editor;
            const float h = compact ? 445.0f : 590.0f;
            const juce::Rectangle<int> whole (0, 0, (int) (870.0f * s), (int) (h * s));

            EXPECT_EQ (e.getLocalBounds(), whole);
            EXPECT_EQ (A::background (e).getBounds(), whole);
            EXPECT_EQ (A::panel (e).getBounds(), whole);
            EXPECT_EQ (A::browser (e).getBounds(), whole);
            EXPECT_EQ (A::graph (e).getBounds(), scaledRect (100, 36, 655, 282, s));
            EXPECT_EQ (A::graph (e).isVisible(), !compact);
            EXPECT_EQ (A::meters (e).getBounds(),
                       compact ? scaledRect (375, 55, 470, 97, s) : scaledRect (770, 35, 90, 320, s));
            EXPECT_EQ (A::meters (e).getLayoutMode(), compact ? 3 : 1);
            EXPECT_EQ (A::graph (e).getHistoryBounds(), scaledRect (10, 0, 640, 281, s));
            EXPECT_FLOAT_EQ (harness.processor.layoutFactor, compact ? 1.02f : 1.0f);
            EXPECT_DOUBLE_EQ (e.getConstrainer()->getFixedAspectRatio(), compact ? 1.95505618 : 1.47457627);
            EXPECT_FLOAT_EQ (harness.processor.currentUiScale, s);
        }
}

TEST_F (EditorTest, ResizeMarksTheSettingsDirtyAndACornerDragAfterTheTimerSetsTheScale)
{
    auto editor = open();
    auto& e = *editor;
    auto& p = harness.processor;

    // Before the open timer a host's resize becomes the scale too: the editor draws for the size
    // it has.
    A::settingsDirty (e) = false;
    e.setSize (1000, 678);
    EXPECT_TRUE (A::settingsDirty (e));
    EXPECT_NEAR (p.currentUiScale, 1000.0f / 870.0f, 1.0e-6);
    EXPECT_FLOAT_EQ (p.savedUiScale, p.currentUiScale);

    // A width inside the size preset's limits on the test displays (1920 and 1280 wide).
    A::fireTimer (e);
    e.setSize (900, 610);
    const float s = 900.0f / 870.0f;
    EXPECT_NEAR (p.currentUiScale, s, 1.0e-6);
    EXPECT_FLOAT_EQ (p.savedUiScale, p.currentUiScale);
    EXPECT_EQ (A::graph (e).getBounds(), scaledRect (100, 36, 655, 282, p.currentUiScale));
    EXPECT_EQ (A::meters (e).getBounds(), scaledRect (770, 35, 90, 320, p.currentUiScale));
}

// The main panel's transparent catcher lies under all its controls and takes the clicks where
// it has none (it tells the panel when the pointer reaches an empty area); nothing below it
// handles the mouse.
TEST_F (EditorTest, ClicksOnEmptyAreasReachTheMainPanelsCatcher)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    struct Clicks : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override { targets.add (e.eventComponent); }
        juce::Array<juce::Component*> targets;
    };

    auto editor = open();
    auto& e = *editor;
    Clicks onPanel, onBrowser;
    A::panel (e).addMouseListener (&onPanel, true);
    A::browser (e).addMouseListener (&onBrowser, true);

    GuiTest::DesktopWindow window (e);
    ASSERT_NE (window.peer(), nullptr);
    window.click ({400.0f, 200.0f}); // over the graph window, where the preset bar has no control
    GuiTest::pumpPending();

    EXPECT_TRUE (onPanel.targets.isEmpty());
    ASSERT_EQ (onBrowser.targets.size(), 1);
    EXPECT_EQ (onBrowser.targets[0], A::mainPanel (e).backgroundCatcher.get());

    A::panel (e).removeMouseListener (&onPanel);
    A::browser (e).removeMouseListener (&onBrowser);
}
TEST_F (EditorTest, ALaterOpeningDecodesNoPictureAgain)
{
    for (bool compact : {false, true})
    {
        auto editor = open (1.0f, compact);
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
    }
    juce::ImageCache::releaseUnusedImages(); // as after the cache's time-out
    ArtImages::finishDecoding();

    const auto decoded = ArtImages::decodedPictures();
    for (bool compact : {false, true})
    {
        auto editor = open (1.5f, compact);
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
    }
    EXPECT_EQ (ArtImages::decodedPictures(), decoded);
}
} // namespace EditorTests

namespace EditorTests
{
// The resize hint is for what the user does: a size the host sets after the first paint shows
// none, a drag of the corner resizer does.
TEST_F (EditorTest, OnlyTheUsersResizeShowsTheResizeHint)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    auto& p = harness.processor;
    auto editor = open();
    auto& e = *editor;
    A::fireTimer (e);
    GuiTest::snapshot (e);
    ASSERT_FALSE (p.hideChildren);

    e.setSize (900, 610);
    EXPECT_FALSE (p.hideChildren) << "the host's size";
    GuiTest::snapshot (e);
    EXPECT_FALSE (A::browser (e).isTimerRunning());

    // Inside its host's window, as in a plug-in (a window of its own would have Windows resize it
    // in a loop of its own).
    juce::Component host;
    host.setSize (e.getWidth() + 100, e.getHeight() + 100);
    host.addAndMakeVisible (e);
    GuiTest::DesktopWindow window (host);
    ASSERT_NE (window.peer(), nullptr);
    ASSERT_NE (e.resizableCorner, nullptr);
    const auto corner = e.resizableCorner->getBounds().getCentre().toFloat();
    window.mouseMove (corner);
    window.mouseDown (corner);
    window.send (corner + juce::Point<float> (40.0f, 40.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_GT (e.getWidth(), 900);
    EXPECT_TRUE (p.hideChildren) << "the corner drag";
    window.mouseUp (corner + juce::Point<float> (40.0f, 40.0f));

    p.hideChildren = false;
    e.setSize (880, 597);
    EXPECT_FALSE (p.hideChildren) << "the host's size after the drag";
    host.removeChildComponent (&e);
}

// A host that hides the window holding the editor and shows it again later (as on closing and
// opening it) puts the editor to sleep: the meters and the graph stop and paint nothing. The first
// paint of the window shown again wakes them with the levels of now; a size the host gives back
// to the hidden window is drawn but the user's scale is kept.
TEST_F (EditorTest, SleepsWhileItsWindowIsHiddenAndWakesWithTheLevelsOfNow)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    auto& p = harness.processor;
    p.pluginFormat = 3;
    auto editor = open();
    auto& e = *editor;
    auto& meters = A::meters (e);
    auto& graph = A::graph (e);

    juce::Component host;
    host.setSize (e.getWidth(), e.getHeight());
    host.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    ASSERT_NE (host.getPeer(), nullptr);
    e.addToDesktop (0, host.getPeer()->getNativeHandle());
    e.setVisible (true);
    host.setVisible (true);

    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return A::timerFired (e) && A::shownOnScreen (e); }));
    EXPECT_TRUE (A::watchingWindow (e));
    EXPECT_FALSE (A::asleep (e));
    EXPECT_TRUE (meters.isTimerRunning());
    EXPECT_TRUE (graph.isTimerRunning());

    host.setVisible (false);
    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return A::asleep (e); }));
    EXPECT_FALSE (meters.isTimerRunning());
    EXPECT_FALSE (graph.isTimerRunning());
    EXPECT_FALSE (A::watchingWindow (e)) << "nothing is checked while it sleeps";

    // Meanwhile the audio goes on, and the host gives the hidden window another size.
    const float scale = p.savedUiScale;
    p.meterBallistics[7]->gainLeft = 0.5;
    p.meterBallistics[7]->gainRight = 0.5;
    e.setSize (800, 542);
    EXPECT_FLOAT_EQ (p.savedUiScale, scale) << "the host's size is not the user's scale";
    EXPECT_EQ ((int) (p.currentUiScale * 870.0f), 800) << "but it is drawn at that size";
    EXPECT_TRUE (A::asleep (e)) << "a paint of the hidden window does not wake it";

    if (!GuiTest::windowPaintsArrive())
        return;
    host.setVisible (true);
    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return !A::asleep (e); }));
    EXPECT_TRUE (meters.isTimerRunning());
    EXPECT_TRUE (graph.isTimerRunning());
    EXPECT_TRUE (A::watchingWindow (e));
    EXPECT_EQ (meters.getReductionReadout().getText(), "-6.0");

    e.removeFromDesktop();
    host.removeFromDesktop();
}
} // namespace EditorTests
