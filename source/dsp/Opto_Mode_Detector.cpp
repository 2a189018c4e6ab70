/*
 * Turns detector samples into linear gains for the OPTO compressor. Each channel guards the input,
 * passes it through its RMS stage, takes the mean of the stage outputs and converts it to dB. The
 * soft-knee curve then gives a target reduction, which one-pole attack or release smoothing
 * follows; the result becomes a gain through Gain_Table or an exponential. The block methods run
 * the logarithms and exponentials outside the recursion. Opto_Mode_Detector derives threshold,
 * poles, knee and RMS window from the settings and writes them into both channels, using each
 * channel's stored sample rate.
 */
#include "Opto_Mode_Detector.h"

#include "Decibel_Math.h"
#include "Detector_Guard.h"
#include "Gain_Table.h"
#include "Vector_Math.h"

#include <cmath>
#include <initializer_list>
#include <limits>

Opto_Mode_Channel::Opto_Mode_Channel() = default;

void Opto_Mode_Channel::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reduction = 0.0;
    rms = {};
}

double Opto_Mode_Channel::targetFor (double level) const
{
    const double overshoot = level - threshold;
    double out = level;
    // Above the knee the output follows the ratio. Example: threshold -15, ratio 4, knee 12: a
    // level of -3 is 12 dB over, so out = -15 + 3 = -12 and the target is 9 dB.
    if (2.0 * overshoot >= kneeWidth)
        out = threshold + overshoot * inverseRatio;
    else if (kneeWidth >= 2.0 * std::abs (overshoot))
    {
        // Inside the knee the correction grows quadratically: at the threshold, intoKnee = 6 gives
        // out = -15 - 0.75 x 36 / 24, a target of 1.125 dB.
        const double intoKnee = overshoot + kneeWidth / 2.0;
        out = level + (inverseRatio - 1.0) * intoKnee * intoKnee * kneeScale;
    }

    const double target = level - out;
    // A level of -infinity makes the target -inf minus -inf, which is NaN and reads as 0. Below
    // the knee out = level, so the target is 0 there too.
    return std::isnan (target) ? 0.0 : target;
}

double Opto_Mode_Channel::detectorStep (double a, double b)
{
    const double mean = std::abs ((a + b) / 2.0);

    // Below the knee's lower edge the target is 0 dB whatever the level in dB.
    double target = 0.0;
    if (!(mean >= 0.000001 && kneeWidth >= 0.0 && mean < kneeEdge.below (threshold - kneeWidth / 2.0)))
        target = targetFor (mean < 0.000001 ? -120.0 : Decibel_Math::toDecibels (mean));

    // Equal targets count as attack; a pole near 1 moves the reduction slowly.
    if (target >= reduction)
        reduction = (1.0 - attackPole) * target + attackPole * reduction;
    else
        reduction = (1.0 - releasePole) * target + releasePole * reduction;

    if (useGainTable)
        return Gain_Table::lookup (-reduction);
    return Decibel_Math::toGain (-reduction);
}

void Opto_Mode_Channel::processMonoBlock (const double* x, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double a = rms.process (guardDetectorInput (x[i]));
        // (a + a) / 2 reproduces the mean that detectorStep (a, a) takes.
        blockLevels[i] = std::abs ((a + a) / 2.0);
    }
    gainsForMeans (gains, n);
}

void Opto_Mode_Channel::processLinkedBlock (const double* l, const double* r, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double a = rms.process (guardDetectorInput (l[i]));
        const double b = rms.process (guardDetectorInput (r[i]));
        blockLevels[i] = std::abs ((a + b) / 2.0);
    }
    gainsForMeans (gains, n);
}

