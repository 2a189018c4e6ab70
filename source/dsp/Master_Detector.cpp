/*
 * Computes one linear gain per detector sample. The input passes through guardDetectorInput and
 * the RMS stage, and its magnitude through a peak follower. A soft-knee curve in dB then gives a
 * target gain change, which a one-pole smoother with separate attack and release coefficients
 * follows while staying at or below 0 dB. The result is made linear and shaped by g + g(1 - g).
 * setParameters derives its coefficients and the RMS window from each channel's stored sampleRate,
 * the rate prepare last set.
 */
#include "Master_Detector.h"

#include "Decibel_Math.h"
#include "Detector_Guard.h"
#include "Gain_Table.h"

#include <cmath>
#include <initializer_list>

namespace
{
double smoothingCoefficient (double timeSeconds, double sampleRate)
{
    // A time of zero or less gives 1, which reaches the target in one sample. 0.1 s at 48000 Hz
    // gives 1 - exp(-1/4800), about 0.000208.
    return timeSeconds > 0.0 ? 1.0 - std::exp (-1.0 / (timeSeconds * sampleRate)) : 1.0;
}

// Equals 2g - g², lifting gains towards unity: 1 stays 1 and 0.5 becomes 0.75.
double shapeGain (double g) { return g + g * (1.0 - g); }
} // namespace

Master_Channel::Master_Channel()
{
    attackCoef = smoothingCoefficient (attackTime, sampleRate);
    releaseCoef = smoothingCoefficient (releaseTime, sampleRate);
    detectorReleaseCoef = smoothingCoefficient (detectorReleaseTime, sampleRate);
}

void Master_Channel::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    gainState = 0.0;
    envelope = 0.0;
    rms.meanSquare = 0.0;
    attackCoef = smoothingCoefficient (attackTime, sampleRate);
    releaseCoef = smoothingCoefficient (releaseTime, sampleRate);
    detectorAttackCoef = 1.0;
    detectorReleaseCoef = smoothingCoefficient (detectorReleaseTime, sampleRate);
    rms.off();
}

double Master_Channel::follow (double a)
{
    // With detectorAttackCoef at 1, as prepare sets it, a rise is taken in full at once; falls
    // decay at detectorReleaseCoef.
    if (a > envelope)
        envelope = envelope + (a - envelope) * detectorAttackCoef;
    else
        envelope = envelope + (a - envelope) * detectorReleaseCoef;
    return envelope;
}

double Master_Channel::levelDb (double value) { return value > 0.00001 ? Decibel_Math::toDecibels (value) : -100.0; }

double Master_Channel::gainStateFor (double value)
{
    // Below the knee's lower edge the target is 0 dB whatever the level in dB.
    if (value > 0.00001 && kneeWidth >= 0.0 && value < kneeEdge.below (threshold - kneeWidth * 0.5))
        return followTarget (0.0);
    return updateGainState (levelDb (value));
}

double Master_Channel::updateGainState (double level)
{
    // Above the knee (overshoot at least half the width) the slope is 1/ratio. Threshold -20,
    // ratio 4 and level -8 give -17, a target of -9 dB. Below the knee the output equals the level
    // and the target is 0.
    const double overshoot = level - threshold;
    double out = level;
    if (2.0 * overshoot >= kneeWidth)
        out = threshold + overshoot * inverseRatio;
    else if (kneeWidth >= 2.0 * std::abs (overshoot))
    {
        const double intoKnee = overshoot + kneeWidth * 0.5;
        // Width 4, ratio 4, level at threshold: intoKnee is 2, and the change is -0.75 * 4 * 0.125
        // = -0.375 dB.
        out = level + (inverseRatio - 1.0) * intoKnee * intoKnee * kneeScale;
    }
    return followTarget (out - level);
}

double Master_Channel::followTarget (double target)
{
    // A state above the target means more reduction is wanted, so the attack coefficient applies.
    if (gainState > target)
        gainState = gainState + (target - gainState) * attackCoef;
    else
        gainState = gainState + (target - gainState) * releaseCoef;

    // Written so that NaN lands on 0 (no reduction).
    if (!(gainState <= 0.0))
        gainState = 0.0;
    return gainState;
}

double Master_Channel::processMono (const double& x)
{
    const double envelopeValue = follow (std::abs (rms.process (guardDetectorInput (x))));
    const double g = Decibel_Math::toGain (gainStateFor (envelopeValue));
    return shapeGain (g);
}

double Master_Channel::processLinked (const double& l, const double& r)
{
    // Both channels pass through the same RMS stage and follower in turn, so the right value
    // starts from the state the left sample just left.
    const double envelopeLeft = follow (std::abs (rms.process (guardDetectorInput (l))));
    const double envelopeRight = follow (std::abs (rms.process (guardDetectorInput (r))));
    const double state = gainStateFor ((envelopeLeft + envelopeRight) / 2.0);
    const double g = useGainTable ? Gain_Table::lookup (state) : Decibel_Math::toGain (state);
    return shapeGain (g);
}

void Master_Detector::prepare (double sampleRate) { prepareChannels (sampleRate); }

void Master_Detector::setParameters (const Detector_Settings& settings)
{
    const double &threshold = settings.threshold, &ratio = settings.ratio, &attack = settings.attack,
                 &release = settings.release, &knee = settings.knee, &peakRms = settings.peakRms;
    for (auto* channel : {left.get(), right.get()})
    {
        channel->threshold = threshold + 1.0;
        channel->ratio = ratio;
        channel->inverseRatio = 1.0 / ratio;

        // Times arrive in milliseconds, are floored at 0.0001 ms and are stored in seconds: 10 ms
        // becomes 0.01 s.
        channel->attackTime = (attack < 0.0001 ? 0.0001 : attack) / 1000.0;
        channel->attackCoef = smoothingCoefficient (channel->attackTime, channel->sampleRate);
        channel->releaseTime = (release < 0.0001 ? 0.0001 : release) / 1000.0;
        channel->releaseCoef = smoothingCoefficient (channel->releaseTime, channel->sampleRate);

        channel->kneeWidth = 0.4 * knee;
        // Both tests fail for exactly zero and for NaN; the tiny width keeps kneeScale finite.
        if (!(channel->kneeWidth > 0.0) && !(channel->kneeWidth < 0.0))
            channel->kneeWidth = 0.000001;
        channel->kneeScale = 1.0 / (2.0 * channel->kneeWidth);

        channel->rms.setWindow (peakRms, channel->sampleRate);
    }
}

void Master_Detector::configureGroove (double thresholdDb)
{
    auto& channel = *left;
    channel.threshold = thresholdDb - 25.0;
    channel.ratio = 10.0;
    channel.inverseRatio = 0.1;
    channel.attackTime = 0.0;
    channel.attackCoef = 1.0;
    channel.releaseTime = 0.05;
    channel.releaseCoef = smoothingCoefficient (0.05, channel.sampleRate);
    channel.kneeWidth = 0.000001;
    // Kept equal to 1 / (2 * kneeWidth), as setParameters computes it.
    channel.kneeScale = 1.0 / 0.000002;
    channel.rms.off();
}

void Master_Detector::setGrooveThreshold (double thresholdDb) { left->threshold = thresholdDb - 25.0; }

void Master_Detector::setUseGainTable (bool use)
{
    left->useGainTable = use;
    right->useGainTable = use;
}
