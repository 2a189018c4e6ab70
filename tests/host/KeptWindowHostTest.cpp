// Drives the built VST3's view the way a host with its own VST3 code and a window it keeps does
// (Ardour, for one): it reads the view's size when it attaches the view and makes its window that
// size, maps the window, sizes its frame again after the editor's first paint, grants the view's
// requests on a later turn of its event loop, hides the window when the user closes it (the view
// stays attached) and gives the size it read back to the view when it shows the window again.
// Audio plays through the plug-in all along, so that an editor at work paints all the time.
//
// The size the host first reads is the editor's final size (no other size is ever asked for), the
// resize hint never shows, a hidden editor paints nothing (its connection to the display stays
// silent) and paints again once shown, and a reopening keeps the scale the settings file holds.
// Linux only: the view is embedded in an X11 window of the test.
#include "support/GuiTestSupport.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include "host/Vst3Host.h"
#include "host/X11Probe.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace KeptWindowHostTests
{
namespace
{
using namespace Vst3Host;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The host's audio thread: a drum-like signal (a decaying 100 Hz hit every quarter second) played
// through the plug-in in real time, so its meters and graph always move.
class AudioThread
{
public:
    explicit AudioThread (Instance& instance)
    {
        instance.component->queryInterface (sb::Vst::IAudioProcessor::iid, (void**) &processor);
        if (processor == nullptr)
            return;
        sb::Vst::ProcessSetup setup{sb::Vst::kRealtime, sb::Vst::kSample32, blockSize, sampleRate};
        if (processor->setupProcessing (setup) != sb::kResultOk ||
            instance.component->setActive (true) != sb::kResultOk)
            return;
        component = instance.component;
        processor->setProcessing (true);
        running = true;
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        if (thread.joinable())
            thread.join();
        if (component != nullptr)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }
        if (processor != nullptr)
            processor->release();
    }

    bool isPlaying() const { return running; }

private:
    void run()
    {
        std::vector<float> in (2 * blockSize), side (2 * blockSize), out (2 * blockSize);
        float* inChannels[] = {in.data(), in.data() + blockSize};
        float* sideChannels[] = {side.data(), side.data() + blockSize};
        float* outChannels[] = {out.data(), out.data() + blockSize};
        sb::Vst::AudioBusBuffers inputs[2], outputs[1];
        inputs[0].numChannels = 2;
        inputs[0].channelBuffers32 = inChannels;
        inputs[1].numChannels = 2;
        inputs[1].channelBuffers32 = sideChannels;
        outputs[0].numChannels = 2;
        outputs[0].channelBuffers32 = outChannels;

        sb::Vst::ProcessData data;
        data.processMode = sb::Vst::kRealtime;
        data.symbolicSampleSize = sb::Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = inputs;
        data.outputs = outputs;

        long long sample = 0;
        while (running)
        {
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                const auto sinceHit = (double) (sample % 12000);
                const auto value =
                    (float) (0.8 * std::exp (-sinceHit / 2400.0) *
                             std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * sinceHit / sampleRate));
                in[(size_t) i] = in[(size_t) (blockSize + i)] = value;
            }
            processor->process (data);
            std::this_thread::sleep_for (std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate)));
        }
    }

    sb::Vst::IAudioProcessor* processor = nullptr;
    sb::Vst::IComponent* component = nullptr;
    std::atomic<bool> running{false};
    std::thread thread;
};

// What a window of the plug-in's size shows, from five points: all the hint's backdrop (the resize
// hint), all one other colour (nothing drawn yet), or the editor.
enum class Look
{
    nothing,
    hint,
    editor
};

