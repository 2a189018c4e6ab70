/*
 * Computes one gain per sample for a compressor. The detector level passes through the RMS stage
 * and is taken as a natural logarithm. Its overshoot over the threshold is shaped by the knee and
 * the ratio. The resulting reduction, in nepers, is smoothed by an attack/release one-pole, and
 * exp(-envelope) turns it back into a linear gain. VCA_Detector copies one set of settings into
 * both channels. VCA_Channel::prepare resets the slope and both coefficients to 1.0, so the
 * setters and configureAsPunch only take effect when they run after it.
 */
#include "VCA_Detector.h"

#include "Detector_Guard.h"

#include <cmath>
#include <initializer_list>

namespace
{
// One-pole coefficient 1 - e^(-1/(t fs)): 10 ms at 48 kHz gives 1 - e^(-1/480), about 0.00208 per
// sample. Zero, negative or NaN times give 1.0, so the envelope jumps straight to its target.
double rcCoefficient (double timeMs, double sampleRate)
{
    const double seconds = timeMs * 0.001;
    return seconds > 0.0 ? 1.0 - std::exp (-1.0 / (seconds * sampleRate)) : 1.0;
}

// ln(10^(dB/20)), which is dB times about 0.1151: -20 dB gives -2.3026.
double decibelsToNepers (double decibels) { return std::log (std::pow (10.0, decibels * 0.05)); }
} // namespace

VCA_Channel::VCA_Channel() = default;

void VCA_Channel::prepare (double newSampleRate)
{
    // setAttack and setRelease read this rate, so their coefficients must be recomputed after
    // every prepare. The stored times, ratio and knee fields are left as they were.
    sampleRate = newSampleRate;
    thresholdLn = 1.0;
    slope = 1.0;
    attackCoef = 1.0;
    releaseCoef = 1.0;
    envelope = 0.0;
    rms = {};
}

void VCA_Channel::setAttack (const double& timeMs)
{
    attackMs = timeMs;
    attackCoef = rcCoefficient (timeMs, sampleRate);
}

void VCA_Channel::setRelease (const double& timeMs)
{
    releaseMs = timeMs;
    releaseCoef = rcCoefficient (timeMs, sampleRate);
}

double VCA_Channel::logLevel (double level)
{
    // The engine calls computeGain directly for Punch, so the level is guarded here too (NaN reads as 1e-6).
    double m = guardDetectorInput (level);
    // Also catches NaN, because the comparison is then false. ln(1e-6) is about -13.82.
    if (!(m > 1.0e-6))
        m = 1.0e-6;
    return std::log (m);
}

double VCA_Channel::advance (double lnLevel)
{
    const double overshoot = lnLevel - thresholdLn;
    const double kneeWidth = kneeWidthLn;
    const double halfWidth = kneeWidth * 0.5;
    double y = 0.0;
    // With a zero knee width, halfWidth is 0 and the quadratic branch is never reached, so it
    // never divides by zero. Inside the knee, y rises from 0 at -halfWidth to halfWidth at
    // +halfWidth, meeting the straight line. A 2 Np knee at overshoot 0 gives y = 0.25.
    if (overshoot >= halfWidth)
        y = overshoot;
    else if (overshoot > -halfWidth)
        y = (overshoot + halfWidth) * (overshoot + halfWidth) / (2.0 * kneeWidth);

    // Example: 0 dB in, -20 dB threshold, hard knee, ratio 4. Overshoot is 2.3026 and slope 0.75,
    // so the reduction is 1.727 Np and the gain settles near e^-1.727 = 0.178 (-15 dB).
    const double reduction = std::abs (slope * y);
    const double coef = reduction > envelope ? attackCoef : releaseCoef;
    envelope = (reduction - envelope) * coef + envelope;
    // Negative or NaN envelopes are reset to zero, which keeps the gain at or below 1.
    if (!(envelope >= 0.0))
        envelope = 0.0;
    return envelope;
}

double VCA_Channel::computeGain (const double& level) { return std::exp (-advance (logLevel (level))); }

