#pragma once

#include "ClassA_Hot_Saturator.h"
#include "Curve_Shaper.h"
#include "Harmonic_Saturator.h"
#include "Retro_Tape_Saturator.h"
#include "Smoggy_Saturator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// The preamp colour stage: drives the block into the saturator of the selected "Preamp Spice" and blends
// the result with an untouched copy of the block by "Preamp Mix":
//     out = saturated x (mix x wetFactor) + input x (1 - mix x dryFactor)
// Drive, wet and dry gains ramp linearly over one block whenever they changed.
//
// Type codes: -1 Harmonic, -2 Class A Hot, -3 Retro Tape, -4 Smoggy (saturator objects with state),
// 12 Analog and 6 Class A Cool (stateless curves followed by the make-up gain); 0 passes the driven block.
//
// Threading: every call runs on the audio thread (or while no block runs). Only reserve() allocates.
// process() never allocates: a block longer than the reserved size is processed in reserved-size chunks,
// with each ramp continuing across the chunks exactly as over one block.
class Preamp_Stage
{
public:
    static constexpr int defaultReservedSamples = 2048;

    Preamp_Stage();

    // Sizes the dry copy for blocks of up to maxBlockSamples (the stage handles at most two channels).
    // Call it when no block runs; it never shrinks the storage.
    void reserve (int maxChannels, int maxBlockSamples);

    // Channel count (1 or 2) and the rate the stage runs at. Clears no state and does not allocate.
    void prepare (double sampleRate, int32_t newChannelCount) noexcept;

    // Settings for the next block; the change reaches the audio through the next block's ramps.
    // wetFactor and dryFactor are written directly, before this call.
    void setType (int32_t type, double newDrive, double newMix, double newMakeupGain, bool newMakeupEnabled) noexcept;

    // Processes the first channelCount channels of the block in place; other channels are left alone.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    juce::AudioBuffer<double> inputCopy;
    int32_t channelCount = 2;
    int32_t saturationType = 0;
    double drive = 0.0;
    float mix = 0.0f;
    double makeupGain = 1.0;
    bool makeupEnabled = false;
    Curve_Shaper curveShapers[2];
    Harmonic_Saturator harmonic;
    ClassA_Hot_Saturator classAHot;
    Retro_Tape_Saturator retroTape;
    Smoggy_Saturator smoggy;
    double wetGainCurrent = 0.0;
    double dryGainCurrent = 0.0;
    double driveCurrent = 0.0;
    double wetFactor = 1.0;
    double dryFactor = 1.0;

private:
    struct Settings
    {
        int32_t type;
        bool makeupEnabled;
        double makeupGain;
    };

    void saturate (double* const* channels, int numChannels, int numSamples, const Settings& settings) noexcept;

    JUCE_DECLARE_NON_COPYABLE (Preamp_Stage)
};
