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

WindowWatch::~WindowWatch() { stop(); }

void WindowWatch::watch()
{
    stop();
    startTimer (checkIntervalMs);
}

void WindowWatch::wait()
{
    stop();
    // JUCE's window peer keeps its display timer running while hidden: its ticks are where the
    // events already read off the display's connection get handed on.
    waitingOn = watched.getPeer();
    if (waitingOn != nullptr)
        waitingOn->addVBlankListener (this);
}

void WindowWatch::stop()
{
    stopTimer();
    if (waitingOn != nullptr && juce::ComponentPeer::isValidPeer (waitingOn))
        waitingOn->removeVBlankListener (this);
    waitingOn = nullptr;
}

bool WindowWatch::isShownNow()
{
    auto* peer = watched.getPeer();
    const bool now = peer != nullptr && watched.isShowing() && Platform::isWindowViewable (peer->getNativeHandle());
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
    stopTimer();
    onHidden();
}

void WindowWatch::onVBlank() { Platform::dispatchQueuedWindowEvents(); }
