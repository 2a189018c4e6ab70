#include "Meter_Ballistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// Levels at or below this on both sides count as silence and use the silent release.
constexpr double silenceThreshold = 1.0e-5;

double finiteOrZero (double value) noexcept { return std::isfinite (value) ? value : 0.0; }
} // namespace

Meter_Ballistics::Meter_Ballistics (float readoutTime, float initialLevel, float initialGain)
    : maxSmoother (initialLevel)
    , leftSmoother (initialLevel)
    , rightSmoother (initialLevel)
    , gainSmoother (initialGain)
{
    const auto rampLength = std::max (0.0, std::floor ((double) readoutTime * readoutRate));
    for (auto* smoother : {&maxSmoother, &leftSmoother, &rightSmoother, &gainSmoother})
        smoother->reset ((int) rampLength);
}

double Meter_Ballistics::coefficient (double rate, double seconds) noexcept
{
    const double samples = rate * seconds;
    if (!(samples > 0.0) || !std::isfinite (samples))
        return 1.0;
    // 2.2 ~ ln 9: the 10 % to 90 % rise of a one-pole filter, taken in single precision.
    return 1.0 - std::exp (-(double) 2.2f / samples);
}

void Meter_Ballistics::prepare (double rate, bool smooth, double attack, double activeRelease, double silentRelease)
{
    smoothReadout.store (smooth, relaxed);
    sampleRate = rate;

    attackCoefficient = coefficient (sampleRate, attack);
    releaseCoefficientActive = coefficient (sampleRate, activeRelease);
    releaseCoefficientSilent = coefficient (sampleRate, silentRelease);

    releaseCoefficient = 0.0;
    outputLeft.store (0.0, relaxed);
    outputRight.store (0.0, relaxed);
    gainLeft.store (1.0, relaxed);
    gainRight.store (1.0, relaxed);

    const double silence = 0.0;
    const int oneSample = 1;
    process (silence, silence, oneSample);

    gainLeft.store (1.0, relaxed);
    gainRight.store (1.0, relaxed);
}

void Meter_Ballistics::process (const double& left, const double& right, const int& numSamples)
{
    levelLeft = finiteOrZero (left);
    levelRight = finiteOrZero (right);

    // A state that went bad (it cannot from finite levels) must not stick.
    envelopeLeft = finiteOrZero (envelopeLeft);
    envelopeRight = finiteOrZero (envelopeRight);

    const double magnitudeLeft = std::abs (levelLeft);
    const double magnitudeRight = std::abs (levelRight);

    releaseCoefficient = (magnitudeLeft > silenceThreshold || magnitudeRight > silenceThreshold)
                             ? releaseCoefficientActive
                             : releaseCoefficientSilent;

    const double attack = attackCoefficient;
    const double release = releaseCoefficient;
    double envLeft = envelopeLeft;
    double envRight = envelopeRight;

    // The block's level acts as a constant input for each of its samples.
    for (int i = 0; i < numSamples; ++i)
    {
        envLeft =
            envLeft > magnitudeLeft ? (1.0 - release) * envLeft : (1.0 - attack) * envLeft + attack * magnitudeLeft;
        envRight = envRight > magnitudeRight ? (1.0 - release) * envRight
                                             : (1.0 - attack) * envRight + attack * magnitudeRight;
    }

    envelopeLeft = envLeft;
    envelopeRight = envRight;

    // An empty block reports 0 until the next non-empty one; the envelopes keep their values.
    outputLeft.store (numSamples > 0 ? envLeft : 0.0, relaxed);
    outputRight.store (numSamples > 0 ? envRight : 0.0, relaxed);
}

double Meter_Ballistics::readout (Readout& smoother, double value)
{
    if (!smoothReadout.load (relaxed))
        return value;

    // Keep the ramp within single precision: an infinite target would leave it NaN for a ramp.
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    smoother.setTargetValue ((float) std::clamp (finiteOrZero (value), -largest, largest));
    return (double) smoother.getNextValue();
}

double Meter_Ballistics::getLeftLevel() { return readout (leftSmoother, outputLeft.load (relaxed)); }

double Meter_Ballistics::getRightLevel() { return readout (rightSmoother, outputRight.load (relaxed)); }

double Meter_Ballistics::getMaxLevel()
{
    return readout (maxSmoother, std::max (outputLeft.load (relaxed), outputRight.load (relaxed)));
}

double Meter_Ballistics::getMinGain()
{
    return readout (gainSmoother, std::min (gainLeft.load (relaxed), gainRight.load (relaxed)));
}
