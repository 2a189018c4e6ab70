// Windows reports a window as visible only while it and all of its parents are.
#include "Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace Platform
{
bool isWindowViewable (void* nativeWindow)
{
    const auto window = static_cast<HWND> (nativeWindow);
    return window != nullptr && IsWindow (window) != FALSE && IsWindowVisible (window) != FALSE;
}

// Windows keeps a thread's messages in its own queue until they are handled: nothing waits elsewhere.
void dispatchQueuedWindowEvents() {}

// A window's pixels reach the screen as JUCE draws them.
void flushWindowSystem() {}

// JUCE drops a window's picture on a timer of its own there, which a call cannot hold off.
void keepWindowPicture (juce::ComponentPeer&) {}
} // namespace Platform
