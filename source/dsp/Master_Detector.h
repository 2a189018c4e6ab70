#pragma once

#include "Detector_Settings.h"

#include "Decibel_Math.h"
#include "Rms_Stage.h"

#include "Detector_Pair.h"

#include <memory>

// One channel of the "Studio Master" detector: optional RMS stage, a peak follower with instant attack and
// 100 ms release, a soft-knee curve in dB, a one-pole smoother of the gain change with the user's times,
// and the output shaping g + g(1 - g). The left channel of a pair also serves as the Groove detector.
class Master_Channel
{
public:
    Master_Channel();

    // Stores the rate and starts a new run (follower, RMS stage and gain state 0, RMS stage off).
    void prepare (double newSampleRate);

    // Linear gain for one detector sample (always through a power of ten).
    double processMono (const double& x);
    // One linear gain for a stereo pair; follower and RMS stage advance once per channel.
    double processLinked (const double& l, const double& r);
    // Advances the peak follower with the magnitude a and returns the new envelope.
    double follow (double a);
    // Level in dB of a linear envelope value (-100 dB at or below 0.00001).
    static double levelDb (double value);
    // Curve and smoothing: advances the gain state for a level and returns it (dB, <= 0).
    double updateGainState (double level);
    // The same for a linear envelope value (levelDb of it), skipping the logarithm below the knee.
    double gainStateFor (double value);
    // Smoothing only: advances the gain state towards a target in dB and returns it.
    double followTarget (double target);

    double threshold = 0.0;
    double ratio = 1.0;
    double sampleRate = 48000.0;
    double gainState = 0.0;
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    double attackTime = 0.01;  // s
    double releaseTime = 0.25; // s
    double kneeWidth = 0.000001;
    double inverseRatio = 1.0;
    double kneeScale = 1.0 / 0.000002;
    double envelope = 0.0;
    double detectorAttackCoef = 1.0;
    double detectorReleaseCoef = 0.0;
    double detectorReleaseTime = 0.1; // s
    Rms_Stage rms;
    bool useGainTable = false;
    Decibel_Math::Level_Edge kneeEdge;
};

// Detector pair of the "Studio Master" model; a third pair is the engine's Groove detector.
class Master_Detector : public Detector_Pair<Master_Channel>
{
public:
    void prepare (double sampleRate);
    void setParameters (const Detector_Settings& settings);

    // Gives the left channel the Groove settings: threshold - 25 dB, 10:1, instant attack, 50 ms release,
    // hard knee, no RMS stage.
    void configureGroove (double thresholdDb);
    // Updates only the Groove threshold (threshold - 25 dB) of the left channel; the rest stays configured.
    void setGrooveThreshold (double thresholdDb);

    void setUseGainTable (bool use);
};