Look lookOf (void* window, int width, int height)
{
    const juce::Colour hintBackdrop (0xFF0B1214);
    const juce::Point<int> points[] = {{width / 8, height / 8},
                                       {width * 7 / 8, height / 8},
                                       {width / 8, height * 7 / 8},
                                       {width * 7 / 8, height * 7 / 8},
                                       {width / 2, height / 4}};
    const auto first = X11Probe::pixelAt (window, points[0].x, points[0].y);
    bool allSame = true;
    for (const auto& p : points)
        allSame = allSame && X11Probe::pixelAt (window, p.x, p.y) == first;
    if (!allSame)
        return Look::editor;
    return first == hintBackdrop ? Look::hint : Look::nothing;
}

// The scale the settings file keeps, or 0 while it has none.
float savedScale (const PrivateHome& home)
{
    const auto settings = juce::JSON::parse (home.settingsFile().loadFileAsString());
    return settings.hasProperty ("Option_Resize_Scale") ? (float) (double) settings["Option_Resize_Scale"] : 0.0f;
}

// Runs the message loop (the host granting late requests on each turn) for a while, and tells
// whether the window ever showed the resize hint meanwhile.
bool hintShownWhilePumping (HostFrame& frame, sb::IPlugView& view, juce::Component& window, int ms)
{
    bool hint = false;
    pumpUntil (
        [&]
        {
            frame.grantPending (view);
            hint = hint ||
                   lookOf (window.getPeer()->getNativeHandle(), window.getWidth(), window.getHeight()) == Look::hint;
            return false;
        },
        ms);
    return hint;
}
} // namespace

