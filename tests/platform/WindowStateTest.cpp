/*
 * Checks Platform::isWindowViewable on a window embedded in another desktop window, the way a
 * plug-in's window sits inside its host's. Both windows are real desktop peers, so the test needs
 * an X display and skips without one. It then shows and hides each window in turn and checks the
 * result after every change.
 */
#include "platform/Platform.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace WindowStateTests
{
// A window inside another, as a plug-in's inside its host's: viewable only while both are shown.
TEST (PlatformWindowState, AWindowIsViewableOnlyWhileItAndTheWindowHoldingItAreShown)
{
    // A null handle must report not viewable; this check runs before the display check, so it runs
    // even on headless machines.
    EXPECT_FALSE (Platform::isWindowViewable (nullptr));
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display (tools/with-display.sh)";

    juce::Component holder, inner;
    holder.setSize (200, 150);
    inner.setSize (120, 80);
    holder.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    ASSERT_NE (holder.getPeer(), nullptr);
    // Passing the holder's native handle as parent makes inner a child window of the holder rather
    // than a top-level window.
    inner.addToDesktop (0, holder.getPeer()->getNativeHandle());
    ASSERT_NE (inner.getPeer(), nullptr);
    auto* window = inner.getPeer()->getNativeHandle();
    const auto viewable = [window] { return Platform::isWindowViewable (window); };

    inner.setVisible (true);
    EXPECT_FALSE (viewable()) << "the holding window is not shown yet";

    holder.setVisible (true);
    // The window system reports visibility changes asynchronously, so each later check pumps the
    // message loop until the state arrives or patience runs out.
    EXPECT_TRUE (GuiTest::pumpUntil (viewable));

    holder.setVisible (false);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !viewable(); })) << "the holding window was hidden";

    holder.setVisible (true);
    EXPECT_TRUE (GuiTest::pumpUntil (viewable)) << "and shown again";

    inner.setVisible (false);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !viewable(); })) << "the window itself was hidden";

    inner.removeFromDesktop();
    holder.removeFromDesktop();
}
} // namespace WindowStateTests
