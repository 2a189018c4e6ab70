#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// The preamp colour stage: drive into one of six saturators, blended by "Preamp Mix".
class Preamp_Stage
{
public:
    void reserve (int maxChannels, int maxBlockSamples);
    void prepare (double sampleRate, int32_t channelCount);
    void setType (int32_t type, double drive, double mix, double makeupGain, bool makeupEnabled);
    void process (juce::AudioBuffer<double>& buffer);

    double wetFactor = 0.5, dryFactor = 0.5;
    double drive = 1.0, driveCurrent = 1.0;
    double mix = 0.0, wetGainCurrent = 0.0, dryGainCurrent = 0.0;
};
