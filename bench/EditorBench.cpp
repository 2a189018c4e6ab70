// The editor's costs: the first opening of a process (a child process: every picture decoded,
// every static new), a later opening, one full paint of the opened editor, the first paint of a
// new editor's window (every buffered picture drawn; at scale 1, 1.55 and 2), one tick of the meter
// panel (its timer and the painting of what it repaints), one tick of the graph (three history
// samples and the painting of what they repaint: the history with the curve over it), with moving
// levels and idle, one tick of the curve's animation, each at scale 1 and 2, one frame of the
// whole editor while playing (editorFrame: a graph tick and a meter tick, and the editor painted
// where they repainted, as a window would; at the default scale of a 3840 x 2160 display and at
// scale 2, which need that display to fit: run it like openEditorPlaying), and two clicks
// on the preset bar: the browse click that opens the factory list (initialising the four lists,
// checking the factory presets and rebuilding the 70 rows) and one preset step (a new undo
// transaction and one preset file read and applied). Headless: paints go into images.
//
// openEditorPlaying is the exception: the editor in a real desktop window, an audio thread
// playing a test signal through the processor in real time and the message loop running, four
// times 5 s with the editor closed and then the editor open: its first 10 s (from half a second
// after opening, while the history fills), the 5 s after them (the history full, as through
// a session) and 5 s with its window hidden (as hosts that keep the editor close it); it reports
// the process's CPU seconds per second that the editor adds in each (the medians of the four),
// at the default scale of a 3840 x 2160 display and at scale 2. It
// needs a display large enough for the window: run the program through
// LUMENITE_XVFB_SCREEN=3840x2160x24 tools/with-display.sh (it skips itself without a display).
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"
#include "gui/art/ArtManifest.h"
#include "gui/art/Image_Bank.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/browser/FactoryPresets.h"
#include "gui/graph/CompCurve.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layers/BufferedPicture.h"
#include "gui/layers/WindowPixels.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Digi_LevelMeter.h"
#include "gui/meters/Gain_Reduction_Meter.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"
#include "platform/Platform.h"
#include "support/RepaintRecorder.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <sys/resource.h>
#endif

// JUCE's own step of the message loop (the build has no modal loops).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
struct PreparedProcessor
{
    explicit PreparedProcessor (float scale)
    {
        // An earlier editor's paint wrote settings, which would give this one their scale.
        userSettingsFile().getParentDirectory().deleteRecursively();
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        processor.settingsLoaded = true; // no settings file: the scale asked for
        processor.savedUiScale = scale;
    }
    KQ_Plugin_Template processor;
};

template <typename Bank>
double decodedBytes (const Bank& bank)
{
    double bytes = 0.0;
    for (const auto& image : bank.images)
        if (image.isValid())
        {
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
            bytes += (double) data.lineStride * image.getHeight();
        }
    return bytes;
}

// The editor made and painted once, as a host shows it: from createEditor to the first full paint.
void openAndPaint (KQ_Plugin_Template& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    benchmark::DoNotOptimize (image.getPixelData());
    processor.editorBeingDeleted (editor.get());
}

double processCpuMs() { return 1000.0 * (double) std::clock() / CLOCKS_PER_SEC; }

// A line of /proc/self/status in megabytes (0 where there is none).
double statusMB (const char* key)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith (key))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
    return 0.0;
}

constexpr const char* firstOpeningFlag = "--first-opening-child";

// The child's side of firstOpening: one opening in a process whose statics and image cache are
// all new. Prints the wall and CPU milliseconds, the resident megabytes after it and the wall
// milliseconds of createEditor alone (what a host waits for before it can show the window).
void firstOpeningChild()
{
    PreparedProcessor prepared (1.0f);
    const auto cpuBefore = processCpuMs();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (prepared.processor.createEditorIfNeeded());
    const auto created = juce::Time::getMillisecondCounterHiRes() - wallBefore;
    auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    benchmark::DoNotOptimize (image.getPixelData());
    prepared.processor.editorBeingDeleted (editor.get());
    editor.reset();
    const auto wall = juce::Time::getMillisecondCounterHiRes() - wallBefore;
    const auto cpu = processCpuMs() - cpuBefore;
    std::printf ("%.3f %.3f %.1f %.1f %.3f\n", wall, cpu, statusMB ("VmRSS"), statusMB ("VmHWM"), created);
}

