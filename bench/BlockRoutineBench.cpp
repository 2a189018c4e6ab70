// Cost of the block routine per second of stereo 48 kHz audio, with oversampling off and on,
// for single- and double-precision hosts: through the processor, and of the signal path alone.
// One iteration processes one second of audio, so the time per iteration is the CPU time a
// second of audio costs (10 ms = one percent of a core).
#include "core/PluginProcessor.h"
#include "dsp/SignalPath.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int blocksPerSecond = (int) (sampleRate / blockSize);

template <typename Sample>
void blockRoutine (benchmark::State& state)
{
    const bool oversampling = state.range (0) != 0;
    const bool busy = state.range (1) != 0;

    KQ_Plugin_Template processor;
    auto set = [&] (const char* id, float value)
    {
        auto* param = processor.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    };
    set ("OverSampling", oversampling ? 1.0f : 0.0f);
    set ("Threshold", -20.0f);
    if (busy)
    {
        // Every stage working: preamp, glue, punch, groove, imager, lookahead, flavour, noise.
        set ("Preamp Mix", 50.0f);
        set ("Glue MIX", 50.0f);
        set ("Punch", 30.0f);
        set ("Groove", 30.0f);
        set ("Imager", 30.0f);
        set ("LookAhead Time", 5.0f);
        set ("Analog Flavor", 1.0f);
        set ("Noise", 20.0f);
        set ("Master Mix", 80.0f);
    }
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<Sample> second (2, blockSize * blocksPerSecond);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < second.getNumSamples(); ++i)
            second.setSample (ch, i, (Sample) (random.nextFloat() * 0.5f - 0.25f));

    juce::AudioBuffer<Sample> block (2, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, second, ch, b * blockSize, blockSize);
            processor.processBlock (block, midi);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetLabel (std::string (oversampling ? "OS on" : "OS off") + (busy ? ", all stages" : ", defaults"));
}

// The same settings and audio through a SignalPath with no processor around it.
template <typename Sample>
void signalPath (benchmark::State& state)
{
    const bool oversampling = state.range (0) != 0;
    const bool busy = state.range (1) != 0;

    SignalPath::Settings settings;
    settings.overSampling = oversampling;
    settings.compressor.threshold = -20.0f;
    if (busy)
    {
        settings.preampMix = 0.5;
        settings.compressor.glueMix = 50.0f;
        settings.compressor.punch = 30.0f;
        settings.compressor.groove = 30.0f;
        settings.compressor.imager = 30.0f;
        settings.lookaheadSeconds = 0.005;
        settings.analogFlavor = 1;
        settings.noise = 20.0;
        settings.masterMix = 0.8;
    }

    Bus_Layout buses;
    buses.mainChannels = 2;
    buses.totalInputChannels = 2; // the side-chain bus is off
    buses.totalOutputChannels = 2;
    buses.sidechainFirstChannel = 2;

    SignalPath path;
    path.requestFlavour (settings.analogFlavor);
    path.prepare (sampleRate, blockSize, buses, settings);

    juce::AudioBuffer<Sample> second (2, blockSize * blocksPerSecond);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < second.getNumSamples(); ++i)
            second.setSample (ch, i, (Sample) (random.nextFloat() * 0.5f - 0.25f));

    juce::AudioBuffer<Sample> block (2, blockSize);
    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, second, ch, b * blockSize, blockSize);
            path.apply (settings, 0);
            path.process (block);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetLabel (std::string (oversampling ? "OS on" : "OS off") + (busy ? ", all stages" : ", defaults"));
}
} // namespace

BENCHMARK_TEMPLATE (blockRoutine, float)->ArgsProduct ({{0, 1}, {0, 1}})->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (blockRoutine, double)->ArgsProduct ({{0, 1}, {0, 1}})->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (signalPath, float)->ArgsProduct ({{0, 1}, {0, 1}})->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (signalPath, double)->ArgsProduct ({{0, 1}, {0, 1}})->Unit (benchmark::kMillisecond);
