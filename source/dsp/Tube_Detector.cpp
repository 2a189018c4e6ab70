/*
 * Runs the TUBE detector's per-channel chain and sets both channels from the shared detector
 * settings. A channel rectifies through its RMS stage, smooths the level with one attack/release
 * follower, and turns the result into a linear gain through a dB curve with a knee. The block
 * forms run the follower over up to blockLength samples first, then the curve, and give the same
 * gains as the per-sample calls. prepare must run before setParameters, because the coefficients
 * read each channel's stored rate.
 */
#include "Tube_Detector.h"

#include "Decibel_Math.h"
#include "Detector_Guard.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// Coefficient that covers 99 % of a step in timeMs; never below 0.0001.
double settlingCoefficient (double timeMs, double sampleRate)
{
    const double samples = timeMs * 0.001 * sampleRate;
    // Example: 10 ms at 48 kHz is 480 samples, so the coefficient is 0.01^(1/480), about 0.990. A
    // zero or negative time gives 0, which is then raised to the floor.
    const double coef = samples > 0.0 ? std::pow (0.01, 1.0 / samples) : 0.0;
    return coef < 0.0001 ? 0.0001 : coef;
}
} // namespace

Tube_Channel::Tube_Channel() = default;

void Tube_Channel::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    envelope = 0.0;
    rms = {};
}

double Tube_Channel::rectify (double x) { return rms.process (std::abs (x)); }

double Tube_Channel::gainChangeDb (double levelDb) const
{
    double y;
    // The knee takes part only when kneeWidth is positive. With a positive knee that happens only
    // for thresholds below 0 dB.
    if (kneeWidth > 0.0 && kneeBottom < levelDb && levelDb < kneeTop)
    {
        const double k = (levelDb - kneeBottom) / kneeWidth * 0.5 * slope;
        y = (kneeBottom - levelDb) * k;
    }
    else
        y = (threshold - levelDb) * slope;

    // Written so that NaN gives 0 dB.
    return y < 0.0 ? y : 0.0;
}

double Tube_Channel::follow (double a)
{
    if (a > envelope)
        envelope = a + (envelope - a) * attackCoef;
    else
        envelope = a + (envelope - a) * releaseCoef;
    // The tiny offset keeps the magnitude above zero before the dB conversion.
    return std::abs (envelope) + 1e-20;
}

double Tube_Channel::gainForMagnitude (double magnitude)
{
    // Below both the knee's lower edge and the threshold the gain change is 0 dB whatever the level
    // in dB (the slope is never negative for a ratio of 1 or more).
    if (slope >= 0.0 && magnitude < kneeEdge.below (std::min (kneeBottom, threshold)))
        return 1.0;
    return Decibel_Math::toGain (gainChangeDb (Decibel_Math::toDecibels (magnitude)));
}

double Tube_Channel::gainFromMagnitude (double a) { return gainForMagnitude (follow (a)); }

double Tube_Channel::processMono (const double& x) { return gainFromMagnitude (rectify (guardDetectorInput (x))); }

double Tube_Channel::processLinked (const double& l, const double& r)
{
    // The right channel goes through the shared RMS stage before the left, in the same order as
    // processLinkedBlock, so both paths leave identical RMS state.
    const double right = rectify (guardDetectorInput (r));
    const double left = rectify (guardDetectorInput (l));
    return gainFromMagnitude (right > left ? right : left);
}

void Tube_Channel::processMonoBlock (const double* x, double* gains, int n)
{
    // n must not exceed blockLength, the size of blockMagnitudes.
    for (int i = 0; i < n; ++i)
        blockMagnitudes[i] = follow (rectify (guardDetectorInput (x[i])));
    gainsForMagnitudes (gains, n);
}

void Tube_Channel::processLinkedBlock (const double* l, const double* r, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double right = rectify (guardDetectorInput (r[i]));
        const double left = rectify (guardDetectorInput (l[i]));
        blockMagnitudes[i] = follow (right > left ? right : left);
    }
    gainsForMagnitudes (gains, n);
}

void Tube_Channel::gainsForMagnitudes (double* gains, int n)
{
    for (int i = 0; i < n; ++i)
        gains[i] = gainForMagnitude (blockMagnitudes[i]);
}

void Tube_Detector::prepare (double sampleRate) { prepareChannels (sampleRate); }

void Tube_Detector::setParameters (const Detector_Settings& settings)
{
    const auto s = settings.inSinglePrecision();

    for (auto* channel : {left.get(), right.get()})
    {
        // The detector's threshold sits 3 dB above the setting. Attack and release times in ms are
        // scaled by 2 and 6 before their coefficients are worked out.
        channel->threshold = s.threshold + 3.0;
        channel->ratio = s.ratio;
        // A ratio of 1 gives slope 0, so no gain reduction.
        channel->slope = 1.0 - 1.0 / s.ratio;

        channel->attackTime = 2.0 * s.attack;
        channel->attackCoef = settlingCoefficient (channel->attackTime, channel->sampleRate);
        channel->releaseTime = 6.0 * s.release;
        channel->releaseCoef = settlingCoefficient (channel->releaseTime, channel->sampleRate);

        channel->knee = s.knee;
        // The knee widens with the threshold's depth: threshold -17 dB and knee 10 give 2.55 dB,
        // from -18.275 to -15.725 dB.
        channel->kneeWidth = -0.015 * s.knee * channel->threshold;
        channel->kneeBottom = channel->threshold - channel->kneeWidth / 2.0;
        channel->kneeTop = channel->threshold + channel->kneeWidth / 2.0;

        channel->rms.setWindow (s.peakRms, channel->sampleRate);
    }
}
