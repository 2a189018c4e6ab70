// Measures the processor's cost per block at common settings.
// Usage: LumeniteBench [seconds-of-audio]
#include "core/PluginProcessor.h"

#include <chrono>
#include <cstdio>

namespace
{
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values; // parameter ID, value in its own units
};

double realTimeFactor (KQ_Plugin_Template& p, double sampleRate, int blockSize, double seconds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    const int blocks = (int) (seconds * sampleRate / blockSize);

    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
        p.processBlock (buffer, midi);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return seconds / elapsed.count();
}
} // namespace

void runSaturatorBench (double seconds);
void benchmarkFlavours (double seconds);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const double sampleRate = 48000.0;
    const int blockSize = 256;

    const std::vector<Setting> settings{
        {"default", {}},
        {"oversampling", {{"OverSampling", 1.0f}}},
        {"lookahead 5 ms", {{"LookAhead Time", 5.0f}}},
    };

    std::printf ("%-20s %12s\n", "setting", "x realtime");
    for (const auto& setting : settings)
    {
        KQ_Plugin_Template p;
        for (const auto& [id, value] : setting.values)
            if (auto* param = p.apvts.getParameter (id))
                param->setValueNotifyingHost (param->convertTo0to1 (value));
        p.prepareToPlay (sampleRate, blockSize);
        std::printf ("%-20s %12.1f\n", setting.name, realTimeFactor (p, sampleRate, blockSize, seconds));
    }
    runSaturatorBench (seconds);
    benchmarkFlavours (seconds);
    return 0;
}
