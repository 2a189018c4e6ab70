#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Loops a recorded analog noise floor into the output.
class Noise_Player
{
public:
    void load (double sampleRate, int channels);
    void addTo (juce::AudioBuffer<float>& block, const double& level);
};
