#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Notices when the editor can no longer be seen: its host hid the window that holds it (many
// hosts hide a plug-in's window on close and keep its editor), or it left its window. It looks a
// few times a second while started, and not at all once it has reported: a window shown again is
// painted, and the editor's paint asks isShownNow and starts it again.
class WindowWatch : private juce::Timer
{
public:
    WindowWatch (juce::Component& watched, std::function<void()> onHidden);
    ~WindowWatch() override;

    void start();
    void stop();
    bool isWatching() const noexcept { return isTimerRunning(); }

    // Whether the window system shows the component now; remembers that it once did.
    bool isShownNow();
    // The component was shown at least once: a component that never was (a picture painted
    // without a window, a view its host has not shown yet) is never reported hidden without a window.
    bool hasBeenShown() const noexcept { return shown; }

private:
    void timerCallback() override;

    juce::Component& watched;
    std::function<void()> onHidden;
    bool shown = false;
};