// The first opening in a process: each iteration runs this program again as a child that opens
// one editor; the time is the child's, from createEditor to the first full paint. Counters: its
// CPU time (all its threads), its resident memory after the opening (peak in rssPeakMB) and how
// long createEditor itself took (createMs).
void firstOpening (benchmark::State& state)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    double cpu = 0.0, rss = 0.0, peak = 0.0, create = 0.0;
    for (auto _ : state)
    {
        juce::ChildProcess child;
        if (!child.start (juce::StringArray{self.getFullPathName(), firstOpeningFlag}, juce::ChildProcess::wantStdOut))
        {
            state.SkipWithError ("the child did not start");
            break;
        }
        const auto output = child.readAllProcessOutput().trim();
        const auto figures = juce::StringArray::fromTokens (output.fromLastOccurrenceOf ("\n", false, false), false);
        if (child.getExitCode() != 0 || figures.size() != 5)
        {
            state.SkipWithError ("the child did not report");
            break;
        }
        state.SetIterationTime (figures[0].getDoubleValue() / 1000.0);
        cpu += figures[1].getDoubleValue();
        rss = figures[2].getDoubleValue();
        peak = figures[3].getDoubleValue();
        create += figures[4].getDoubleValue();
    }
    state.counters["cpuMs"] = benchmark::Counter (cpu, benchmark::Counter::kAvgIterations);
    state.counters["rssMB"] = rss;
    state.counters["rssPeakMB"] = peak;
    state.counters["createMs"] = benchmark::Counter (create, benchmark::Counter::kAvgIterations);
}

// A later opening in the same process: every picture is decoded already.
void laterOpening (benchmark::State& state)
{
    PreparedProcessor prepared (1.0f);
    openAndPaint (prepared.processor);
    for (auto _ : state)
        openAndPaint (prepared.processor);

    const Image_Bank bank;
    const Image_Bank_2 bank2;
    state.counters["decodedMB"] = (decodedBytes (bank) + decodedBytes (bank2)) / (1024.0 * 1024.0);
}

// One full paint of the opened editor: into a new picture, as a snapshot takes it (window = 0),
// or as its window paints it (window = 1): its kept picture cleared, then painted through the
// renderer the editor's look-and-feel gives a window.
void fullPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    const bool asWindow = state.range (1) != 0;
    PreparedProcessor prepared (scale);
    std::unique_ptr<juce::AudioProcessorEditor> editor (prepared.processor.createEditorIfNeeded());
    if (auto* openTimer = dynamic_cast<juce::Timer*> (editor.get()))
        openTimer->timerCallback();
    (void) editor->createComponentSnapshot (editor->getLocalBounds()); // first paint and refresh

    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    for (auto _ : state)
    {
        if (asWindow)
        {
            window.clear (window.getBounds());
            const auto context = editor->getLookAndFeel().createGraphicsContext (window, {}, window.getBounds());
            juce::Graphics g (*context);
            editor->paintEntireComponent (g, false);
            benchmark::DoNotOptimize (window.getPixelData());
        }
        else
        {
            auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            benchmark::DoNotOptimize (image.getPixelData());
        }
    }
    state.counters["width"] = editor->getWidth();
    state.counters["height"] = editor->getHeight();
    prepared.processor.editorBeingDeleted (editor.get());
}

// The first paint of a new editor, as its window paints it once the open timer has fired: every
// buffered picture drawn at the editor's size (scale in percent; 155 is scale 2 brought inside a
// 1920 x 1080 display). The pictures are decoded already, as in a later opening of a process.
void firstPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;
    PreparedProcessor prepared (scale);
    openAndPaint (prepared.processor);
    for (auto _ : state)
    {
        state.PauseTiming();
        prepared.processor.settingsLoaded = true;
        prepared.processor.savedUiScale = scale;
        std::unique_ptr<juce::AudioProcessorEditor> editor (prepared.processor.createEditorIfNeeded());
        if (auto* openTimer = dynamic_cast<juce::Timer*> (editor.get()))
            openTimer->timerCallback();
        juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        state.ResumeTiming();
        {
            const auto context = editor->getLookAndFeel().createGraphicsContext (window, {}, window.getBounds());
            juce::Graphics g (*context);
            editor->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (window.getPixelData());
        state.PauseTiming();
        state.counters["width"] = editor->getWidth();
        prepared.processor.editorBeingDeleted (editor.get());
        editor.reset();
        state.ResumeTiming();
    }
}

