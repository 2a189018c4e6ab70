// Cost of the Analog Flavor convolution per flavour, stereo, 256-sample blocks, at 48 and 192 kHz.
// One iteration processes one second of audio; "x_realtime" is seconds of audio per second of CPU.
#include "dsp/Analog_Flavor_Convolver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int blockSize = 256;

void flavour (benchmark::State& state)
{
    const int flavourNumber = (int) state.range (0);
    const double rate = (double) state.range (1);

    Analog_Flavor_Convolver convolver;
    convolver.requestedFlavour = flavourNumber;
    convolver.loadImpulseResponses (rate, 2, 2, blockSize);
    convolver.prepareBlock();

    const int blocks = (int) (rate / blockSize);
    juce::AudioBuffer<float> second (2, blockSize * blocks);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < second.getNumSamples(); ++i)
            second.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    // Let the background loader install the response before timing.
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < 100; ++b)
    {
        block.clear();
        convolver.prepareBlock();
        convolver.process (block);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, second, ch, b * blockSize, blockSize);
            convolver.prepareBlock();
            convolver.process (block);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["x_realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
    static const char* const names[]{
        "Rich Buffer", "N-Type", "S-Type", "USA M Console", "British Green", "Cheep Console", "60s Surf", "Analog+"};
    state.SetLabel (names[flavourNumber - 1]);
}
} // namespace

BENCHMARK (flavour)
    ->ArgsProduct ({benchmark::CreateDenseRange (1, Analog_Flavor_Convolver::numFlavours, 1), {48000, 192000}})
    ->Unit (benchmark::kMillisecond);
