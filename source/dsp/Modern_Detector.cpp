/*
 * Turns detector samples into linear gains for a pair of compressor channels. Each Modern_Channel
 * rectifies a mono sample or averages a stereo pair, converts the magnitude to dB with a -100 dB
 * floor, and maps it through a soft-knee curve to a reduction in dB. It then optionally
 * RMS-smooths that reduction, runs it through an attack/release envelope, and blends the plain and
 * opto detection results into the applied reduction. The block methods run the same recursion with
 * the logarithms and exponentials in loops of their own and the state held in locals, writing it
 * back at the end. Modern_Detector derives attack and release times from the settings and pushes
 * them, the curve and the RMS time into both channels.
 */
#include "Modern_Detector.h"

#include "Decibel_Math.h"
#include "Vector_Math.h"

#include <algorithm>
#include <limits>

namespace
{
// A bad host sample must not stick in the envelope: non-finite input counts as silence.
inline double finiteOrZero (double x) { return std::isfinite (x) ? x : 0.0; }

// The RMS smoothing of the reduction: the new mean square.
inline double rmsStep (double reductionDb, double meanSquare, double coefficient) noexcept
{
    // Keeps `coefficient` of the old mean square and adds the rest from the squared reduction. The
    // caller's square root turns it back into an RMS reduction in dB, so the smoothed value is
    // never negative.
    return reductionDb * reductionDb * (1.0 - coefficient) + coefficient * meanSquare;
}

// The envelope's step towards g: both candidate steps, then the choice. The same arithmetic as
// choosing the coefficient first, with the comparison off the envelope's chain of dependent operations.
inline double envelopeStep (double g, double envelope, double attackCoef, double releaseCoef) noexcept
{
    // Each coefficient is the share of the old envelope kept per sample: 0 jumps straight to g,
    // and values near 1 move slowly.
    const double attackStep = g * (1.0 - attackCoef) + envelope * attackCoef;
    const double releaseStep = g * (1.0 - releaseCoef) + envelope * releaseCoef;
    // Rising towards a larger reduction takes the attack coefficient; falling or staying equal
    // takes the release.
    return g > envelope ? attackStep : releaseStep;
}
} // namespace

Modern_Channel::Modern_Channel (double sampleRate)
    : samplesPerMs (std::trunc (sampleRate) * 0.001)
{
    // Computed in the body, after samplesPerMs and lnTenth are initialised, since timeCoefficient
    // reads both.
    rmsCoef = timeCoefficient (rmsTimeMs);
    attackCoef = timeCoefficient (attackMs);
    releaseCoef = timeCoefficient (releaseMs);
}

double Modern_Channel::timeCoefficient (double timeMs) const
{
    const double n = timeMs * samplesPerMs;
    // After n steps a one-pole with coefficient exp(ln 0.1 / n) keeps 0.1 of a step. Example: 10
    // ms at 48 samples per ms gives n = 480 and a coefficient of about 0.99521. A time of 0 or
    // less yields 0, an instant response.
    return n > 0.0 ? std::exp (lnTenth / n) : 0.0;
}

double Modern_Channel::processMono (const double& x) { return gainForMagnitude (std::abs (finiteOrZero (x))); }

double Modern_Channel::processLinked (const double& l, const double& r)
{
    const double a = finiteOrZero (l);
    const double b = finiteOrZero (r);
    // Example: l = 0.5, r = -0.5 gives 0 when summed first and 0.5 when each side is rectified
    // first.
    const double x = sumBeforeRectify ? std::abs ((a + b) * 0.5) : (std::abs (a) + std::abs (b)) * 0.5;
    linkedLevel = x;
    return gainForMagnitude (x);
}

void Modern_Channel::processMonoBlock (const double* x, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
        blockLevels[i] = std::abs (finiteOrZero (x[i]));
    gainsForMagnitudes (gains, n);
}

void Modern_Channel::processLinkedBlock (const double* l, const double* r, double* gains, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double a = finiteOrZero (l[i]);
        const double b = finiteOrZero (r[i]);
        blockLevels[i] = sumBeforeRectify ? std::abs ((a + b) * 0.5) : (std::abs (a) + std::abs (b)) * 0.5;
    }
    // An empty block keeps the previous linked level.
    if (n > 0)
        linkedLevel = blockLevels[n - 1];
    gainsForMagnitudes (gains, n);
}

