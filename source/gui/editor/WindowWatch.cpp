/*
 * Implements WindowWatch with a 250 ms timer for the hidden check, a vblank listener on the
 * component's current peer, and an async update that flushes the window system.
 */
#include "WindowWatch.h"

#include "platform/Platform.h"

namespace
{
constexpr int checkIntervalMs = 250;
}

WindowWatch::WindowWatch (juce::Component& c, std::function<void()> hidden)
    : watched (c)
    , onHidden (std::move (hidden))
{
}

WindowWatch::~WindowWatch()
{
    // Pending updates, the timer and the peer listener are all dropped before the members go away,
    // so no callback reaches a destroyed watcher.
    cancelPendingUpdate();
    stop();
    listenTo (nullptr);
}

void WindowWatch::watch()
{
    reportedHidden = false;
    startTimer (checkIntervalMs);
}

void WindowWatch::stop() { stopTimer(); }

void WindowWatch::followWindow() { listenTo (watched.getPeer()); }

void WindowWatch::listenTo (juce::ComponentPeer* peer)
{
    if (peer == window)
        return;
    // The old peer may already have been deleted, so only a live one is unsubscribed.
    if (window != nullptr && juce::ComponentPeer::isValidPeer (window))
        window->removeVBlankListener (this);
    window = peer;
    if (window != nullptr)
        window->addVBlankListener (this);
}

bool WindowWatch::isShownNow()
{
    auto* peer = watched.getPeer();
    const bool now = peer != nullptr && watched.isShowing() && Platform::isWindowViewable (peer->getNativeHandle());
    // shown is sticky: once true it stays true.
    shown = shown || now;
    return now;
}

void WindowWatch::timerCallback()
{
    // Without a window and never shown: nothing to watch yet.
    if (watched.getPeer() == nullptr && !shown)
        return;
    if (isShownNow())
        return;
    // It reports once and stops; watch() restarts the timer and clears reportedHidden.
    stopTimer();
    reportedHidden = true;
    onHidden();
}

void WindowWatch::onVBlank()
{
    Platform::dispatchQueuedWindowEvents();
    if (reportedHidden && window != nullptr)
        Platform::keepWindowPicture (*window);
}

void WindowWatch::handleAsyncUpdate() { Platform::flushWindowSystem(); }
