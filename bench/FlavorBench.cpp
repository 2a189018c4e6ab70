// Cost of the Analog Flavor convolution per flavour, stereo, 256-sample blocks, at 48 and 192 kHz, and of
// the real FFT pair it runs per channel and block.
// One iteration processes one second of audio; "x_realtime" is seconds of audio per second of CPU.
#include "dsp/Analog_Flavor_Convolver.h"
#include "dsp/Real_FFT.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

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

// One forward real transform (full spectrum, as the convolution asks for it) and one inverse, the
// pair the convolution runs per channel and block. Arguments: the order (10: 1024 points), and 1
// where the AVX passes may run, 0 for the SSE2 passes.
void realFFTPair (benchmark::State& state)
{
    const int order = (int) state.range (0);
    Real_FFT::allowWideVectors (state.range (1) != 0);
    const int n = 1 << order;
    Real_FFT fft (order);
    std::vector<float> data ((size_t) (2 * n));
    juce::Random random (1);
    for (int i = 0; i < n; ++i)
        data[(size_t) i] = random.nextFloat() * 0.5f - 0.25f;

    for (auto _ : state)
    {
        fft.forwardReal (data.data(), false);
        fft.inverseReal (data.data());
        benchmark::DoNotOptimize (data.data());
    }
    Real_FFT::allowWideVectors (true);
}
} // namespace

BENCHMARK (realFFTPair)->ArgsProduct ({{9, 10, 11}, {1, 0}})->Unit (benchmark::kNanosecond);
BENCHMARK (flavour)
    ->ArgsProduct ({benchmark::CreateDenseRange (1, Analog_Flavor_Convolver::numFlavours, 1), {48000, 192000}})
    ->Unit (benchmark::kMillisecond);
