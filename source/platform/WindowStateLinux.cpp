// X11 reports a window as viewable only while it and all of its ancestors are mapped. Asked over
// JUCE's own connection to the display, so it needs no connection of its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "Platform.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// JUCE's connection to the display; null without one.
::Display* jucesDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

namespace Platform
{
bool isWindowViewable (void* nativeWindow)
{
    auto* display = jucesDisplay();
    if (nativeWindow == nullptr || display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};
    const auto window = (::Window) (juce::pointer_sized_uint) nativeWindow;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
        return false;
    return attributes.map_state == IsViewable;
}

void dispatchQueuedWindowEvents()
{
    auto* display = jucesDisplay();
    if (display == nullptr)
        return;

    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x11 = juce::X11Symbols::getInstance();
        if (x11->xEventsQueued (display, QueuedAlready) == 0)
            return;
        connection = x11->xConnectionNumber (display);
    }
    // JUCE's own handler of the connection takes every queued event.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
}

void keepWindowPicture (juce::ComponentPeer& window)
{
    // With nothing to paint this only marks the picture as used now.
    window.performAnyPendingRepaintsNow();
}

void flushWindowSystem()
{
    auto* display = jucesDisplay();
    if (display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush (display);
}
} // namespace Platform
