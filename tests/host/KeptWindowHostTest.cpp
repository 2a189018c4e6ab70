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

#include "host/KeptWindowSupport.h"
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
using namespace KeptWindow;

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
                const auto value = drumSample (sample, sampleRate);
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

// The openings of this display (KeptWindow::openings).
TEST (KeptWindowHost, FinalSizeAtOnceNoHintAndNothingPaintedWhileHidden)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    int ran = 0;

    PrivateHome home;
    Module module;
    ASSERT_NE (module.factory, nullptr) << "the VST3 module did not load";
    HostApplication host;

    for (const auto& opening : openings)
    {
        if (!opening.isOn (area))
            continue;
        SCOPED_TRACE (opening.name());
        ++ran;
        opening.arrangeSettings (home);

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
                return home.savedScale() > 0.0f;
            }))
            << "the settings file never got the scale";
        hint = hint || hintShownWhilePumping (frame, *view, window, 1000);
        EXPECT_FALSE (hint) << "the resize hint showed";
        const float scale = home.savedScale();
        EXPECT_EQ ((int) (scale * 870.0f), opening.width);
        sb::ViewRect viewSize;
        view->getSize (&viewSize);
        EXPECT_EQ (text (viewSize), text (first));
        for (const auto& request : frame.requests)
            EXPECT_EQ (text (request), text (first)) << "the view asked for another size";

        const auto drawnBar = topBar (nativeWindow, window.getWidth(), window.getHeight());

        // Closed: the host hides its window. Once the editor has noticed (when that is depends on
        // the load), it paints nothing: a whole second passes without a paint, which an editor at
        // work never allows with audio playing.
        window.setVisible (false);
        X11Probe::sync();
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
                return now - quietSince >= 1000;
            });
        EXPECT_TRUE (quiet) << "the hidden editor kept painting";

        // Opened again: the host gives back the size it read and shows its window. The editor
        // paints again (a window shown again shows nothing of its own until then), with no hint,
        // and keeps the user's scale.
        size = first;
        view->onSize (&size);
        window.setVisible (true);
        X11Probe::sync();
        hint = false;
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                hint = hint || lookOf (nativeWindow, window.getWidth(), window.getHeight()) == Look::hint;
                return topBar (nativeWindow, window.getWidth(), window.getHeight()) == drawnBar;
            }))
            << "the editor shown again is not drawn";
        EXPECT_FALSE (hint || hintShownWhilePumping (frame, *view, window, 800)) << "the resize hint showed";
        EXPECT_FLOAT_EQ (home.savedScale(), scale);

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
