#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Notices when the editor can no longer be seen: its host hid the window that holds it (many
// hosts hide a plug-in's window on close and keep its editor), or it left its window. While
// watching it looks a few times a second; once it has reported, nothing runs until the window is
// painted again (the editor's paint asks isShownNow and wakes). At every tick of the window's
// display timer it hands on the window system's events that were read but not handled, which a
// host's loop would not wake for: the paint of a window shown again then comes at once. While the
// window is hidden, those ticks also keep the picture the window paints into, so that that paint
// needs no fresh one. And it sends a painted window's pixels to the window system as soon as the
// window has put them out.
class WindowWatch : private juce::Timer, private juce::ComponentPeer::VBlankListener, private juce::AsyncUpdater
{
public:
    WindowWatch (juce::Component& watched, std::function<void()> onHidden);
    ~WindowWatch() override;

    // Looks a few times a second whether the window is still shown.
    void watch();
    void stop();
    bool isWatching() const noexcept { return isTimerRunning(); }

    // Call while the component paints: once the window has put the painted pixels out, they are
    // sent to the window system at once (the next message), not at the host's next idle tick.
    void sendPaintedPixels() { triggerAsyncUpdate(); }

    // Follows the component to the window it is in now; call whenever its parents change.
    void followWindow();

    // Whether the window system shows the component now; remembers that it once did.
    bool isShownNow();
    // The component was shown at least once: a component that never was (a picture painted
    // without a window, a view its host has not shown yet) is never reported hidden for having no window.
    bool hasBeenShown() const noexcept { return shown; }

private:
    void timerCallback() override;
    void onVBlank() override;
    void handleAsyncUpdate() override;
    void listenTo (juce::ComponentPeer*);

    juce::Component& watched;
    std::function<void()> onHidden;
    juce::ComponentPeer* window = nullptr;
    bool shown = false;
    // onHidden was called and watching has not started again.
    bool reportedHidden = false;
};