// A panel inside a parent that records its repaints; paintRepainted paints what was asked for
// since the last call, as the window would, into an image of the panel's size (clearing it
// first where `clears`, as a window with an alpha channel does).
struct RecordedPanel
{
    explicit RecordedPanel (juce::Component& p, bool clearsFirst = false)
        : panel (p)
        , recorder (p)
        , clears (clearsFirst)
        , image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true)
    {
    }

    void paintRepainted()
    {
        const auto areas = recorder.take();
        if (!areas.isEmpty())
        {
            if (clears)
                for (const auto& area : areas)
                    image.clear (area);
            // Through the renderer a window of the panel's would paint with.
            const auto context = panel.getLookAndFeel().createGraphicsContext (image, {}, areas);
            juce::Graphics g (*context);
            panel.paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelData());
    }

    juce::Component& panel;
    GuiTest::RepaintRecorder recorder;
    bool clears;
    juce::Image image;
};

// The levels the smoothers would see over 15 ms of a drum-like signal: a hit every 250 ms that
// decays, with the gain reduction following it. Silence when `moving` is false.
void feedMeters (KQ_Plugin_Template& processor, int step, bool moving = true)
{
    const double sinceHit = moving ? (double) (step % 17) / 17.0 : 1.0;
    const double level = moving ? 0.03 + 0.7 * std::exp (-sinceHit * 4.5) : 0.0;
    const double gain = moving ? 1.0 - 0.6 * std::exp (-sinceHit * 3.0) : 1.0;
    for (auto* smoother : processor.meterBallistics)
        smoother->process (level, level * 0.8, 720);
    processor.meterBallistics[7]->gainLeft = gain;
    processor.meterBallistics[7]->gainRight = gain + 0.05 * (1.0 - gain);
}

juce::Rectangle<int> scaled (const Layout::Rect& r, float s)
{
    return {(int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s)};
}

void meterTick (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    PreparedProcessor prepared (scale);
    auto& processor = prepared.processor;
    processor.currentUiScale = scale;

    Meter_Master panel (processor);
    panel.stopTimer();
    panel.setBounds (scaled (Layout::meterPanelNormal, scale));
    panel.setRange (-30.0);
    panel.setLayoutMode (1);
    panel.layoutForMode();
    RecordedPanel recorded (panel);
    int step = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        feedMeters (processor, step++);
        state.ResumeTiming();
        panel.timerCallback();
        recorded.paintRepainted();
    }
}

// A graph laid out at the scale over the editor's background picture, as the editor holds it,
// with a full history of the drum-like signal behind it.
struct GraphAtScale
{
    GraphAtScale (KQ_Plugin_Template& processor, float scale)
        : graph (processor)
    {
        processor.currentUiScale = scale;
        graph.stopTimer();
        const auto area = scaled (Layout::graph, scale);
        holder.setLookAndFeel (&windowLook); // painted as the editor's window paints it
        holder.setBounds (area);
        backdrop.setImage (ArtImages::editorPicture (ArtManifest::editorBackgroundForFloor (-30)),
                           juce::RectanglePlacement::stretchToFit);
        backdrop.setBounds (juce::Rectangle<int> ((int) (870 * scale), (int) (590 * scale)) - area.getPosition());
        BufferedPicture::setBuffered (backdrop, true);
        holder.addAndMakeVisible (backdrop);
        holder.addAndMakeVisible (graph);
        graph.setBounds (area.withZeroOrigin());
        graph.setBackdrop (&backdrop);
        graph.layoutViews();
        lineFactor = 1.2;
        graph.setRange (-30.0, 1.2);
        recorded = std::make_unique<RecordedPanel> (holder);
    }

    void ticks (KQ_Plugin_Template& processor, int n, bool moving)
    {
        for (int i = 0; i < n; ++i)
        {
            feedMeters (processor, step++, moving);
            graph.timerCallback();
            recorded->paintRepainted();
        }
    }

    WindowPixels::LookAndFeel windowLook;
    juce::Component holder;
    juce::ImageComponent backdrop;
    GR_Graph_Master graph;
    std::unique_ptr<RecordedPanel> recorded;
    int step = 0;
};

void graphTick (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    const bool moving = state.range (1) != 0;
    PreparedProcessor prepared (scale);
    auto& processor = prepared.processor;
    GraphAtScale view (processor, scale);
    view.ticks (processor, GainReduction_Curve::ringSize * 2, moving); // a full history, twice over

    for (auto _ : state)
    {
        state.PauseTiming();
        feedMeters (processor, view.step++, moving);
        state.ResumeTiming();
        view.graph.timerCallback();
        view.recorded->paintRepainted();
    }
}

// One frame of the open editor while playing, as a window draws it: a graph tick and a meter
// tick, then the editor painted where they asked to repaint, into a picture whose repainted
// areas are cleared first (as the window's own picture is).
template <typename Child>
Child* findChild (juce::Component& parent)
{
    for (auto* c : parent.getChildren())
        if (auto* found = dynamic_cast<Child*> (c))
            return found;
    return nullptr;
}

