#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// The compressor engine: detectors of the six models, sidechain, glue, punch, groove, imager.
class Compressor_Core
{
public:
    explicit Compressor_Core (int32_t pluginFormat);

    void reserve (int maxChannels, int maxBlockSamples);
    void prepare (double sampleRate, int32_t numChannels);
    void startRampsAtTargets();
    void setParameters (float threshold,
                        float ratio,
                        float attack,
                        float release,
                        float knee,
                        float peakRms,
                        float range,
                        int32_t compMode,
                        float punch,
                        float groove,
                        bool scListen,
                        int32_t scFilter,
                        bool autoGain,
                        int32_t feedBack,
                        bool msMode,
                        bool stereoLink,
                        int32_t glueMagic,
                        float glueMix,
                        float imager,
                        bool bypass,
                        bool autoAttack,
                        bool autoRelease,
                        bool externalSidechain);
    void process (juce::AudioBuffer<double>& main, juce::AudioBuffer<double>& sidechain);

    // Linked-level form of the main and glue Modern detectors (off while MS Mode is on).
    void setSumBeforeRectify (bool sumFirst);

    // Engine set-up written by the processor right after construction
    double feedbackOutputWeight = 0.5, feedbackInputWeight = 0.5;

    // Published gains of the last block; read by the block routine for the meters.
    std::atomic<double> publishedGainLeft{1.0}, publishedGainRight{1.0};
    bool meteringActive = false;

private:
    int32_t format;
};
