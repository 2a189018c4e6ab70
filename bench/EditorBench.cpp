// The editor's costs: the first opening of a process (both image banks and the editor's own
// pictures decoded from an empty image cache), and one full paint of the opened editor at
// scale 1 and 2. Headless: the paint is a component snapshot.
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/art/Image_Bank.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
struct PreparedProcessor
{
    explicit PreparedProcessor (float scale)
    {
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

void firstOpening (benchmark::State& state)
{
    PreparedProcessor prepared (1.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages(); // nothing decoded is kept from the last round
        state.ResumeTiming();
        std::unique_ptr<juce::AudioProcessorEditor> editor (prepared.processor.createEditorIfNeeded());
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        prepared.processor.editorBeingDeleted (editor.get());
        editor.reset();
        state.ResumeTiming();
    }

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
} // namespace

BENCHMARK (firstOpening)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (fullPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // An empty temporary folder for the platform folders: the user's settings never count.
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("lumenite-editor-bench-" + juce::Uuid().toString());
    temporary.createDirectory();
    Platform::setOverrides ({[temporary] (Platform::Folder) { return temporary; }, [] { return juce::String ("en"); }});

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Platform::setOverrides ({});
    temporary.deleteRecursively();
    return 0;
}
