#pragma once

#include <cmath>

// Small helpers shared by the detector model tests.
namespace detector_test
{
constexpr double sampleRate = 48000.0;

inline double decibelsToGain (double db) { return std::pow (10.0, db / 20.0); }
inline double gainToDecibels (double gain) { return 20.0 * std::log10 (gain); }

inline int samplesForMs (double ms, double rate = sampleRate)
{
    return static_cast<int> (std::lround (ms * 0.001 * rate));
}

// Feeds a constant sample n times and returns the last gain.
template <class Channel>
double feedMono (Channel& channel, double x, int n)
{
    double gain = 1.0;
    for (int i = 0; i < n; ++i)
        gain = channel.processMono (x);
    return gain;
}

template <class Channel>
double feedLinked (Channel& channel, double l, double r, int n)
{
    double gain = 1.0;
    for (int i = 0; i < n; ++i)
        gain = channel.processLinked (l, r);
    return gain;
}
} // namespace detector_test
