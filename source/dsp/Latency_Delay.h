#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Delays every channel of a block by a whole number of samples (lookahead, bypass alignment).
class Latency_Delay
{
public:
    void reserve (int maxDelaySamples, int maxBlockSize, int maxChannels);
    void configure (double extraSamples, double seconds, int sampleRate, int blockSize, int channels);
    void process (juce::AudioBuffer<double>& buffer);
    void push (const juce::AudioBuffer<double>& input);

    int getDelaySamples() const noexcept { return delaySamples; }

private:
    int delaySamples = 0;
};
