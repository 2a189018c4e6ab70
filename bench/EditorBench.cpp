// The editor's costs: the first opening of a process (a child process: every picture decoded,
// every static new), a later opening, one full paint of the opened editor, one tick of
// the meter panel (its timer and the painting of the three meters it repaints) and one tick of
// the graph (three history samples and the painting of the history with the curve over it), each
// at scale 1 and 2, and two clicks on the preset bar: the browse click that opens the factory
// list (initialising the four lists, checking the factory presets and rebuilding the 70 rows)
// and one preset step (a new undo transaction and one preset file read and applied). Headless:
// paints go into images.
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"
#include "gui/art/Image_Bank.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/browser/FactoryPresets.h"
#include "gui/graph/GR_Graph_Master.h"
#include "gui/graph/GainReduction_Curve.h"
#include "gui/layout/LayoutTable.h"
#include "gui/meters/Digi_LevelMeter.h"
#include "gui/meters/Gain_Reduction_Meter.h"
#include "gui/meters/Meter_Master.h"
#include "gui/panel/KnobMaster.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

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
// all new. Prints the wall and CPU milliseconds and the resident megabytes after it.
void firstOpeningChild()
{
    PreparedProcessor prepared (1.0f);
    const auto cpuBefore = processCpuMs();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    openAndPaint (prepared.processor);
    const auto wall = juce::Time::getMillisecondCounterHiRes() - wallBefore;
    const auto cpu = processCpuMs() - cpuBefore;
    std::printf ("%.3f %.3f %.1f %.1f\n", wall, cpu, statusMB ("VmRSS"), statusMB ("VmHWM"));
}

// The first opening in a process: each iteration runs this program again as a child that opens
// one editor; the time is the child's, from createEditor to the first full paint. Counters: its
// CPU time (all its threads) and its resident memory after the opening (peak in rssPeakMB).
void firstOpening (benchmark::State& state)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    double cpu = 0.0, rss = 0.0, peak = 0.0;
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
        if (child.getExitCode() != 0 || figures.size() != 4)
        {
            state.SkipWithError ("the child did not report");
            break;
        }
        state.SetIterationTime (figures[0].getDoubleValue() / 1000.0);
        cpu += figures[1].getDoubleValue();
        rss = figures[2].getDoubleValue();
        peak = figures[3].getDoubleValue();
    }
    state.counters["cpuMs"] = benchmark::Counter (cpu, benchmark::Counter::kAvgIterations);
    state.counters["rssMB"] = rss;
    state.counters["rssPeakMB"] = peak;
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

void fullPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    PreparedProcessor prepared (scale);
    std::unique_ptr<juce::AudioProcessorEditor> editor (prepared.processor.createEditorIfNeeded());
    if (auto* openTimer = dynamic_cast<juce::Timer*> (editor.get()))
        openTimer->timerCallback();
    (void) editor->createComponentSnapshot (editor->getLocalBounds()); // first paint and refresh

    for (auto _ : state)
    {
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelData());
    }
    state.counters["width"] = editor->getWidth();
    state.counters["height"] = editor->getHeight();
    prepared.processor.editorBeingDeleted (editor.get());
}
// Levels on every smoother and a reduction on the gain pair, so that every bar and line draws.
void feedMeters (KQ_Plugin_Template& processor)
{
    for (auto* smoother : processor.meterBallistics)
        smoother->process (0.25, 0.2, 4800);
    processor.meterBallistics[7]->gainLeft = 0.5;
    processor.meterBallistics[7]->gainRight = 0.6;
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
    feedMeters (processor);

    Meter_Master panel (processor);
    panel.stopTimer();
    panel.setBounds (scaled (Layout::meterPanelNormal, scale));
    panel.setRange (-30.0);
    panel.setLayoutMode (1);
    panel.layoutForMode();
    juce::Component* meters[] = {&panel.getInputMeter(), &panel.getReductionMeter(), &panel.getOutputMeter()};
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);

    for (auto _ : state)
    {
        panel.timerCallback();
        juce::Graphics g (image);
        for (auto* meter : meters)
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (meter->getBounds());
            g.setOrigin (meter->getPosition());
            meter->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void graphTick (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    PreparedProcessor prepared (scale);
    auto& processor = prepared.processor;
    processor.currentUiScale = scale;
    feedMeters (processor);

    GR_Graph_Master graph (processor);
    graph.stopTimer();
    graph.setBounds (scaled (Layout::graph, scale));
    graph.layoutViews();
    lineFactor = 1.2;
    graph.setRange (-30.0, 1.2);
    for (int i = 0; i < GainReduction_Curve::ringSize; ++i) // a full history
        graph.timerCallback();
    const auto area = graph.getHistoryBounds();

    for (auto _ : state)
    {
        graph.timerCallback();
        auto image = graph.createComponentSnapshot (area, true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
std::unique_ptr<BrowserComponent> makePresetBar (KQ_Plugin_Template& processor)
{
    processor.currentUiScale = 1.0f;
    installFactoryPresets();
    auto bar = std::make_unique<BrowserComponent> (processor);
    bar->setBounds (0, 0, 870, 590);
    bar->setSizeMode (1, 0);
    bar->updateLayout();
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
BENCHMARK (fullPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (meterTick)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (graphTick)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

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
