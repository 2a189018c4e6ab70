/*
 * A per-sample saturator: a one-pole high-pass, a sine-based shaper driven past unity, a slew-rate
 * limit, then a fixed output scale. Two banks of high-pass state are used on alternate sample
 * frames. The alternation flag flips once per frame and is shared by both channels. The filter
 * coefficient is rateFactor times filterBase, so it is 0.005832 at 44.1 kHz and 0.002916 at 88.2
 * kHz.
 */
#include "ClassA_Hot_Saturator.h"

#include "SinePoly.h"

#include <cmath>

namespace
{
constexpr double filterBase = 0.005832;
constexpr double halfPi = 1.57079633;
constexpr double driveSquare = 1.6 * 1.6;
constexpr double driveSquareMinusOne = 1.6 * 1.6 - 1.0;
constexpr double slewLimit = 0.33362176;
constexpr double outputLevel = 0.54;
} // namespace

void ClassA_Hot_Saturator::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // rateFactor is 44100 / sampleRate, scaling the coefficient so the corner stays near the same
    // frequency in Hz.
    rateFactor = 1.0 / (sampleRate * (1.0 / 44100.0));
}

double ClassA_Hot_Saturator::processSample (double x, int channel, double coefficient) noexcept
{
    // The tracked low-pass is subtracted from the input, leaving its high-pass part.
    double& highpass = alternate ? highpassStateA[channel] : highpassStateB[channel];
    highpass = (1.0 - coefficient) * highpass + coefficient * x;
    x -= highpass;

    // Rises to about 1.195 near |x| = 0.746, then folds back linearly beyond |x| = 1.
    const double magnitude = std::abs (x);
    const double a = magnitude * halfPi;
    // Beyond |x| = 1 the sine is held at 1, so shaped becomes 2.56 - 1.56|x|; it equals 1 at |x| =
    // 1 and falls from there.
    const double s = a > halfPi ? 1.0 : sinePoly5 (a);
    const double shaped = driveSquare * s - driveSquareMinusOne * magnitude;
    double y = x > 0.0 ? shaped : -shaped;

    double& previous = previousOutput[channel];
    // The per-sample change is limited to slewLimit, applied before the output scale.
    if (y - previous > slewLimit)
        y = previous + slewLimit;
    else if (previous - y > slewLimit)
        y = previous - slewLimit;
    previous = y;

    return outputLevel * y;
}

void ClassA_Hot_Saturator::processMono (double* samples, int count) noexcept
{
    const double c = rateFactor * filterBase;
    for (int i = 0; i < count; ++i)
    {
        samples[i] = processSample (samples[i], 0, c);
        alternate = !alternate;
    }
}

void ClassA_Hot_Saturator::processStereo (double* left, double* right, int count) noexcept
{
    const double c = rateFactor * filterBase;
    for (int i = 0; i < count; ++i)
    {
        left[i] = processSample (left[i], 0, c);
        right[i] = processSample (right[i], 1, c);
        alternate = !alternate;
    }
}
