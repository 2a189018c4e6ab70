#pragma once

// Support for the editor's tests: a processor prepared as a host would, platform folders on a
// temporary folder, headless snapshots, message-loop pumps that wait for a condition, mouse
// events through a desktop peer, and failing snapshots kept in the build folder.

#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "platform/Platform.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace GuiTest
{
// A processor with the bus layout and rate a host would give it, prepared.
struct TestProcessor
{
    explicit TestProcessor (bool mono = false, double rate = 48000.0, int block = 256)
    {
        const auto main = mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = {main, juce::AudioChannelSet::disabled()};
        layout.outputBuses = {main};
        processor.setBusesLayout (layout);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    KQ_Plugin_Template processor;
};

// Platform folders on a fresh folder inside this process's own temporary folder, and the
// process-wide options at their start values; both restored afterwards. The folder holds no
// preference folder, so an editor reads no settings.
class TemporaryFolders
{
public:
    TemporaryFolders()
    {
        root = processFolder().getChildFile (juce::Uuid().toString());
        root.createDirectory();
        Platform::setOverrides ({[r = root] (Platform::Folder f)
                                 {
                                     return r.getChildFile (f == Platform::Folder::documents ? "Documents"
                                                            : f == Platform::Folder::desktop ? "Desktop"
                                                                                             : "AppData");
                                 },
                                 [] { return juce::String ("en"); }});
        UserOptions::set ({});
    }

    ~TemporaryFolders()
    {
        Platform::setOverrides ({});
        UserOptions::set ({});
        root.deleteRecursively();
    }

    juce::File root;

private:
    // One folder per test process (ctest runs many at once), removed when the process ends.
    static juce::File processFolder()
    {
        struct Folder
        {
            Folder()
            {
                file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("lumenite-gui-" + juce::String (juce::Time::currentTimeMillis()) + "-" +
                                          juce::Uuid().toString().substring (0, 8));
                file.createDirectory();
            }
            ~Folder() { file.deleteRecursively(); }
            juce::File file;
        };
        static Folder folder;
        return folder.file;
    }
};

// Paints a component and its children into an image, without a window.
inline juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

// The message-loop steps, under the names the GUI tests use.
using ::pumpPending;
using ::pumpUntil;

// True when an X display is there for desktop windows (tools/with-display.sh gives one).
inline bool displayAvailable()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0 &&
           juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Under Wine, repaints of a test window never reach its paint while the message loop is pumped
// (they do on Linux; the cause is not known yet). Tests that need a real paint check this.
inline bool windowPaintsArrive()
{
#if JUCE_WINDOWS
    return false;
#else
    return true;
#endif
}

// Moves the system pointer to a point of the desktop (in the desktop's scaled coordinates) and
// waits until the window system reports it there.
inline bool movePointer (juce::Point<int> target)
{
    const auto arrived = [target] { return juce::Desktop::getMousePosition().getDistanceFrom (target) <= 1; };
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) testPatienceMs;
    while (!arrived() && juce::Time::getMillisecondCounter() < end)
    {
        juce::Desktop::setMousePosition (target);
        if (!arrived())
            juce::Thread::sleep (10);
    }
    return arrived();
}

// A component on the desktop, with a peer, fed mouse events as the window system would: each
// event goes to a point where the window system reports this window on top (Windows delivers
// an event only there), and the events carry times of their own clock, so a slow machine never
// turns a click into a long press or splits a double-click.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& c)
        : component (c)
    {
#if JUCE_WINDOWS
        // Another test process's window over this one would swallow the events sent here: the
        // test windows take turns (the lock is a named mutex, which the same thread may enter again).
        locked = desktopLock.enter (120000);
#endif
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        EXPECT_TRUE (raiseAt (component.getLocalBounds().getCentre().toFloat()))
            << "the window system never reported the test window on top";
    }

    ~DesktopWindow()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
#if JUCE_WINDOWS
        if (locked)
            desktopLock.exit();
#endif
    }

    juce::ComponentPeer* peer() const { return component.getPeer(); }

    void mouseMove (juce::Point<float> p) { send (p, {}); }
    void mouseDown (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void mouseUp (juce::Point<float> p) { send (p, {}); }
    void click (juce::Point<float> p)
    {
        mouseMove (p);
        mouseDown (p);
        mouseUp (p);
    }

    // One mouse event at a point of the component, with these buttons and keys held.
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        if (auto* target = reachablePeer (p))
            target->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                      toPeer (p),
                                      mods,
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation,
                                      nextEventTime());
    }

    void wheel (juce::Point<float> p, const juce::MouseWheelDetails& details)
    {
        if (auto* target = reachablePeer (p))
            target->handleMouseWheel (
                juce::MouseInputSource::InputSourceType::mouse, toPeer (p), nextEventTime(), details);
    }

    // Lets the next press count as a click of its own, never as the second of a double-click.
    void separateClicks() { eventTime += 4 * juce::MouseEvent::getDoubleClickTimeout(); }

