/*
 * Runs the 60s FET detector. Each guarded sample passes through the channel's RMS stage, and its
 * magnitude drives a one-pole envelope held within 0..1. The envelope level in dB then goes
 * through a soft-knee gain computer and comes out as a linear gain, by exp or by the gain table.
 * FET_Detector::prepare stores the rate in each channel, and setParameters derives its
 * coefficients from that stored rate, so prepare must run first.
 */
#include "FET_Detector.h"

#include "Decibel_Math.h"
#include "Detector_Guard.h"
#include "Gain_Table.h"

#include <cmath>
#include <initializer_list>

namespace
{
// exp(-k / n) leaves a share exp(-k) ~ 0.647 of a step after n samples.
constexpr double fetTimeConstant = 0.4353339357479107;
constexpr double smallestNormalFloat = 1.175494351e-38;
} // namespace

FET_Channel::FET_Channel() = default;

double FET_Channel::updateEnvelope (double m)
{
    advanceEnvelope (m);
    return envelope > 0.0 ? Decibel_Math::toDecibels (envelope) : -96.0;
}

void FET_Channel::advanceEnvelope (double m)
{
    // A rising magnitude uses the attack coefficient and a falling one the release coefficient;
    // each sample closes a share 1 - coef of the gap, so coef 0.8, envelope 0 and m 1 give 0.2.
    if (m > envelope)
        envelope = (envelope - m) * attackCoef + m;
    else
        envelope = (envelope - m) * releaseCoef + m;

    if (std::abs (envelope) < smallestNormalFloat)
        envelope = 0.0;

    // Written so that NaN lands on 0.
    if (envelope > 1.0)
        envelope = 1.0;
    if (!(envelope > 0.0))
        envelope = 0.0;
}

double FET_Channel::gainFromLevel (double levelDb) const
{
    const double effectiveRatio = ratio > 1.0 ? ratio : 1.0;
    double slope = 1.0 - 1.0 / effectiveRatio;

    // Worked case: threshold -20 gives thresholdDb -16; knee 25 gives width 3, kneeLow -17.5 and
    // kneeHigh -14.5; ratio 4 gives slope 0.75, so a level of -10 dB yields (-17.5 + 10) × 0.75 =
    // -5.625 dB.
    const double kneeWidth = kneeParameter * 0.12;
    const double kneeLow = thresholdDb - kneeWidth * 0.5;
    const double kneeHigh = thresholdDb + kneeWidth * 0.5;
    const double kneeEnd = kneeHigh < 0.0 ? kneeHigh : 0.0;

    // Inside the knee the slope rises linearly from 0 at kneeLow to full at kneeEnd, which is
    // capped at 0 dB; level -16 in the case above gives slope 0.375 and -0.5625 dB.
    if (kneeWidth > 0.0 && kneeLow < levelDb && levelDb < kneeHigh)
        slope = slope * (levelDb - kneeLow) / (kneeEnd - kneeLow);

    const double gainDb = (kneeLow - levelDb) * slope;
    return gainDb < 0.0 ? gainDb : 0.0;
}

double FET_Channel::gainFromMagnitude (double m)
{
    advanceEnvelope (m);

    // Up to the knee's lower edge the gain change is 0 dB whatever the level in dB.
    const double kneeLow = thresholdDb - kneeParameter * 0.12 * 0.5;
    double gainDb = 0.0;
    // The logarithm runs only when the envelope is zero or not certainly below the knee's lower
    // edge.
    if (!(envelope > 0.0 && envelope < kneeEdge.below (kneeLow)))
        gainDb = gainFromLevel (envelope > 0.0 ? Decibel_Math::toDecibels (envelope) : -96.0);

    if (useGainTable)
        return Gain_Table::lookup (gainDb);
    return Decibel_Math::toGain (gainDb);
}

double FET_Channel::processMono (const double& x)
{
    return gainFromMagnitude (std::abs (rms.process (guardDetectorInput (x))));
}

double FET_Channel::processLinked (const double& l, const double& r)
{
    // Both samples pass through this channel's single RMS stage, left then right, before their
    // magnitudes are averaged.
    const double a = std::abs (rms.process (guardDetectorInput (l)));
    const double b = std::abs (rms.process (guardDetectorInput (r)));
    return gainFromMagnitude ((a + b) * 0.5);
}

void FET_Detector::prepare (double sampleRate)
{
    for (auto* channel : {left.get(), right.get()})
    {
        channel->sampleRate = sampleRate;
        channel->attackMs = 1.0;
        channel->releaseMs = 1.0;
        channel->attackCoef = std::exp (-fetTimeConstant / (sampleRate * 0.001));
        channel->releaseCoef = channel->attackCoef;
        channel->rms = {};
    }
}

void FET_Detector::setParameters (const Detector_Settings& settings)
{
    const auto s = settings.inSinglePrecision();

    thresholdDb = s.threshold + 4.0;
    // Times are floored at 0.0001 ms so that the coefficient divisions stay finite.
    attackTimeMs = s.attack < 0.0001 ? 0.0001 : s.attack;
    releaseTimeMs = s.release < 0.0001 ? 0.0001 : s.release;

    for (auto* channel : {left.get(), right.get()})
    {
        channel->thresholdDb = thresholdDb;
        channel->ratio = s.ratio;

        // Attack is scaled by 0.004 and release becomes 2 × release + 48 ms; at 48 kHz, 10 ms and
        // 30 ms give 0.04 ms (coefficient about 0.797) and 108 ms.
        channel->attackMs = attackTimeMs * 0.004;
        channel->attackCoef = std::exp (-fetTimeConstant / (channel->attackMs * channel->sampleRate * 0.001));
        channel->releaseMs = releaseTimeMs * 2.0 + 48.0;
        channel->releaseCoef = std::exp (-fetTimeConstant / (channel->releaseMs * channel->sampleRate * 0.001));

        channel->kneeParameter = s.knee;

        channel->rms.setWindow (s.peakRms, channel->sampleRate);
    }
}

void FET_Detector::setUseGainTable (bool use)
{
    left->useGainTable = use;
    right->useGainTable = use;
}
