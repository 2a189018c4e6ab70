/*
 * Saturates samples in place with a self-regulating input gain. Each sample is scaled by the
 * stored gain, clamped to [gainFloor, gainCeiling]; the scaled value is doubled, clipped to
 * ±0.9999 and output at 0.67 of that. harmonicTerm of the scaled value is then added to the
 * clamped gain for the next sample. The stereo path shares one gain and adds both channels' terms,
 * so identical channels move it twice as fast as mono.
 */
#include "Harmonic_Saturator.h"

#include "SinePoly.h"

#include <cmath>

namespace
{
constexpr double tinyInput = 1.18e-43;
constexpr double outputLimit = 0.9999;
constexpr double outputLevel = 0.67;

// Near-zero (and NaN) input is replaced by a tiny constant, so the gain keeps a defined value.
inline double guard (double x, double replacement) noexcept { return std::abs (x) >= tinyInput ? x : replacement; }

// Gain change contributed by one gained sample: positive while |4x| <= 1, strongly negative above.
inline double harmonicTerm (double x) noexcept
{
    double h = std::abs (4.0 * x);
    if (h > 1.0)
        h = 4.0;
    const double x2 = x * x;
    return sinePoly11 (h) * (x2 * x2);
}

inline double shapeOutput (double x) noexcept
{
    double y = 2.0 * x;
    if (y > outputLimit)
        y = outputLimit;
    else if (y < -outputLimit)
        y = -outputLimit;
    return outputLevel * y;
}
} // namespace

void Harmonic_Saturator::processMono (double* samples, int count) noexcept
{
    // With the default guardValue of 17 this is about 2.0e-42. It also replaces NaN input, since
    // the comparison in guard fails for NaN.
    const double replacement = (double) guardValue * tinyInput;
    for (int i = 0; i < count; ++i)
    {
        const double x = guard (samples[i], replacement);
        double g = gainAccumulator;
        if (g < gainFloor)
            g = gainFloor;
        if (g > gainCeiling)
            g = gainCeiling;

        const double gained = x * g;
        // The stored value is left unclamped here; the clamp is applied when the next sample reads
        // it.
        gainAccumulator = harmonicTerm (gained) + g;
        samples[i] = shapeOutput (gained);
    }
}

void Harmonic_Saturator::processStereo (double* left, double* right, int count) noexcept
{
    const double replacement = (double) guardValue * tinyInput;
    for (int i = 0; i < count; ++i)
    {
        const double xL = guard (left[i], replacement);
        const double xR = guard (right[i], replacement);
        double g = gainAccumulator;
        if (g < gainFloor)
            g = gainFloor;
        if (g > gainCeiling)
            g = gainCeiling;

        const double gainedL = xL * g;
        const double gainedR = xR * g;
        gainAccumulator = (harmonicTerm (gainedL) + g) + harmonicTerm (gainedR);
        left[i] = shapeOutput (gainedL);
        right[i] = shapeOutput (gainedR);
    }
}