void Modern_Channel::gainsForMagnitudes (double* gains, int n)
{
    // Levels in dB; -infinity marks a magnitude below the knee's lower edge, whose static
    // reduction is 0 (staticReduction gives 0 for it). Magnitudes under 1e-6 (-120 dB) go in as
    // 1e-6: their level is the -100 dB floor either way, and silence stays off the logarithm's
    // slow path.
    const double edgeDb = thresholdDb - kneeHalfWidthDb;
    // With the edge at or below the -100 dB floor the threshold magnitude is 0, and no rectified
    // level falls under it, so no sample is marked.
    const double edge = edgeDb > -100.0 ? kneeEdge.below (edgeDb) : 0.0;
    for (int i = 0; i < n; ++i)
        blockLogs[i] = std::max (blockLevels[i], 1e-6);
    Vector_Math::logs (blockLogs, blockLogs, n);
    for (int i = 0; i < n; ++i)
    {
        // The logarithms scaled by decibelsPerNeper give dB; the max applies the same -100 dB
        // floor as levelDb.
        const double levelDb = std::max (Decibel_Math::decibelsPerNeper * blockLogs[i], -100.0);
        blockLevels[i] = blockLevels[i] < edge ? -std::numeric_limits<double>::infinity() : levelDb;
    }

    // The steps of gainForMagnitude with the detector's state in locals (the compiler keeps
    // members in memory from one sample to the next, which lengthens the envelope's recursion).
    if (n <= 0)
        return;
    // The early return above leaves the envelope, RMS state, static reduction and detection states
    // untouched for an empty block.
    double env = envelope, rms = rmsState, reduction = staticReductionDb;
    const bool smoothed = rmsTimeMs > 0.0;
    const double attack = attackCoef, release = releaseCoef, rmsKeep = rmsCoef, blend = optoBlend;
    const double range = optoDetection.range;
    for (int i = 0; i < n; ++i)
    {
        // staticReductionFor gives 0 for the -infinity marks, as the per-sample path does below
        // the knee edge.
        reduction = staticReductionFor (blockLevels[i]);
        double g = reduction;
        if (smoothed)
        {
            rms = rmsStep (reduction, rms, rmsKeep);
            g = std::sqrt (rms);
        }
        env = envelopeStep (g, env, attack, release);

        // This path takes the opto result from Opto_Detection::applied and blends it with the raw
        // envelope.
        const double opto = Opto_Detection::applied (env, reduction, range);
        // From here blockLevels holds gains in dB, the negated blended reduction.
        blockLevels[i] = -(blend * opto + (1.0 - blend) * env);
    }
    envelope = env;
    rmsState = rms;
    staticReductionDb = reduction;
    // Both detection objects are set to the final envelope, as configureDetection does with the
    // current one.
    plainDetection.setState (env);
    optoDetection.setState (env);

    for (int i = 0; i < n; ++i)
        gains[i] = blockLevels[i] * Decibel_Math::nepersPerDecibel;
    // The exponential of the gain in nepers is the linear gain.
    Vector_Math::exps (gains, gains, n);
    // Gains at or below -100 dB are forced to 0, matching the floor in gainForMagnitude.
    for (int i = 0; i < n; ++i)
        gains[i] = blockLevels[i] > -100.0 ? gains[i] : 0.0;
}

double Modern_Channel::linkedLevelDb() const { return levelDb (linkedLevel); }

// Non-positive magnitudes, and anything under -100 dB, read as -100 dB.
double Modern_Channel::levelDb (double x) { return x > 0.0 ? std::max (Decibel_Math::toDecibels (x), -100.0) : -100.0; }

double Modern_Channel::gainForMagnitude (double x)
{
    // Below the knee's lower edge the static reduction is 0 whatever the level in dB.
    const double edgeDb = thresholdDb - kneeHalfWidthDb;
    // The edge test is skipped when the knee's lower edge sits at or below the -100 dB floor.
    if (edgeDb > -100.0 && x < kneeEdge.below (edgeDb))
        staticReductionDb = 0.0;
    else
        staticReduction (levelDb (x));
    updateEnvelope (staticReductionDb);

    const double gainDb = -appliedReduction();
    return gainDb > -100.0 ? Decibel_Math::toGain (gainDb) : 0.0;
}

double Modern_Channel::staticReduction (double level)
{
    staticReductionDb = staticReductionFor (level);
    return staticReductionDb;
}

double Modern_Channel::staticReductionFor (double level) const
{
    const double d = level - thresholdDb;
    if (d < -kneeHalfWidthDb)
        return 0.0;
    if (d > kneeHalfWidthDb)
        return d * slope;
    // Inside the knee the reduction rises as k squared / (2 w) times slope and meets the straight
    // line at the upper edge. Example: threshold -12 dB, w = 6, ratio 2 (slope 0.5): at -12 dB, k
    // = 3 gives 0.375 dB; at -9 dB, k = 6 gives 1.5 dB, equal to 3 x 0.5.
    const double k = d + kneeHalfWidthDb;
    return k * k * kneeScale * slope;
}

void Modern_Channel::updateEnvelope (double reductionDb)
{
    double g = reductionDb;
    // With RMS off the envelope follows the static reduction directly.
    if (rmsTimeMs > 0.0)
    {
        rmsState = rmsStep (reductionDb, rmsState, rmsCoef);
        g = std::sqrt (rmsState);
    }
    envelope = envelopeStep (g, envelope, attackCoef, releaseCoef);
}