// Openings on the two test displays (1920 x 1080, and 3840 x 2160 with
// LUMENITE_XVFB_SCREEN=3840x2160x24): without a settings file, and with saved scales below,
// inside and above the display's limits.
TEST (KeptWindowHost, FinalSizeAtOnceNoHintAndNothingPaintedWhileHidden)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    struct Opening
    {
        int displayWidth, displayHeight;
        float saved; // 0: no settings file
        int width, height;
    };
    const Opening openings[] = {
        // Full HD: the display's default 0.8; 345 x 237 to 1344 x 940, and the window never below 400 x 300.
        {1920, 1080, 0.0f, 696, 472},
        {1920, 1080, 0.35f, 442, 300},
        {1920, 1080, 1.0f, 870, 590},
        {1920, 1080, 1.7f, 1344, 911},
        // WQHD and over: the display's default 1.09; 691 x 475 to 2688 x 1836 (the window's height
        // rounded up by the aspect ratio).

        {3840, 2160, 0.0f, 948, 643},
        {3840, 2160, 0.3f, 700, 475},
        {3840, 2160, 2.0f, 1740, 1180},
        {3840, 2160, 4.0f, 2688, 1823},
    };

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    int ran = 0;

    PrivateHome home;
    Module module;
    ASSERT_NE (module.factory, nullptr) << "the VST3 module did not load";
    HostApplication host;

    for (const auto& opening : openings)
    {
        if (opening.displayWidth != area.getWidth() || opening.displayHeight != area.getHeight())
            continue;
        SCOPED_TRACE (juce::String (opening.displayWidth) + " x " + juce::String (opening.displayHeight) + ", " +
                      (opening.saved > 0.0f ? "saved " + juce::String (opening.saved) : juce::String ("no settings")));
        ++ran;
        if (opening.saved > 0.0f)
            home.writeSettings ("\"Option_Resize_Scale\": " + juce::String (opening.saved));
        else
            home.settingsFile().getParentDirectory().deleteRecursively(); // a new user: no preference folder

        Instance instance (*module.factory, host);
        ASSERT_NE (instance.controller, nullptr);
        AudioThread audio (instance);
        ASSERT_TRUE (audio.isPlaying());
        auto* view = instance.controller->createView (sb::Vst::ViewType::kEditor);
        ASSERT_NE (view, nullptr);

        juce::Component window;
        HostFrame frame (Answer::grantsLate, window);
        view->setFrame (&frame);

        // The size read when attaching is the editor's final size.
        sb::ViewRect first;
        ASSERT_EQ (view->getSize (&first), sb::kResultOk);
        EXPECT_EQ (text (first), text ({0, 0, opening.width, opening.height}));
        frame.hold (first);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        ASSERT_NE (window.getPeer(), nullptr);
        auto* nativeWindow = window.getPeer()->getNativeHandle();
        ASSERT_EQ (view->attached (nativeWindow, sb::kPlatformTypeX11EmbedWindowID), sb::kResultOk);
        window.setVisible (true);

        // The plug-in's connection to the display: its paints are answered there.
        int displayFd = -1;
        for (int fd : frame.registeredFds())
            if (X11Probe::isDisplayConnection (fd))
                displayFd = fd;
        ASSERT_GE (displayFd, 0) << "the plug-in registered no connection to the display";

        // The first frame drawn, then the host sizes its frame once more with the size it read.
        bool hint = false;
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                frame.grantPending (*view);
                const auto look = lookOf (nativeWindow, window.getWidth(), window.getHeight());
                hint = hint || look == Look::hint;
                return look == Look::editor;
            }))
            << "the editor was never drawn";
        auto size = first;
        view->onSize (&size);

        // The editor settles: its scale reaches the settings file. No hint shows meanwhile, nor
        // for as long as a hint would last after it.
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                frame.grantPending (*view);
                hint = hint || lookOf (nativeWindow, window.getWidth(), window.getHeight()) == Look::hint;
                return savedScale (home) > 0.0f;
            }))
            << "the settings file never got the scale";
        hint = hint || hintShownWhilePumping (frame, *view, window, 1000);
        EXPECT_FALSE (hint) << "the resize hint showed";
        const float scale = savedScale (home);
        EXPECT_EQ ((int) (scale * 870.0f), opening.width);
        sb::ViewRect viewSize;
        view->getSize (&viewSize);
        EXPECT_EQ (text (viewSize), text (first));
        for (const auto& request : frame.requests)
            EXPECT_EQ (text (request), text (first)) << "the view asked for another size";

        // Closed: the host hides its window. Once the editor has noticed, it paints nothing.
        window.setVisible (false);
        int lastCount = frame.eventsOn (displayFd);
        auto quietSince = juce::Time::getMillisecondCounter();
        const bool quiet = pumpUntil (
            [&]
            {
                const auto now = juce::Time::getMillisecondCounter();
                if (frame.eventsOn (displayFd) != lastCount)
                {
                    lastCount = frame.eventsOn (displayFd);
                    quietSince = now;
                }
                return now - quietSince >= 400;
            });
        EXPECT_TRUE (quiet) << "the hidden editor kept painting";
        const int whileHidden = frame.eventsOn (displayFd);
        pumpUntil ([] { return false; }, 600);
        EXPECT_EQ (frame.eventsOn (displayFd), whileHidden) << "the hidden editor painted";

        // Opened again: the host gives back the size it read and shows its window. The editor
        // paints again, with no hint, and keeps the user's scale.
        size = first;
        view->onSize (&size);
        window.setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return frame.eventsOn (displayFd) > whileHidden + 20; }))
            << "the editor shown again does not paint";
        hint = false;
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                const auto look = lookOf (nativeWindow, window.getWidth(), window.getHeight());
                hint = hint || look == Look::hint;
                return look == Look::editor;
            }));
        EXPECT_FALSE (hint || hintShownWhilePumping (frame, *view, window, 800)) << "the resize hint showed";
        EXPECT_FLOAT_EQ (savedScale (home), scale);

        view->removed();
        view->setFrame (nullptr);
        view->release();
        window.removeFromDesktop();

        // A new view of the same instance opens at the same size.
        auto* again = instance.controller->createView (sb::Vst::ViewType::kEditor);
        ASSERT_NE (again, nullptr);
        sb::ViewRect second;
        again->getSize (&second);
        EXPECT_EQ (text (second), text (first));
        again->release();
    }

    if (ran == 0)
        GTEST_SKIP() << "no openings for a " << area.getWidth() << " x " << area.getHeight() << " display";
}
} // namespace KeptWindowHostTests
#endif
