// The whole processor: building one (what a host pays per instance it creates), preparing it, and
// its cost per second of stereo 48 kHz audio at a few common settings, in 256-sample float blocks.
#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

void setParameter (KQ_Plugin_Template& processor, const char* id, float value)
{
    auto* param = processor.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void processorConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<KQ_Plugin_Template>();
        benchmark::DoNotOptimize (processor.get());
    }
}

// Preparing again at the same rate, or each time at another of three rates (as validators and
// hosts that switch rates do: the flavour responses and noise recordings are then loaded anew).
void processorPreparation (benchmark::State& state)
{
    const bool switchRates = state.range (0) != 0;
    const double rates[]{44100.0, 48000.0, 96000.0};
    KQ_Plugin_Template processor;
    size_t next = 0;
    for (auto _ : state)
    {
        processor.prepareToPlay (switchRates ? rates[next++ % 3] : sampleRate, blockSize);
        processor.releaseResources();
    }
    state.SetLabel (switchRates ? "switching rates" : "same rate");
}

// One iteration processes one second of audio.
void processorPerSecond (benchmark::State& state)
{
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, float>>>> settings{
        {"defaults", {}},
        {"oversampling", {{"OverSampling", 1.0f}}},
        {"lookahead 5 ms", {{"LookAhead Time", 5.0f}}},
        // Every costly stage at once: Retro Tape at 50 %, British Green, oversampling, lookahead.
        {"full chain",
         {{"Threshold", -30.0f},
          {"OverSampling", 1.0f},
          {"Analog Flavor", 5.0f},
          {"Preamp Spice", 3.0f},
          {"Preamp Mix", 50.0f},
          {"LookAhead Time", 5.0f}}},
    };
    const auto& setting = settings[(size_t) state.range (0)];

    KQ_Plugin_Template processor;
    for (const auto& [id, value] : setting.second)
        setParameter (processor, id, value);
    processor.prepareToPlay (sampleRate, blockSize);

    const int blocks = (int) (sampleRate / blockSize);
    juce::AudioBuffer<float> second (2, blockSize * blocks);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < second.getNumSamples(); ++i)
            second.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, second, ch, b * blockSize, blockSize);
            processor.processBlock (block, midi);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetLabel (setting.first);
}
} // namespace

BENCHMARK (processorConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (processorPreparation)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK (processorPerSecond)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
