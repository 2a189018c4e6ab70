#pragma once

#include <memory>

// One channel of the "60s FET" detector.
class FET_Channel
{
public:
    double processMono (const double& x);
    double processLinked (const double& l, const double& r);
};

// Detector pair of the "60s FET" model.
class FET_Detector
{
public:
    FET_Detector();

    void prepare (double sampleRate);
    void setParameters (const float& threshold,
                        const float& ratio,
                        const float& attack,
                        const float& release,
                        const float& knee,
                        const float& peakRms);
    void setUseGainTable (bool use);

    std::unique_ptr<FET_Channel> left, right;
};
