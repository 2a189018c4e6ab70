#pragma once

#include <memory>

// One channel of the "Luxe VCA" detector; the left channel of a pair also serves as the Punch detector.
class VCA_Channel
{
public:
    void prepare (double sampleRate);
    void setAttack (const double& timeMs);
    void setRelease (const double& timeMs);
    double processMono (const double& x);
    double processLinked (const double& l, const double& r);

    // Gain for a detector level m >= 0 (advances the envelope).
    double computeGain (const double& level);
};

// Detector pair of the "Luxe VCA" model.
class VCA_Detector
{
public:
    VCA_Detector();

    void prepare (double sampleRate);
    void setParameters (const float& threshold,
                        const float& ratio,
                        const float& attack,
                        const float& release,
                        const float& knee,
                        const float& peakRms);
    void configureAsPunch();
    void setPunchThreshold (float thresholdDb);

    std::unique_ptr<VCA_Channel> left, right;
};
