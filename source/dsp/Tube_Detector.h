#pragma once

#include <memory>

// One channel of the "TUBE" detector.
class Tube_Channel
{
public:
    double processMono (const double& x);
    double processLinked (const double& l, const double& r);
};

// Detector pair of the "TUBE" model.
class Tube_Detector
{
public:
    Tube_Detector();

    void prepare (double sampleRate);
    void setParameters (const float& threshold,
                        const float& ratio,
                        const float& attack,
                        const float& release,
                        const float& knee,
                        const float& peakRms);

    std::unique_ptr<Tube_Channel> left, right;
};
