// Cost per sample of each preamp saturator, alone and inside the preamp stage.
#include "dsp/Preamp_Stage.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

void runSaturatorBench (double seconds);

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void fillBlock (juce::AudioBuffer<double>& b, juce::Random& random)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (ch, i, (random.nextDouble() - 0.5) * 1.6);
}

// Runs the stereo operation over `seconds` of audio in rounds of 20 blocks and returns the fastest round's
// nanoseconds per sample and channel (the minimum filters out other load on the machine).
double nanosecondsPerSample (const std::function<void (double*, double*, int)>& process, double seconds)
{
    constexpr int blocksPerRound = 20;
    juce::AudioBuffer<double> source (2, blockSize), work (2, blockSize);
    juce::Random random (7);
    fillBlock (source, random);
    const int rounds = juce::jmax (1, (int) (seconds * sampleRate / (blockSize * blocksPerRound)));

    double checksum = 0.0;
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round)
    {
        std::chrono::duration<double> elapsed{0.0};
        for (int b = 0; b < blocksPerRound; ++b)
        {
            work.makeCopyOf (source, true);
            const auto start = std::chrono::steady_clock::now();
            process (work.getWritePointer (0), work.getWritePointer (1), blockSize);
            elapsed += std::chrono::steady_clock::now() - start;
            checksum += work.getSample (0, b);
        }
        best = std::min (best, elapsed.count());
    }
    if (std::isnan (checksum))
        std::printf ("(nan)\n");
    return best * 1e9 / (blocksPerRound * blockSize * 2.0);
}
} // namespace

void runSaturatorBench (double seconds)
{
    Harmonic_Saturator harmonic;
    Smoggy_Saturator smoggy;
    Retro_Tape_Saturator retroTape;
    ClassA_Hot_Saturator classAHot;
    retroTape.prepare (sampleRate);
    classAHot.prepare (sampleRate);
    Curve_Shaper analog, classACool;
    analog.curveType = Curve_Shaper::analogCurve;
    classACool.curveType = Curve_Shaper::classACoolCurve;

    const auto curve = [] (const Curve_Shaper& shaper)
    {
        return [&shaper] (double* l, double* r, int n)
        {
            for (int i = 0; i < n; ++i)
            {
                l[i] = shaper.shape (l[i]);
                r[i] = shaper.shape (r[i]);
            }
        };
    };

    struct Row
    {
        const char* name;
        int32_t type;
        std::function<void (double*, double*, int)> saturate;
    };
    const Row rows[] = {
        {"Harmonic", -1, [&] (double* l, double* r, int n) { harmonic.processStereo (l, r, n); }},
        {"Analog", 12, curve (analog)},
        {"Smoggy", -4, [&] (double* l, double* r, int n) { smoggy.processStereo (l, r, n); }},
        {"Retro Tape", -3, [&] (double* l, double* r, int n) { retroTape.processStereo (l, r, n); }},
        {"Class A Hot", -2, [&] (double* l, double* r, int n) { classAHot.processStereo (l, r, n); }},
        {"Class A Cool", 6, curve (classACool)},
    };

    std::printf ("\n%-14s %16s %16s\n", "preamp spice", "saturator ns", "stage ns");
    for (const auto& row : rows)
    {
        Preamp_Stage stage;
        stage.reserve (2, blockSize);
        stage.prepare (sampleRate, 2);
        stage.setType (row.type, 1.0, 0.7, 0.9, row.type > 0);
        stage.driveCurrent = stage.drive;
        stage.wetGainCurrent = stage.dryGainCurrent = 0.7;
        const double stageCost = nanosecondsPerSample (
            [&] (double* l, double* r, int n)
            {
                double* channels[] = {l, r};
                juce::AudioBuffer<double> block (channels, 2, n);
                stage.process (block);
            },
            seconds);
        std::printf ("%-14s %16.2f %16.2f\n", row.name, nanosecondsPerSample (row.saturate, seconds), stageCost);
    }
    std::printf ("(nanoseconds per sample and channel, stereo blocks of %d at %.0f Hz)\n", blockSize, sampleRate);
}