double VCA_Channel::processMono (const double& x)
{
    return computeGain (std::abs (rms.process (guardDetectorInput (x))));
}

double VCA_Channel::processLinked (const double& l, const double& r)
{
    const double a = std::abs (rms.process (guardDetectorInput (l)));
    const double b = std::abs (rms.process (guardDetectorInput (r)));
    return computeGain (a > b ? a : b);
}

void VCA_Channel::processMonoBlock (const double* x, double* gains, int n)
{
    // n must not exceed blockLength, the size of blockLevels.
    for (int i = 0; i < n; ++i)
        blockLevels[i] = std::abs (rms.process (guardDetectorInput (x[i])));
    gainsForLevels (gains, n);
}

void VCA_Channel::processLinkedBlock (const double* l, const double* r, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // Same left-then-right order through rms as processLinked, so these gains equal the
        // per-sample ones.
        const double a = std::abs (rms.process (guardDetectorInput (l[i])));
        const double b = std::abs (rms.process (guardDetectorInput (r[i])));
        blockLevels[i] = a > b ? a : b;
    }
    gainsForLevels (gains, n);
}

void VCA_Channel::gainsForLevels (double* gains, int n)
{
    for (int i = 0; i < n; ++i)
        blockLevels[i] = logLevel (blockLevels[i]);
    for (int i = 0; i < n; ++i)
        blockLevels[i] = -advance (blockLevels[i]);
    for (int i = 0; i < n; ++i)
        gains[i] = std::exp (blockLevels[i]);
}

void VCA_Detector::prepare (double newSampleRate)
{
    prepareChannels (newSampleRate);
    sampleRate = newSampleRate;
}

void VCA_Detector::setParameters (const Detector_Settings& settings)
{
    const auto s = settings.inSinglePrecision();
    const double ratioValue = s.ratio;
    const double kneeValue = s.knee;
    const double attackValue = s.attack;
    const double releaseValue = s.release;
    const double peakRmsValue = s.peakRms;

    thresholdLn = decibelsToNepers (s.threshold);
    // At 48 kHz the 0.0001 ms floor already yields a coefficient of about 1.
    attackTimeMs = attackValue < 0.0001 ? 0.0001 : attackValue;
    releaseTimeMs = releaseValue < 0.0001 ? 0.0001 : releaseValue;

    for (auto* channel : {left.get(), right.get()})
    {
        channel->thresholdLn = thresholdLn;
        // Ratio 4 gives 0.75; ratio 1 gives 0, which means no reduction.
        channel->slope = 1.0 - 1.0 / std::abs (ratioValue);
        channel->ratio = ratioValue;
        // A knee of k spans k * 0.64 dB, here in nepers: knee 10 gives ln(10^0.32), about 0.737
        // Np.
        channel->kneeWidthLn = std::log (std::pow (10.0, kneeValue * 0.02 * 8.0 * 0.2));
        channel->kneeParameter = kneeValue;
        channel->setAttack (attackTimeMs);
        channel->setRelease (releaseTimeMs);

        channel->rms.setWindow (peakRmsValue, channel->sampleRate);
    }
}

void VCA_Detector::configureAsPunch()
{
    // Touches the left channel only. A later prepare or setParameters overwrites these values. The
    // 120 ms coefficient equals rcCoefficient (120, sampleRate). The threshold comes from
    // setPunchThreshold.
    left->slope = 1.0 - 1.0 / std::abs (20.0);
    left->kneeWidthLn = 0.0;
    left->attackMs = 120.0;
    left->attackCoef = 1.0 - std::exp (-1.0 / (left->sampleRate * 0.12));
    left->releaseMs = 1.0;
    left->releaseCoef = 1.0 - std::exp (-1.0 / (left->sampleRate * 0.001));
    left->rms.off();
}

void VCA_Detector::setPunchThreshold (float thresholdDb)
{
    left->thresholdLn = decibelsToNepers (static_cast<double> (thresholdDb));
}
