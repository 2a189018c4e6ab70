#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Convolves the output with the impulse response of the chosen "Analog Flavor".
class Analog_Flavor_Convolver
{
public:
    // Upper bound of any flavour's latency in samples, at any supported rate.
    static constexpr int maxLatencySamples = 8192;

    void loadImpulseResponses (double sampleRate, int inputChannels, int outputChannels, int maximumBlockSize);
    bool prepareBlock();
    void process (juce::AudioBuffer<float>& block);

    std::atomic<int> requestedFlavour{0};
    std::atomic<int> currentFlavour{0};
    std::atomic<bool> reloadPending{false};
    std::atomic<int> irLatency{0};
};
