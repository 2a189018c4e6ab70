#pragma once

#include "Detector_Settings.h"

#include "Decibel_Math.h"
#include "Rms_Stage.h"

#include "Detector_Pair.h"

#include <cmath>
#include <memory>

// One channel of the "TUBE" detector: rectifier and optional RMS stage, one linear-domain envelope follower
// whose times are defined by 1 % settling, and a curve in dB whose knee widens with the threshold's depth.
class Tube_Channel
{
public:
    Tube_Channel();

    // Stores the rate, clears the envelope and the mean square and switches the RMS stage off.
    void prepare (double newSampleRate);

    // Linear gain for one detector sample.
    double processMono (const double& x);
    // One linear gain for a stereo pair, driven by the louder channel.
    double processLinked (const double& l, const double& r);

    // Rectifier and RMS stage.
    double rectify (double x);
    // Follower step with a, level and curve; returns the linear gain.
    double gainFromMagnitude (double a);
    // Gain change in dB (<= 0) for a level in dB.
    double gainChangeDb (double levelDb) const;

    // The same steps for up to blockLength samples at once: gains[i] is what processMono (x[i]), or
    // processLinked (l[i], r[i]), would return. The follower runs first over the block, then the
    // level conversions and the curve, which no longer wait on one another.
    static constexpr int blockLength = 64;
    void processMonoBlock (const double* x, double* gains, int n);
    void processLinkedBlock (const double* l, const double* r, double* gains, int n);

    double attackCoef = 0.0001;
    double releaseCoef = 0.0001;
    double sampleRate = 44100.0;
    double envelope = 0.0;
    double threshold = 0.0;
    double ratio = 1.0;
    double knee = 0.0;
    double kneeWidth = 0.0;
    double kneeBottom = 0.0;
    double kneeTop = 0.0;
    double slope = 0.0;
    Rms_Stage rms;
    double attackTime = 0.0;  // ms
    double releaseTime = 0.0; // ms
    Decibel_Math::Level_Edge kneeEdge;

private:
    // One follower step; returns the magnitude the curve reads.
    double follow (double a);
    // The curve's linear gain for a magnitude from follow().
    double gainForMagnitude (double magnitude);
    void gainsForMagnitudes (double* gains, int n);

    // Block scratch: the follower's magnitudes.
    double blockMagnitudes[blockLength]{};
};

// Detector pair of the "TUBE" model.
class Tube_Detector : public Detector_Pair<Tube_Channel>
{
public:
    void prepare (double sampleRate);
    void setParameters (const Detector_Settings& settings);

    // The engine's output curve in TUBE mode: y = 2 (b - 0.15 b^2 - 0.15 b^3) with b = x / 2 held within
    // -1.2 .. 1.2. Small signals pass at unity gain; NaN gives silence.
    // Inline: it runs on both channels of every output sample.
    static double saturate (double x) noexcept
    {
        double b = 0.5 * x;
        if (std::isnan (b))
            b = 0.0;
        else if (b < -1.2)
            b = -1.2;
        else if (b > 1.2)
            b = 1.2;
        return 2.0 * (b - 0.15 * b * b - 0.15 * b * b * b);
    }
};
