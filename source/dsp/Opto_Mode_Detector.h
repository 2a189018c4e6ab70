#pragma once

#include <memory>

// One channel of the "OPTO" detector.
class Opto_Mode_Channel
{
public:
    double processMono (const double& x);
    double processLinked (const double& l, const double& r);
};

// Detector pair of the "OPTO" model.
class Opto_Mode_Detector
{
public:
    Opto_Mode_Detector();

    void prepare (double sampleRate);
    void setParameters (const float& threshold,
                        const float& ratio,
                        const float& attack,
                        const float& release,
                        const float& knee,
                        const float& peakRms);
    void setUseGainTable (bool use);

    std::unique_ptr<Opto_Mode_Channel> left, right;
};