void editorFrame (benchmark::State& state)
{
    const float scale = (float) state.range (0) * 0.01f;
    PreparedProcessor prepared (scale);
    auto& processor = prepared.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (auto* openTimer = dynamic_cast<juce::Timer*> (editor.get()))
        openTimer->timerCallback();
    auto* graph = findChild<GR_Graph_Master> (*editor);
    auto* meters = findChild<Meter_Master> (*editor);
    graph->stopTimer();
    meters->stopTimer();
    RecordedPanel window (*editor, true);
    processor.pluginFormat = 3; // shown as the VST3 shows it: no new size preset
    editor->setVisible (true);
    int step = 0;
    const auto frame = [&]
    {
        feedMeters (processor, step++);
        graph->timerCallback();
        meters->timerCallback();
        window.paintRepainted();
    };
    editor->repaint();
    for (int i = 0; i < GainReduction_Curve::ringSize * 2; ++i) // a full history, twice over
        frame();

    for (auto _ : state)
        frame();
    state.counters["width"] = editor->getWidth();
    state.counters["height"] = editor->getHeight();
    processor.editorBeingDeleted (editor.get());
}

// One 20 ms step of the curve easing towards a new threshold and the repaint it causes; a new
// target (the threshold between -24 and -12 dB, not timed) whenever the curve has settled.
void curveTick (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    PreparedProcessor prepared (scale);
    auto& processor = prepared.processor;
    GraphAtScale view (processor, scale);
    view.ticks (processor, GainReduction_Curve::ringSize, true);
    auto& curve = view.graph.getCurveView();
    bool high = false;

    for (auto _ : state)
    {
        if (!curve.isAnimating())
        {
            state.PauseTiming();
            high = !high;
            processor.parameterCache.threshold = high ? -12.0 : -24.0;
            processor.curveCheck2 = true;
            curve.repaint(); // the next paint starts the easing
            view.recorded->paintRepainted();
            view.graph.timerCallback(); // the graph's next tick, as in the editor: the curve goes on top
            view.recorded->paintRepainted();
            state.ResumeTiming();
        }
        const auto before = curve.getCurve().getBounds();
        curve.timerCallback();
        // In a window the move repaints the graph area; off the desktop JUCE skips that.
        if (curve.getCurve().getBounds() != before)
            curve.repaint();
        view.recorded->paintRepainted();
    }
}

//==============================================================================
double processCpuSeconds()
{
#if JUCE_WINDOWS
    FILETIME created, exited, kernel, user;
    GetProcessTimes (GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [] (FILETIME t)
    { return (double) (((juce::uint64) t.dwHighDateTime << 32) | t.dwLowDateTime) * 1.0e-7; };
    return seconds (kernel) + seconds (user);
#else
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (timeval t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
#endif
}

// Runs the message loop for a while and returns the process's CPU seconds spent meanwhile.
double runMessageLoop (double seconds)
{
    const double cpuBefore = processCpuSeconds();
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return processCpuSeconds() - cpuBefore;
}

// Plays the drum-like test signal through the processor at 48 kHz in real time, 10 ms a block.
class AudioPlayer
{
public:
    explicit AudioPlayer (KQ_Plugin_Template& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }
    ~AudioPlayer()
    {
        running = false;
        thread.join();
    }

private:
    static constexpr int blockSize = 480;

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 position = 0;
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            for (int i = 0; i < blockSize; ++i, ++position)
            {
                const double t = (double) position / 48000.0;
                const double sinceHit = std::fmod (t, 0.25);
                const double hit =
                    0.7 * std::exp (-sinceHit * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t);
                const double tone = 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t);
                buffer.setSample (0, i, (float) (hit + tone));
                buffer.setSample (1, i, (float) (hit + tone * 0.8));
            }
            processor.processBlock (buffer, midi);
            next += std::chrono::milliseconds (10);
            std::this_thread::sleep_until (next);
        }
    }

    KQ_Plugin_Template& processor;
    std::atomic<bool> running{true};
    std::thread thread;
};

