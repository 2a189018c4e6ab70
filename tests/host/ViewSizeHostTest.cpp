// Drives the built VST3's view through the VST3 interfaces themselves, as hosts with their own
// VST3 code do: the host reads the view's size before attaching it and makes its window that
// size, attaches the view, then sets the size its window holds with onSize; it answers the view's
// resize requests in its own way (grants them, ignores them, grants them on a later turn of its
// event loop, or answers with a size of its own). Whatever it does, the size its window holds is
// the size the editor lays out for, and the settings file keeps the scale that is drawn.
// Linux only: the view is embedded in an X11 window of the test.
#include "support/GuiTestSupport.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include "host/Vst3Host.h"

namespace ViewSizeHostTests
{
namespace
{
using namespace Vst3Host;

} // namespace

// Openings on the two test displays (tools/with-display.sh: 1920 x 1080 by default, 1600 x 1000
// with LUMENITE_XVFB_SCREEN=1600x1000x24), with saved scales below, inside and above the display's
// limits, under each host answer. A saved scale outside the limits is brought inside them before
// the host first reads the view's size, so even a host that ignores every request holds a size
// inside the limits.
TEST (ViewSizeHost, TheHostsSizeIsTheSizeTheEditorLaysOutFor)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    struct Opening
    {
        int displayWidth, displayHeight;
        float saved;
        int width, height; // the size the host first reads, inside the display's limits
    };
    const Opening openings[] = {
        // Full HD: 345 x 237 to 1344 x 940, and the window never below 400 x 300.
        {1920, 1080, 0.35f, 442, 300}, // the window's own minimum of 400 x 300 decides
        {1920, 1080, 0.8f, 696, 472},
        {1920, 1080, 1.7f, 1344, 911},
        // Notebook: 720 x 300 to 1200 x 860. The case seen in a host: saved 0.8 opened 696 wide.
        {1600, 1000, 0.8f, 720, 488},
        {1600, 1000, 1.0f, 870, 590},
        {1600, 1000, 1.5f, 1200, 814}, // the aspect ratio rounds the height up; the layout is 813 high
    };

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    int ran = 0;

    PrivateHome home;
    Module module;
    ASSERT_NE (module.factory, nullptr) << "the VST3 module did not load";
    HostApplication host;

    for (const auto& opening : openings)
    {
        if (opening.displayWidth != area.getWidth() || opening.displayHeight != area.getHeight())
            continue;

        for (auto answer :
             {Answer::grants, Answer::ignores, Answer::grantsLate, Answer::ownSize, Answer::ownSizeAndShape})
        {
            SCOPED_TRACE (juce::String (opening.displayWidth) + " x " + juce::String (opening.displayHeight) +
                          ", saved " + juce::String (opening.saved) + ", host " + answerName (answer));
            ++ran;
            home.writeSettings ("\"Option_Resize_Scale\": " + juce::String (opening.saved));

            Instance instance (*module.factory, host);
            ASSERT_NE (instance.controller, nullptr);
            auto* view = instance.controller->createView (sb::Vst::ViewType::kEditor);
            ASSERT_NE (view, nullptr);

            juce::Component window;
            HostFrame frame (answer, window);
            view->setFrame (&frame);

            // The host reads the size first and makes its window that size.
            sb::ViewRect first;
            ASSERT_EQ (view->getSize (&first), sb::kResultOk);
            EXPECT_EQ (text (first), text ({0, 0, opening.width, opening.height}));
            frame.hold (first);
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            ASSERT_NE (window.getPeer(), nullptr);

            ASSERT_EQ (view->attached (window.getPeer()->getNativeHandle(), sb::kPlatformTypeX11EmbedWindowID),
                       sb::kResultOk);
            auto held = frame.held;
            view->onSize (&held);

            const sb::ViewRect expected = answer == Answer::ownSize           ? sb::ViewRect{0, 0, 800, 542}
                                          : answer == Answer::ownSizeAndShape ? sb::ViewRect{0, 0, 800, 500}
                                                                              : first;

            // Until the editor has painted the scale it draws at: its layout fills the host's
            // window, along the whole width, or the whole height when that is short for the width.
            float scale = 0.0f;
            sb::ViewRect viewSize;
            const bool settled = GuiTest::pumpUntil (
                [&]
                {
                    frame.grantPending (*view);
                    scale = home.savedScale();
                    view->getSize (&viewSize);
                    const int w = (int) (scale * 870.0f), h = (int) (590.0f * scale);
                    const auto& size = frame.held;
                    return viewSize.getWidth() == size.getWidth() && viewSize.getHeight() == size.getHeight() &&
                           w <= size.getWidth() && h <= size.getHeight() &&
                           (w == size.getWidth() || h == size.getHeight());
                });
            EXPECT_TRUE (settled) << "host holds " << text (frame.held) << ", view " << text (viewSize)
                                  << ", saved scale " << scale;
            EXPECT_EQ (text (frame.held), text (expected));

            view->removed();
            view->setFrame (nullptr);
            view->release();
            window.removeFromDesktop();
        }
    }

    if (ran == 0)
        GTEST_SKIP() << "no openings for a " << area.getWidth() << " x " << area.getHeight() << " display";
}
} // namespace ViewSizeHostTests
#endif
