// Drives the built VST2's editor the way a Linux host with its own VST2 code and a window it keeps
// does (Ardour, for one): it reads the editor's size, makes its window that size, opens the editor
// in it and maps it, runs the plug-in's message loop by calling effEditIdle on its GUI idle turns,
// grants the editor's size requests on a later turn, hides the window when the user closes it (the
// editor stays open) and shows it again at the size it read. Audio plays through the plug-in all
// along, so that an editor at work paints all the time.
//
// The size the host reads first is the editor's final size (no other size is ever asked for), the
// resize hint never shows, a hidden editor paints nothing (its connection to the display stays
// silent) but keeps its window's picture, and paints again once shown, a reopening keeps the scale
// the settings file holds, and an editor opened again on the same instance has the same size.
// Linux only: the editor is embedded in an X11 window of the test.
#include "support/GuiTestSupport.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include "host/KeptWindowSupport.h"
#include "host/Vst2Abi.h"
#include "host/X11Probe.h"

#include <dirent.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace KeptWindowVst2HostTests
{
namespace
{
using namespace Vst2Abi;
using namespace KeptWindow;

constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;

// What the plug-in asked of the host, reached through the effect's user pointer. The editor's
// calls come on the message thread only.
struct HostSide
{
    // Every size the editor asked for, in order.
    std::vector<juce::Point<int>> sizeRequests;
    // A request the host grants on its next turn.
    std::optional<juce::Point<int>> pending;
};

intptr_t hostCallback (Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float)
{
    auto* host = effect != nullptr ? static_cast<HostSide*> (effect->user) : nullptr;
    switch (opcode)
    {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetSampleRate:
            return (intptr_t) sampleRate;
        case audioMasterGetBlockSize:
            return blockSize;
        case audioMasterCanDo:
            return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;
        case audioMasterSizeWindow:
            if (host == nullptr)
                return 0;
            host->sizeRequests.push_back ({(int) index, (int) value});
            host->pending = host->sizeRequests.back();
            return 1;
        default:
            return 0;
    }
}

// One instance of the plug-in, opened and switched on as a host does before it plays.
class Instance
{
public:
    Instance (juce::DynamicLibrary& library, HostSide& host)
    {
        auto entry = (EntryPoint) library.getFunction ("VSTPluginMain");
        if (entry == nullptr)
            return;
        effect = entry (&hostCallback);
        if (effect == nullptr || effect->magic != effectMagic)
        {
            effect = nullptr;
            return;
        }
        effect->user = &host;
        dispatch (effOpen);
        dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
    }

    ~Instance()
    {
        if (effect == nullptr)
            return;
        dispatch (effMainsChanged, 0, 0);
        dispatch (effClose);
    }

    intptr_t dispatch (int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    // The editor's size as the host reads it (effEditGetRect); empty when the plug-in gives none.
    juce::Point<int> editorSize()
    {
        Rect* rect = nullptr;
        if (dispatch (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return {};
        return {rect->right - rect->left, rect->bottom - rect->top};
    }

    Effect* effect = nullptr;
};

// The host's audio thread: a drum-like signal (a decaying 100 Hz hit every quarter second) on the
// main input, silence on the side chain, through processReplacing in real time, so the plug-in's
// meters and graph always move.
class AudioThread
{
public:
    explicit AudioThread (Effect& e)
        : effect (e)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        std::vector<std::vector<float>> in ((size_t) effect.numInputs, std::vector<float> (blockSize));
        std::vector<std::vector<float>> out ((size_t) effect.numOutputs, std::vector<float> (blockSize));
        std::vector<float*> inputs, outputs;
        for (auto& channel : in)
            inputs.push_back (channel.data());
        for (auto& channel : out)
            outputs.push_back (channel.data());

        long long sample = 0;
        while (running)
        {
            for (size_t i = 0; i < (size_t) blockSize; ++i, ++sample)
            {
                const auto value = drumSample (sample, sampleRate);
                for (size_t channel = 0; channel < 2 && channel < in.size(); ++channel)
                    in[channel][i] = value;
            }
            effect.processReplacing (&effect, inputs.data(), outputs.data(), blockSize);
            std::this_thread::sleep_for (std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate)));
        }
    }

    Effect& effect;
    std::atomic<bool> running{true};
    std::thread thread;
};

// This process's connections to the display.
std::set<int> displayConnections()
{
    std::set<int> fds;
    if (auto* folder = opendir ("/proc/self/fd"))
    {
        while (auto* entry = readdir (folder))
        {
            const juce::String name (entry->d_name);
            if (name.containsOnly ("0123456789") && X11Probe::isDisplayConnection (name.getIntValue()))
                fds.insert (name.getIntValue());
        }
        closedir (folder);
    }
    return fds;
}

juce::String text (juce::Point<int> size) { return juce::String (size.x) + " x " + juce::String (size.y); }

// The host's window with the editor open in it, and the host's GUI idle. The window is made at the
// size read, the editor opened in it while it is still unmapped, then it is mapped.
class EditorWindow
{
public:
    EditorWindow (Instance& i, HostSide& h, juce::Point<int> size)
        : instance (i)
        , host (h)
    {
        window.setSize (size.x, size.y);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        if (window.getPeer() == nullptr)
            return;
        open = instance.dispatch (effEditOpen, 0, 0, window.getPeer()->getNativeHandle()) != 0;
        window.setVisible (true);
    }

    ~EditorWindow()
    {
        if (open)
            instance.dispatch (effEditClose);
        window.removeFromDesktop();
    }

    bool isOpen() const { return open; }

    // Connections to the display the host watches for traffic (the plug-in's own).
    void watch (std::set<int> fds) { watched = std::move (fds); }

    // A turn of the host's GUI idle: a size asked for on an earlier turn takes effect, the
    // plug-in's loop runs (and reads whatever the display sent it since the last turn), and the
    // window is looked at.
    Look turn()
    {
        if (host.pending)
        {
            window.setSize (host.pending->x, host.pending->y);
            host.pending.reset();
        }
        for (int fd : watched)
        {
            int waiting = 0;
            if (ioctl (fd, FIONREAD, &waiting) == 0 && waiting > 0)
            {
                ++turnsWithTraffic;
                break;
            }
        }
        instance.dispatch (effEditIdle);
        // The host keeps its own window's picture (JUCE drops one 3 s after its last paint): the
        // pictures this process holds then change only by the editor's.
        window.getPeer()->performAnyPendingRepaintsNow();
        const auto look = lookOf (window.getPeer()->getNativeHandle(), window.getWidth(), window.getHeight());
        hintShown = hintShown || look == Look::hint;
        return look;
    }

    // Turns for a while.
    void turnFor (int ms)
    {
        pumpUntil (
            [this]
            {
                turn();
                return false;
            },
            ms);
    }

    // Closed by the user: the host unmaps its window and leaves the editor open.
    void hide()
    {
        window.setVisible (false);
        X11Probe::sync();
    }

    // Opened again: the window gets back the size the host read, then is mapped.
    void show (juce::Point<int> size)
    {
        window.setSize (size.x, size.y);
        window.setVisible (true);
        X11Probe::sync();
    }

    // The colours along the top of the editor as the window shows them now.
    std::vector<juce::Colour> topBarNow()
    {
        return topBar (window.getPeer()->getNativeHandle(), window.getWidth(), window.getHeight());
    }

    // Host turns that found data from the display waiting on the watched connections.
    int turnsWithTraffic = 0;
    bool hintShown = false;

private:
    Instance& instance;
    HostSide& host;
    juce::Component window;
    std::set<int> watched;
    bool open = false;
};
} // namespace

// The openings of this display (KeptWindow::openings).
TEST (KeptWindowVst2Host, FinalSizeAtOnceNoHintAndNothingPaintedWhileHidden)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    int ran = 0;

    PrivateHome home;
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (LUMENITE_VST2_LIBRARY)) << LUMENITE_VST2_LIBRARY;

    for (const auto& opening : openings)
    {
        if (!opening.isOn (area))
            continue;
        SCOPED_TRACE (opening.name());
        ++ran;
        opening.arrangeSettings (home);

        // The plug-in's JUCE opens its own connection to the display; this process's JUCE has one already.
        const auto connectionsBefore = displayConnections();
        HostSide host;
        Instance instance (library, host);
        ASSERT_NE (instance.effect, nullptr) << "the VST2 gave no effect";
        AudioThread audio (*instance.effect);

        // The size read before opening is the editor's final size.
        const auto first = instance.editorSize();
        EXPECT_EQ (text (first), text ({opening.width, opening.height}));
        ASSERT_GT (first.x * first.y, 0);
        {
            EditorWindow editor (instance, host, first);
            ASSERT_TRUE (editor.isOpen());

            std::set<int> pluginConnections;
            for (int fd : displayConnections())
                if (connectionsBefore.count (fd) == 0)
                    pluginConnections.insert (fd);
            ASSERT_FALSE (pluginConnections.empty()) << "the plug-in opened no connection to the display";
            editor.watch (pluginConnections);

            // The first frame drawn, then the settings file gets the scale. No hint shows
            // meanwhile, nor for as long as a hint would last after it.
            ASSERT_TRUE (pumpUntil ([&] { return editor.turn() == Look::editor; })) << "the editor was never drawn";
            ASSERT_TRUE (pumpUntil (
                [&]
                {
                    editor.turn();
                    return home.savedScale() > 0.0f;
                }))
                << "the settings file never got the scale";
            editor.turnFor (1000);
            EXPECT_FALSE (editor.hintShown) << "the resize hint showed";
            const float scale = home.savedScale();
            EXPECT_EQ ((int) (scale * 870.0f), opening.width);
            // Read again once open, as hosts do to size their window after opening.
            EXPECT_EQ (text (instance.editorSize()), text (first));

            const auto drawnBar = editor.topBarNow();
            // The picture the editor's window paints into (none where the X server shares no memory).
            const auto pictureBytes = (long long) first.x * first.y * 4;
            const int pictures = sharedPicturesOfAtLeast (pictureBytes);

            // Closed: the host hides its window. Once the editor has noticed (when that is depends
            // on the load), it paints nothing: seconds pass without traffic on the plug-in's
            // connection while its loop keeps being run, which an editor at work never allows with
            // audio playing. They are more than the 3 s after which JUCE drops an unused window
            // picture (which would be traffic too): the hidden editor keeps its picture, so that
            // showing it again needs no fresh one.
            editor.hide();
            int lastCount = editor.turnsWithTraffic;
            auto quietSince = juce::Time::getMillisecondCounter();
            const bool quiet = pumpUntil (
                [&]
                {
                    editor.turn();
                    const auto now = juce::Time::getMillisecondCounter();
                    if (editor.turnsWithTraffic != lastCount)
                    {
                        lastCount = editor.turnsWithTraffic;
                        quietSince = now;
                    }
                    return now - quietSince >= 3500;
                });
            EXPECT_TRUE (quiet) << "the hidden editor kept painting";
            EXPECT_EQ (sharedPicturesOfAtLeast (pictureBytes), pictures) << "the hidden window's picture was dropped";

            // Opened again: the window back at the size read, then mapped. The editor paints again
            // (a window shown again shows nothing of its own until then), with no hint, and keeps
            // the user's scale.
            editor.hintShown = false;
            editor.show (first);
            EXPECT_TRUE (pumpUntil (
                [&]
                {
                    editor.turn();
                    return editor.topBarNow() == drawnBar;
                }))
                << "the editor shown again is not drawn";
            editor.turnFor (800);
            EXPECT_FALSE (editor.hintShown) << "the resize hint showed";
            EXPECT_FLOAT_EQ (home.savedScale(), scale);
        }

        // The editor closed and opened again on the same instance: the same size, read and drawn.
        const auto second = instance.editorSize();
        EXPECT_EQ (text (second), text (first));
        if (second.x * second.y > 0)
        {
            EditorWindow editor (instance, host, second);
            ASSERT_TRUE (editor.isOpen());
            EXPECT_TRUE (pumpUntil ([&] { return editor.turn() == Look::editor; })) << "the editor was never drawn";
            EXPECT_FALSE (editor.hintShown) << "the resize hint showed";
        }

        for (const auto& request : host.sizeRequests)
            EXPECT_EQ (text (request), text (first)) << "the editor asked for another size";
    }

    if (ran == 0)
        GTEST_SKIP() << "no openings for a " << area.getWidth() << " x " << area.getHeight() << " display";
}
} // namespace KeptWindowVst2HostTests
#endif
