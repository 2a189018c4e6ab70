#pragma once

#include "Detector_Settings.h"

#include "Decibel_Math.h"
#include "Rms_Stage.h"

#include "Detector_Pair.h"

#include <memory>

// One channel of the "60s FET" detector: optional RMS stage, a very fast peak envelope clamped to 0..1,
// and a soft-knee gain computer whose straight part starts at the lower knee edge.
class FET_Channel
{
public:
    FET_Channel();

    // Linear gain (0 < g <= 1) for one detector sample.
    double processMono (const double& x);
    // One linear gain for a stereo pair; the level is the mean of the two magnitudes.
    double processLinked (const double& l, const double& r);
    // Advances the envelope with the magnitude m and returns the level in dB (-96 dB for a zero envelope).
    double updateEnvelope (double m);
    // Advances the envelope with the magnitude m.
    void advanceEnvelope (double m);
    // Gain change in dB (<= 0) for a level in dB.
    double gainFromLevel (double levelDb) const;
    // Linear gain for the whole step from the magnitude m.
    double gainFromMagnitude (double m);

    double thresholdDb = 0.0;
    double ratio = 4.0;
    double kneeParameter = 0.0;
    double attackMs = 1.0;
    double attackCoef = 0.0;
    double releaseMs = 1.0;
    double releaseCoef = 0.0;
    double sampleRate = 44100.0;
    double envelope = 0.0;
    Rms_Stage rms;
    bool useGainTable = false;
    Decibel_Math::Level_Edge kneeEdge;
};

// Detector pair of the "60s FET" model.
class FET_Detector : public Detector_Pair<FET_Channel>
{
public:
    // Resets the time coefficients for the rate and clears the RMS stage; the envelope runs on.
    void prepare (double sampleRate);
    void setParameters (const Detector_Settings& settings);
    void setUseGainTable (bool use);

    double thresholdDb = 0.0;
    double attackTimeMs = 1.0;
    double releaseTimeMs = 1.0;
};