void openEditorPlaying (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display: run the program through tools/with-display.sh");
        return;
    }
    const float scale = (float) state.range (0) * 0.01f;
    // Closed and open alternate, so that a drift of the machine's speed falls on both alike; the
    // figure is the median of the rounds' differences.
    constexpr int rounds = 4;
    constexpr double seconds = 5.0;
    constexpr double firstSeconds = 10.0;

    for (auto _ : state)
    {
        PreparedProcessor prepared (scale);
        auto& processor = prepared.processor;
        if (auto* threshold = processor.apvts.getParameter ("Threshold"))
            threshold->setValueNotifyingHost (threshold->convertTo0to1 (-24.0f));
        AudioPlayer player (processor);

        std::vector<double> closed, first, open, hidden, addedFirst, added, addedHidden;
        for (int round = 0; round < rounds; ++round)
        {
            closed.push_back (runMessageLoop (seconds) / seconds);

            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            runMessageLoop (0.5); // the opening: first paints, the open timer, pictures buffered
            // A new history fills from the right in about 8 s: the first seconds show part of it
            // still empty, the later ones the whole of it.
            first.push_back (runMessageLoop (firstSeconds) / firstSeconds);
            open.push_back (runMessageLoop (seconds) / seconds);
            addedFirst.push_back (first.back() - closed.back());
            added.push_back (open.back() - closed.back());
            state.counters["width"] = editor->getWidth();
            state.counters["height"] = editor->getHeight();

            // Closed the way some hosts close it: the window hidden, the editor kept.
            editor->setVisible (false);
            runMessageLoop (0.5); // the editor notices within a quarter of a second
            hidden.push_back (runMessageLoop (seconds) / seconds);
            addedHidden.push_back (hidden.back() - closed.back());
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            runMessageLoop (0.5); // the window's last messages
        }
        const auto median = [] (std::vector<double> v)
        {
            std::sort (v.begin(), v.end());
            return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2.0;
        };
        state.counters["closedCpuPerSecond"] = median (closed);
        state.counters["openCpuPerSecond"] = median (open);
        state.counters["editorCpuPerSecond"] = median (added);
        state.counters["editorFirstCpuPerSecond"] = median (addedFirst);
        state.counters["editorHiddenCpuPerSecond"] = median (addedHidden);
    }
}
std::unique_ptr<BrowserComponent> makePresetBar (KQ_Plugin_Template& processor)
{
    processor.currentUiScale = 1.0f;
    installFactoryPresets();
    auto bar = std::make_unique<BrowserComponent> (processor);
    bar->setBounds (0, 0, 870, 590);
    bar->setSizeMode (1, 0);
    bar->updateLayout (false);
    bar->runPaintSteps();
    return bar;
}

void browseOpensFactoryList (benchmark::State& state)
{
    PreparedProcessor prepared (1.0f);
    auto bar = makePresetBar (prepared.processor);
    auto& list = *bar->factoryBrowserA;

    for (auto _ : state)
    {
        bar->buttonClicked (bar->browseButton.get());
        state.PauseTiming();
        if (!list.isVisible() || list.getModel().getNumRows() != 70)
            state.SkipWithError ("the factory list did not open with 70 rows");
        bar->animator.cancelAllAnimations (true);
        list.setVisible (false);
        bar->runPaintSteps();
        state.ResumeTiming();
    }
}

void presetStep (benchmark::State& state)
{
    PreparedProcessor prepared (1.0f);
    auto bar = makePresetBar (prepared.processor);
    auto& next = *bar->getMainPanel().nextArea;

    for (auto _ : state)
    {
        bar->buttonClicked (&next);
        state.PauseTiming();
        bar->runPaintSteps();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (browseOpensFactoryList)->Unit (benchmark::kMillisecond);
BENCHMARK (presetStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (firstOpening)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);
BENCHMARK (laterOpening)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK (fullPaint)->ArgsProduct ({{1, 2}, {0, 1}})->ArgNames ({"scale", "window"})->Unit (benchmark::kMillisecond);
BENCHMARK (firstPaint)->Arg (100)->Arg (155)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (meterTick)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (graphTick)->ArgsProduct ({{1, 2}, {1, 0}})->ArgNames ({"scale", "moving"})->Unit (benchmark::kMicrosecond);
BENCHMARK (curveTick)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorFrame)->Arg (109)->Arg (200)->Unit (benchmark::kMicrosecond);
// The scale in percent: 109 is the default on a 3840 x 2160 display (948 x 643).
BENCHMARK (openEditorPlaying)->Arg (109)->Arg (200)->Iterations (1)->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const bool firstOpeningRun = argc == 2 && std::strcmp (argv[1], firstOpeningFlag) == 0;

    // An empty temporary folder for the platform folders: the user's settings never count.
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("lumenite-editor-bench-" + juce::Uuid().toString());
    temporary.createDirectory();
    Platform::setOverrides ({[temporary] (Platform::Folder) { return temporary; }, [] { return juce::String ("en"); }});
    // Painting the editor never starts the update check: nothing here asks the network.
    updateStartPending = false;

    if (firstOpeningRun)
    {
        firstOpeningChild();
    }
    else
    {
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    Platform::setOverrides ({});
    temporary.deleteRecursively();
    return 0;
}
