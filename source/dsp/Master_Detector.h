#pragma once

#include <memory>

// One channel of the "Studio Master" detector; the left channel of a pair also serves as the Groove detector.
class Master_Channel
{
public:
    double processMono (const double& x);
    double processLinked (const double& l, const double& r);
};

// Detector pair of the "Studio Master" model.
class Master_Detector
{
public:
    Master_Detector();

    void prepare (double sampleRate);
    void setParameters (const double& threshold,
                        const double& ratio,
                        const double& attack,
                        const double& release,
                        const double& knee,
                        const double& peakRms);
    void configureGroove (double thresholdDb);
    void setUseGainTable (bool use);

    std::unique_ptr<Master_Channel> left, right;
};
