#pragma once

#include <algorithm>
#include <cmath>

// Small helpers shared by the detector model tests.
namespace detector_test
{
constexpr double sampleRate = 48000.0;

inline double decibelsToGain (double db) { return std::pow (10.0, db / 20.0); }
inline double gainToDecibels (double gain) { return 20.0 * std::log10 (gain); }

// The detectors' block forms take their logarithms and exponentials four at a time, which round
// differently from std::log and std::exp in the last place. Their gains and states agree with the
// per-sample step's to this relative tolerance (the recursions carry the differences along
// without growing them).
constexpr double blockFormTolerance = 1e-12;

inline bool agreesWithBlockForm (double blockForm, double step)
{
    if (std::isnan (blockForm) || std::isnan (step))
        return std::isnan (blockForm) && std::isnan (step);
    return std::abs (blockForm - step) <= blockFormTolerance * std::max (1.0, std::abs (step));
}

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
