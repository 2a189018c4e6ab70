#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Notices when the editor can no longer be seen: its host hid the window that holds it (many
// hosts hide a plug-in's window on close and keep its editor), or it left its window. While the
// editor is awake it looks a few times a second; once it has reported, it only waits for the
// window to be painted again (the editor's paint asks isShownNow and wakes), making sure the
// window system's events for a window shown again reach JUCE even where the host's loop would
// not see them.
class WindowWatch : private juce::Timer, private juce::ComponentPeer::VBlankListener
{
public:
    WindowWatch (juce::Component& watched, std::function<void()> onHidden);
    ~WindowWatch() override;

    // Looks a few times a second (the editor is awake).
    void watch();
    // Only waits for the window to come back (the editor sleeps).
    void wait();
    void stop();
    bool isWatching() const noexcept { return isTimerRunning(); }

    // Whether the window system shows the component now; remembers that it once did.
    bool isShownNow();
    // The component was shown at least once: a component that never was (a picture painted
    // without a window, a view its host has not shown yet) is never reported hidden for having no window.
    bool hasBeenShown() const noexcept { return shown; }

private:
    void timerCallback() override;
    void onVBlank() override;

    juce::Component& watched;
    std::function<void()> onHidden;
    juce::ComponentPeer* waitingOn = nullptr;
    bool shown = false;
};
