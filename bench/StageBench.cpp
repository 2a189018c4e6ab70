// Cost of single stages of the signal path: the compressor engine in each Comp Mode, and the
// oversamplers' way up and down. Stereo 512-sample blocks at 48 kHz over one second of a bursty
// programme (noise bursts from -40 to -6 dBFS), so the detectors spend time both above and below
// a -30 dB threshold. One iteration processes one second; "x_realtime" is seconds of audio per
// CPU second.
#include "dsp/Compressor_Core.h"
#include "dsp/Half_Band_Oversampler.h"

#include <benchmark/benchmark.h>

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocks = (int) (sampleRate / blockSize);

juce::AudioBuffer<double> bursts (int numSamples)
{
    juce::AudioBuffer<double> second (2, numSamples);
    juce::Random random (3);
    for (int i = 0; i < numSamples; ++i)
    {
        // A burst every 125 ms, decaying from -6 dBFS into a -40 dBFS bed.
        const double t = (double) (i % 6000) / sampleRate;
        const double level = 0.01 + 0.49 * std::exp (-t * 40.0);
        for (int ch = 0; ch < 2; ++ch)
            second.setSample (ch, i, level * (random.nextDouble() * 2.0 - 1.0));
    }
    return second;
}

void compMode (benchmark::State& state)
{
    const auto mode = (Compressor_Core::Comp_Mode) state.range (0);
    const bool oversampled = state.range (1) != 0;
    const double rate = oversampled ? 2.0 * sampleRate : sampleRate;
    const int length = oversampled ? 2 * blockSize : blockSize;

    Compressor_Core engine;
    engine.mainDetectors.modern->configureDetection (1.0, 60.0);
    Compressor_Core::Settings settings;
    settings.threshold = -30.0f;
    settings.compMode = mode;
    engine.prepare (rate, 2);
    engine.setParameters (settings);
    engine.startRampsAtTargets();

    const auto second = bursts (length * blocks);
    juce::AudioBuffer<double> block (2, length), key (2, length);
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                block.copyFrom (ch, 0, second, ch, b * length, length);
                key.copyFrom (ch, 0, second, ch, b * length, length);
            }
            engine.process (block, key);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["x_realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
    static const char* const names[]{"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"};
    state.SetLabel (std::string (names[state.range (0)]) + (oversampled ? ", doubled rate" : ""));
}

// An oversampler as the block routine uses it: two channels up, then down again. JUCE's own
// (argument 0) and the block routine's, which gives the same results (argument 1).
template <typename Oversampler>
void runOversampler (benchmark::State& state, Oversampler& oversampler)
{
    oversampler.initProcessing ((size_t) blockSize);

    const auto second = bursts (blockSize * blocks);
    juce::AudioBuffer<double> block (2, blockSize);
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, second, ch, b * blockSize, blockSize);
            juce::dsp::AudioBlock<double> audio (block);
            oversampler.processSamplesUp (audio);
            oversampler.processSamplesDown (audio);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["x_realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void oversampling (benchmark::State& state)
{
    if (state.range (0) == 0)
    {
        using OS = juce::dsp::Oversampling<double>;
        OS oversampler (2, 1, OS::filterHalfBandPolyphaseIIR, false, true);
        runOversampler (state, oversampler);
        state.SetLabel ("juce::dsp::Oversampling");
    }
    else
    {
        Half_Band_Oversampler oversampler (true);
        runOversampler (state, oversampler);
        state.SetLabel ("Half_Band_Oversampler");
    }
}
} // namespace

BENCHMARK (compMode)->ArgsProduct ({benchmark::CreateDenseRange (0, 5, 1), {0, 1}})->Unit (benchmark::kMillisecond);
BENCHMARK (oversampling)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
