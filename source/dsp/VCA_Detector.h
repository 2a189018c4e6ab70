#pragma once

#include "Detector_Settings.h"

#include "Rms_Stage.h"

#include "Detector_Pair.h"

#include <memory>

// One channel of the "Luxe VCA" detector. It works in nepers: the level's overshoot over the threshold goes
// through a quadratic soft knee and the ratio, and an RC attack/release one-pole smooths the reduction.
// The left channel of a pair also serves as the Punch detector.
class VCA_Channel
{
public:
    VCA_Channel();

    // Stores the rate and starts a new run with no reduction.
    void prepare (double sampleRate);
    void setAttack (const double& timeMs);
    void setRelease (const double& timeMs);

    // Linear gain (0 < g <= 1) for one detector sample.
    double processMono (const double& x);
    // One linear gain for a stereo pair, driven by the louder sample.
    double processLinked (const double& l, const double& r);

    // Gain for a detector level m >= 0 (advances the envelope). Levels below 1e-6 count as 1e-6.
    double computeGain (const double& level);

    // The same steps for up to blockLength samples at once: gains[i] is what processMono (x[i]), or
    // processLinked (l[i], r[i]), would return. The logarithms, the recursion and the exponentials
    // run in loops of their own, so consecutive samples' conversions overlap.
    static constexpr int blockLength = 64;
    void processMonoBlock (const double* x, double* gains, int n);
    void processLinkedBlock (const double* l, const double* r, double* gains, int n);

    double sampleRate = 44100.0;
    double thresholdLn = 1.0;
    double slope = 1.0;
    double ratio = 0.0;
    double kneeParameter = 1.0;
    double kneeWidthLn = 0.0;
    double attackMs = 1.0;
    double attackCoef = 1.0;
    double releaseMs = 1.0;
    double releaseCoef = 1.0;
    double envelope = 0.0; // smoothed reduction in nepers
    Rms_Stage rms;

private:
    // Logarithm of a level as computeGain takes it, and one envelope step from it (the envelope in nepers).
    static double logLevel (double level);
    double advance (double lnLevel);
    void gainsForLevels (double* gains, int n);

    // Block scratch: levels, then their logarithms, then the negated envelopes.
    double blockLevels[blockLength]{};
};

// Detector pair of the "Luxe VCA" model; a third pair is the engine's Punch detector.
class VCA_Detector : public Detector_Pair<VCA_Channel>
{
public:
    void prepare (double sampleRate);
    void setParameters (const Detector_Settings& settings);

    // Sets the left channel up as transient detector: 20:1, hard knee, 120 ms attack, 1 ms release, no RMS.
    void configureAsPunch();
    // Threshold of the Punch detector's left channel, in dB.
    void setPunchThreshold (float thresholdDb);

    double sampleRate = 48000.0;
    double thresholdLn = 0.0;
    double attackTimeMs = 1.0;
    double releaseTimeMs = 1.0;
};