void Opto_Mode_Channel::gainsForMeans (double* gains, int n)
{
    // Levels in dB; -infinity marks a mean below the knee's lower edge, whose target is 0
    // (targetFor gives 0 for it). Means under 1e-6 read -120 dB; they go into the logarithm as 1
    // so that silence stays off its slow path.
    const double edge = kneeWidth >= 0.0 ? kneeEdge.below (threshold - kneeWidth / 2.0) : 0.0;
    for (int i = 0; i < n; ++i)
        blockLogs[i] = blockLevels[i] < 0.000001 ? 1.0 : blockLevels[i];
    Vector_Math::logs (blockLogs, blockLogs, n);
    // Silent means get -120 dB here, so the logarithm of the 1 put in for them is never used.
    for (int i = 0; i < n; ++i)
    {
        const double mean = blockLevels[i];
        if (mean >= 0.000001 && mean < edge)
            blockLevels[i] = -std::numeric_limits<double>::infinity();
        else
            blockLevels[i] = mean < 0.000001 ? -120.0 : Decibel_Math::decibelsPerNeper * blockLogs[i];
    }

    for (int i = 0; i < n; ++i)
    {
        // Same curve and smoothing as detectorStep, with blockLevels reused for the negated
        // reduction.
        const double target = targetFor (blockLevels[i]);
        if (target >= reduction)
            reduction = (1.0 - attackPole) * target + attackPole * reduction;
        else
            reduction = (1.0 - releasePole) * target + releasePole * reduction;
        blockLevels[i] = -reduction;
    }

    if (useGainTable)
        for (int i = 0; i < n; ++i)
            gains[i] = Gain_Table::lookup (blockLevels[i]);
    else
    {
        for (int i = 0; i < n; ++i)
            gains[i] = blockLevels[i] * Decibel_Math::nepersPerDecibel;
        Vector_Math::exps (gains, gains, n);
    }
}

double Opto_Mode_Channel::processMono (const double& x)
{
    const double a = rms.process (guardDetectorInput (x));
    return detectorStep (a, a);
}

double Opto_Mode_Channel::processLinked (const double& l, const double& r)
{
    const double a = rms.process (guardDetectorInput (l));
    const double b = rms.process (guardDetectorInput (r));
    return detectorStep (a, b);
}

void Opto_Mode_Detector::prepare (double sampleRate) { prepareChannels (sampleRate); }

void Opto_Mode_Detector::setParameters (const Detector_Settings& settings)
{
    const auto s = settings.inSinglePrecision();
    double attack = s.attack;
    double release = s.release;

    if (attack < 0.0001)
        attack = 0.0001;
    if (release < 0.0001)
        release = 0.0001;

    for (auto* channel : {left.get(), right.get()})
    {
        // The curve threshold sits 3 dB under the setting: -12 becomes -15.
        channel->threshold = s.threshold - 3.0;
        channel->ratio = s.ratio;
        channel->inverseRatio = 1.0 / s.ratio;

        channel->attackTime = attack * 0.5 + 8.0;
        // pole = exp(-1 / samples): an attack of 10 gives 13 ms, 624 samples at 48 kHz, and a pole
        // of about 0.9984. Reads the channel's stored sampleRate, so the rate must be set before
        // this runs.
        channel->attackPole = std::exp (-1.0 / (channel->sampleRate * 0.001 * channel->attackTime));
        // A release of 100 gives 130 + 25 + 30 + 10 = 195 ms.
        channel->releaseTime = ((release * 1.3 + 25.0) + 30.0) + 10.0;
        channel->releasePole = std::exp (-1.0 / (channel->sampleRate * 0.001 * channel->releaseTime));

        // A knee of 0 gives a 12 dB width and a kneeScale of 1/24, the channel's defaults.
        channel->kneeWidth = (s.knee + 25.0) * 0.48;
        channel->kneeScale = 1.0 / (2.0 * channel->kneeWidth);

        const double window = s.peakRms + 25.0;
        channel->rms.setWindow (window, channel->sampleRate);
    }
}

void Opto_Mode_Detector::setUseGainTable (bool use)
{
    left->useGainTable = use;
    right->useGainTable = use;
}