private:
    // Peer coordinates are the component's times the global scale factor.
    static juce::Point<float> toPeer (juce::Point<float> p)
    {
        return p * juce::Desktop::getInstance().getGlobalScaleFactor();
    }

    bool onTopAt (juce::Point<float> p) const
    {
        auto* target = peer();
        return target != nullptr && component.isShowing() && target->contains (toPeer (p).roundToInt(), true);
    }

    // Brings the window to the front until the window system reports it on top at p.
    bool raiseAt (juce::Point<float> p)
    {
        if (onTopAt (p))
            return true;
        component.toFront (false);
        return pumpUntil ([this, p] { return onTopAt (p); });
    }

    // The peer, once this window is on top at p; points outside the window go as they are.
    juce::ComponentPeer* reachablePeer (juce::Point<float> p)
    {
        if (component.getLocalBounds().toFloat().contains (p))
        {
            EXPECT_TRUE (raiseAt (p)) << "another window stays over the test window at " << p.toString();
        }
        return peer();
    }

    juce::int64 nextEventTime() { return eventTime += 10; }

    juce::Component& component;
    juce::int64 eventTime = juce::Time::currentTimeMillis();
#if JUCE_WINDOWS
    juce::InterProcessLock desktopLock{"LumeniteTestsDesktopWindow"};
    bool locked = false;
#endif
};

// Mouse events for code that asks where the pointer is (Component::isMouseOver asks the window
// system): the system pointer is moved to each event's position first. The pointer is shared by
// every test process on the display, so the tests that move it take turns through a lock of that
// display (JUCE's lock is machine-wide; other test runs have displays of their own).
class SystemPointer
{
public:
    SystemPointer (DesktopWindow& w, juce::Component& c)
        : window (w)
        , component (c)
        , lock ("LumeniteTestsSystemPointer" + displayName())
    {
        locked = lock.enter (120000);
    }

    ~SystemPointer()
    {
        if (locked)
            lock.exit();
    }

    bool isLocked() const { return locked; }

    void mouseMove (juce::Point<float> p) { place (p), window.mouseMove (p); }
    void mouseDown (juce::Point<float> p) { place (p), window.mouseDown (p); }
    void mouseUp (juce::Point<float> p) { place (p), window.mouseUp (p); }
    void click (juce::Point<float> p) { place (p), window.click (p); }

    // Moves the pointer to a point of the component and waits until the window system reports it there.
    void place (juce::Point<float> p)
    {
        EXPECT_TRUE (movePointer (component.localPointToGlobal (p).roundToInt()))
            << "the pointer did not reach " << p.toString();
    }

private:
    static juce::String displayName()
    {
        const char* display = std::getenv ("DISPLAY");
        return juce::String (display != nullptr ? display : "").retainCharacters ("0123456789.");
    }

    DesktopWindow& window;
    juce::Component& component;
    juce::InterProcessLock lock;
    bool locked = false;
};

// Where failing tests leave their pictures: <build>/test-snapshots/<name>.png.
inline juce::File snapshotFile (const juce::String& name)
{
    return juce::File (LUMENITE_BINARY_DIR).getChildFile ("test-snapshots").getChildFile (name + ".png");
}

// Writes the picture into the build folder; returns the path written (for the failure message).
inline juce::String keepSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto file = snapshotFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream (image, out))
        return "(could not write " + file.getFullPathName() + ")";
    return file.getFullPathName();
}

// Checks a picture and keeps it in the build folder when the check fails.
#define LUMENITE_EXPECT_SNAPSHOT(image, name, condition)                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool lumeniteSnapshotOk = (condition);                                                                   \
        EXPECT_TRUE (lumeniteSnapshotOk) << #condition << "; picture kept at "                                         \
                                         << (lumeniteSnapshotOk ? juce::String()                                       \
                                                                : GuiTest::keepSnapshot (image, name));                \
    } while (false)
} // namespace GuiTest
