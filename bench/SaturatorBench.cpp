// Cost of each preamp saturator, alone and inside the preamp stage, on stereo blocks of 512 samples
// at 48 kHz. One iteration processes one block; "per_sample" is the time per sample and channel.
#include "dsp/Preamp_Stage.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The type code is the value passed to Preamp_Stage::setType in preampStage. In saturator, -1, -4,
// -3 and -2 pick their own saturator objects, and any other code goes to the Curve_Shaper.
struct Spice
{
    const char* name;
    int32_t type;
};
// The benchmark argument indexes this array, so DenseRange (0, 5) runs all six entries.
const Spice spices[]{
    {"Harmonic", -1}, {"Analog", 12}, {"Smoggy", -4}, {"Retro Tape", -3}, {"Class A Hot", -2}, {"Class A Cool", 6}};

// Runs `process` over a fresh copy of the same loud stereo block each iteration.
void run (benchmark::State& state, const std::function<void (double*, double*, int)>& process)
{
    juce::AudioBuffer<double> source (2, blockSize), work (2, blockSize);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, (random.nextDouble() - 0.5) * 1.6);

    for (auto _ : state)
    {
        // Processing works in place, so each iteration starts again from the untouched source
        // rather than from an already saturated block.
        work.makeCopyOf (source, true);
        process (work.getWritePointer (0), work.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }
    // Each iteration handles 2 × 512 = 1024 samples, and kInvert turns the rate into time per
    // sample; for example, 10 µs per iteration gives about 9.8 ns.
    state.counters["per_sample"] = benchmark::Counter (
        2.0 * blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void saturator (benchmark::State& state)
{
    const auto& spice = spices[state.range (0)];
    Harmonic_Saturator harmonic;
    Smoggy_Saturator smoggy;
    Retro_Tape_Saturator retroTape;
    ClassA_Hot_Saturator classAHot;
    // Of the saturators here, only these two are given the sample rate.
    retroTape.prepare (sampleRate);
    classAHot.prepare (sampleRate);
    Curve_Shaper shaper;
    // Code 12 selects the analog curve and every other code selects Class A Cool; in this table
    // that other code is 6 in practice.
    shaper.curveType = spice.type == 12 ? Curve_Shaper::analogCurve : Curve_Shaper::classACoolCurve;
    const auto curve = [&shaper] (double* l, double* r, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            l[i] = shaper.shape (l[i]);
            r[i] = shaper.shape (r[i]);
        }
    };

    switch (spice.type)
    {
        case -1:
            run (state, [&] (double* l, double* r, int n) { harmonic.processStereo (l, r, n); });
            break;
        case -4:
            run (state, [&] (double* l, double* r, int n) { smoggy.processStereo (l, r, n); });
            break;
        case -3:
            run (state, [&] (double* l, double* r, int n) { retroTape.processStereo (l, r, n); });
            break;
        case -2:
            run (state, [&] (double* l, double* r, int n) { classAHot.processStereo (l, r, n); });
            break;
        default:
            run (state, curve);
            break;
    }
    state.SetLabel (spice.name);
}

void preampStage (benchmark::State& state)
{
    const auto& spice = spices[state.range (0)];
    Preamp_Stage stage;
    stage.reserve (2, blockSize);
    stage.prepare (sampleRate, 2);
    // The last argument is true only for the curve-based spices, whose codes 12 and 6 are
    // positive.
    stage.setType (spice.type, 1.0, 0.7, 0.9, spice.type > 0);
    stage.driveCurrent = stage.drive;
    // The current drive and gains are set by hand, so the timed blocks start from these values.
    stage.wetGainCurrent = stage.dryGainCurrent = 0.7;
    run (state,
         [&] (double* l, double* r, int n)
         {
             double* channels[]{l, r};
             // The buffer refers to the two channel pointers without copying, so the stage
             // processes the work block in place.
             juce::AudioBuffer<double> block (channels, 2, n);
             stage.process (block);
         });
    state.SetLabel (spice.name);
}
} // namespace

BENCHMARK (saturator)->DenseRange (0, 5);
BENCHMARK (preampStage)->DenseRange (0, 5);
