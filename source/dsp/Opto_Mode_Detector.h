#pragma once

#include "Detector_Settings.h"

#include "Decibel_Math.h"
#include "Rms_Stage.h"

#include "Detector_Pair.h"

#include <memory>

// One channel of the "OPTO" detector: an RMS detector (window "Peak RMS" + 25 ms, value x 0.7) feeding a
// wide soft-knee curve, with the gain reduction in dB smoothed by stretched attack and release poles.
class Opto_Mode_Channel
{
public:
    Opto_Mode_Channel();

    // Stores the rate, clears the reduction and the mean square and switches the RMS stage off.
    void prepare (double newSampleRate);

    // Linear gain for one detector sample.
    double processMono (const double& x);
    // One linear gain for a stereo pair: the mean square advances once per channel.
    double processLinked (const double& l, const double& r);
    // Curve and smoothing for the two stage outputs a and b; returns the linear gain.
    double detectorStep (double a, double b);

    // The same steps for up to blockLength samples at once: gains[i] is what processMono (x[i]), or
    // processLinked (l[i], r[i]), would return. The level conversions run in loops of their own,
    // apart from the recursions, so consecutive samples' conversions overlap.
    static constexpr int blockLength = 64;
    void processMonoBlock (const double* x, double* gains, int n);
    void processLinkedBlock (const double* l, const double* r, double* gains, int n);

    double threshold = 0.0;
    double ratio = 1.0;
    double sampleRate = 48000.0;
    double reduction = 0.0; // smoothed gain reduction in dB, >= 0
    double inverseRatio = 1.0;
    double attackPole = 0.0;
    double releasePole = 0.0;
    double attackTime = 8.0;   // ms
    double releaseTime = 65.0; // ms
    double kneeWidth = 12.0;
    double kneeScale = 1.0 / 24.0;
    Rms_Stage rms;
    bool useGainTable = false;
    Decibel_Math::Level_Edge kneeEdge;

private:
    // Gain reduction in dB the curve asks for at a level in dB (0 for a level of -infinity).
    double targetFor (double level) const;
    void gainsForMeans (double* gains, int n);

    // Block scratch: the stage means, then their levels in dB, then the negated reductions; and
    // the means' logarithms.
    double blockLevels[blockLength]{};
    double blockLogs[blockLength]{};
};

// Detector pair of the "OPTO" model.
class Opto_Mode_Detector : public Detector_Pair<Opto_Mode_Channel>
{
public:
    void prepare (double sampleRate);
    void setParameters (const Detector_Settings& settings);
    void setUseGainTable (bool use);
};
