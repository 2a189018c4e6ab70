#include "Latency_Delay.h"

void Latency_Delay::configure (double extraSamples, double seconds, int sampleRate, int, int)
{
    delaySamples = (int) extraSamples + (int) (seconds * sampleRate);
}

void Latency_Delay::reserve (int, int, int) {}

void Latency_Delay::push (const juce::AudioBuffer<double>&) {}

void Latency_Delay::process (juce::AudioBuffer<double>&) {}
