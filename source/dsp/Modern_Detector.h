#pragma once

#include "Detector_Settings.h"

#include "Detector_Pair.h"

#include "Detection.h"

#include "Decibel_Math.h"

#include <cmath>
#include <memory>

// One channel of the "Modern" detector: level in dB, soft-knee static curve, optional RMS smoothing of the
// reduction, branching attack/release and a soft floor that keeps the applied reduction close to the static one.
class Modern_Channel
{
public:
    explicit Modern_Channel (double sampleRate);

    // Linear gain (0..1) for one detector sample.
    double processMono (const double& x);

    // One linear gain for a stereo pair of detector samples.
    double processLinked (const double& l, const double& r);

    // The same steps for up to blockLength samples at once: gains[i] is what processMono (x[i]), or
    // processLinked (l[i], r[i]), would return. The level conversions run in loops of their own,
    // apart from the recursion, so consecutive samples' conversions overlap.
    static constexpr int blockLength = 64;
    void processMonoBlock (const double* x, double* gains, int n);
    void processLinkedBlock (const double* l, const double* r, double* gains, int n);

    void setRelease (double timeMs);
    void setKnee (double knee);

    // Time coefficient of a one-pole that covers 90 % of a step in timeMs.
    double timeCoefficient (double timeMs) const;

    double ratio = 2.0;
    No_Opto_Detection plainDetection;
    Opto_Detection optoDetection;
    double optoBlend = 1.0;
    double samplesPerMs = 48.0;
    double envelope = 0.0;
    double staticReductionDb = 0.0;
    double rmsCoef = 0.0;
    double rmsState = 0.0;
    double rmsTimeMs = 10.0;
    double thresholdDb = -12.0;
    double slope = 0.5;
    double kneeWidthDb = 1e-6;
    double kneeHalfWidthDb = 5e-7;
    double kneeScale = 500000.0;
    double kneeParameter = 0.0;
    double attackMs = 10.0;
    double attackCoef = 0.0;
    double releaseMs = 100.0;
    double releaseCoef = 0.0;
    // Level of the last linked step (linear), and in dB.
    double linkedLevel = 0.0;
    double linkedLevelDb() const;
    bool sumBeforeRectify = false;
    const double lnTenth = std::log (0.1);
    Decibel_Math::Level_Edge kneeEdge;

private:
    static double levelDb (double x);
    double gainForMagnitude (double magnitude);
    double staticReduction (double level);
    double staticReductionFor (double level) const;
    void updateEnvelope (double reductionDb);
    double appliedReduction();
    void gainsForMagnitudes (double* gains, int n);

    // Block scratch: magnitudes, then their levels in dB, then the gains in dB; and the
    // magnitudes' logarithms.
    double blockLevels[blockLength]{};
    double blockLogs[blockLength]{};
};

// Detector pair of the "Modern" model.
class Modern_Detector : public Detector_Pair<Modern_Channel>
{
public:
    Modern_Detector();

    // Samples per millisecond of both channels; the detector state carries over.
    void prepare (double sampleRate);

    void setParameters (const Detector_Settings& settings);

    // Weight of the soft-floor detection and its depth in dB; re-seeds the detection states.
    void configureDetection (double blend, double range);

    // Linked level from |(l + r) / 2| (true) or from (|l| + |r|) / 2 (false).
    void setSumBeforeRectify (bool sumFirst);

    double thresholdDb = 0.0;
    double attackAdjustedMs = 1.0;
    double releaseFromAttackMs = 0.0;
    double releasePlus3Ms = 1.0;
    double releaseFromReleaseMs = 0.0;
    double attackTimeMs = 1.0;
    double releaseTimeMs = 1.0;
};
