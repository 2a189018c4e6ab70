#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// Stereo width stage: shapes the side signal with a sine fold and removes the DC the shaping leaves.
class Stereo_Imager
{
public:
    // Derives drive, blend and the DC coefficient from the width (0..1) and the DC base.
    void updateCoefficients (double newWidth, double newDcBase);

    // Processes channels 0 and 1 of the buffer in place.
    void process (juce::AudioBuffer<double>& buffer);

    double sampleRate = 48000.0;
    int32_t numChannels = 2;
    double* left = nullptr;
    double* right = nullptr;
    double dcState = 0.0;
    double foldScale = 3.14159265358979323846;
    double shapeRange = 3.14159265358979323846 / 2.0;
    double drive = 1.0;
    double blend = 1.0;
    double rateRatio = 1.0;
    double dcCoefficient = 1.0;
    double width = 0.2;
    double dcBase = 0.2;
};
