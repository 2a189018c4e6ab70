#pragma once

#include <atomic>

// Smooths a stereo level (and the gain reduction) for the editor's meters.
class Meter_Ballistics
{
public:
    Meter_Ballistics (float readoutTime, float initialLevel, float initialGain);

    void prepare (double sampleRate, bool smoothReadout, double attack, double activeRelease, double silentRelease);
    void process (const double& left, const double& right, const int& numSamples);

    double getLeftLevel();
    double getRightLevel();
    double getMaxLevel();
    double getMinGain();

    // Written by the audio thread, read by the gain-reduction meter.
    std::atomic<double> gainLeft{1.0}, gainRight{1.0};

private:
    std::atomic<double> levelLeft{0.0}, levelRight{0.0};
};