double Modern_Channel::appliedReduction()
{
    Detection& plain = plainDetection;
    Detection& opto = optoDetection;
    const double a = plain.process (envelope, staticReductionDb);
    const double b = opto.process (envelope, staticReductionDb);
    // An optoBlend of 1 uses only the opto detection, and 0 only the plain one.
    return optoBlend * b + (1.0 - optoBlend) * a;
}

void Modern_Channel::setRelease (double timeMs)
{
    releaseMs = timeMs;
    // The coefficient uses whole milliseconds while releaseMs keeps the exact time: 23.9 ms gives
    // the coefficient of 23 ms.
    releaseCoef = timeCoefficient (std::trunc (releaseMs));
}

void Modern_Channel::setKnee (double knee)
{
    kneeParameter = knee;
    // Example: a knee of 10 gives a width of 6 dB, a half width of 3 dB and a kneeScale of 1/12.
    double w = knee * 0.6;
    // Zero, negative or NaN knees fall back to 1e-6 dB, in effect a hard knee with a finite
    // kneeScale.
    if (!(w > 0.0))
        w = 1e-6;
    kneeWidthDb = w;
    kneeHalfWidthDb = w * 0.5;
    kneeScale = 1.0 / (2.0 * w);
}

//==============================================================================
Modern_Detector::Modern_Detector()
    : Detector_Pair (48000.0)
{
    // Starts fully on the opto detection with a 60 dB range.
    configureDetection (1.0, 60.0);
}

void Modern_Detector::prepare (double sampleRate)
{
    // Only samplesPerMs changes here; the time coefficients keep their old values until
    // setParameters recomputes them.
    const double perMs = std::trunc (sampleRate) * 0.001;
    left->samplesPerMs = perMs;
    right->samplesPerMs = perMs;
}

void Modern_Detector::setParameters (const Detector_Settings& settings)
{
    const double &threshold = settings.threshold, &ratio = settings.ratio, &attack = settings.attack,
                 &release = settings.release, &knee = settings.knee, &peakRms = settings.peakRms;
    thresholdDb = threshold;

    releasePlus3Ms = release + 3.0;
    // Example: an attack of 2 gives 2.38 ms, and at or under 5 ms this adds (1 - 2.38 x 0.2) x 20
    // = 10.48 ms to the release. An attack of 10 gives 9.996 ms and adds nothing.
    attackAdjustedMs = (attack + 0.5) * 0.952;
    attackTimeMs = std::max (attackAdjustedMs, 0.0001);
    releaseFromAttackMs = attackAdjustedMs <= 5.0 ? (1.0 - attackAdjustedMs * 0.2) * 20.0 : 0.0;
    // A release of 10 gives 13 ms and adds (1 - 13 x 0.033333) x 15, about 8.5 ms, for 21.5 ms
    // with no attack share. Above 30 ms nothing is added.
    releaseFromReleaseMs = releasePlus3Ms <= 30.0 ? (1.0 - releasePlus3Ms * 0.033333) * 15.0 : 0.0;
    // The 0.0001 ms floors keep both times positive before they reach timeCoefficient.
    releaseTimeMs = std::max (releaseFromReleaseMs + releasePlus3Ms + releaseFromAttackMs, 0.0001);

    const double rmsTime = peakRms * 0.3;

    for (auto* channel : {left.get(), right.get()})
    {
        channel->thresholdDb = threshold;
        channel->ratio = ratio;
        // Ratio 4 gives slope 0.75, that is 0.75 dB of reduction per dB over the threshold; ratio
        // 1 gives no reduction.
        channel->slope = 1.0 - 1.0 / ratio;
        channel->attackMs = attackTimeMs;
        channel->attackCoef = channel->timeCoefficient (attackTimeMs);
        channel->setRelease (releaseTimeMs);
        channel->setKnee (knee);

        // A non-positive Peak RMS switches RMS smoothing off; both the block and per-sample paths
        // test rmsTimeMs > 0.
        if (rmsTime <= 0.0)
        {
            channel->rmsTimeMs = 0.0;
            channel->rmsCoef = 0.0;
        }
        else
        {
            channel->rmsTimeMs = rmsTime;
            channel->rmsCoef = channel->timeCoefficient (rmsTime);
        }
    }
}

void Modern_Detector::configureDetection (double blend, double range)
{
    for (auto* channel : {left.get(), right.get()})
    {
        channel->optoBlend = blend;
        // Both detection states start from the channel's current envelope.
        channel->plainDetection.setState (channel->envelope);
        channel->optoDetection.setState (channel->envelope);
        channel->optoDetection.range = range;
    }
}

void Modern_Detector::setSumBeforeRectify (bool sumFirst)
{
    left->sumBeforeRectify = sumFirst;
    right->sumBeforeRectify = sumFirst;
}
