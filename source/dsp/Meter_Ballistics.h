#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Turns per-block stereo levels into meter values with attack and release ballistics, and
// hands them to the editor through four getters with optional linear read-out smoothing.
//
// Threads: process() runs on the audio thread, prepare() while no block runs, the getters on
// the message thread (they alone own the read-out smoothers). The values that cross between
// them (outputs, gains, the smoothing switch) are relaxed atomics. Nothing allocates.
class Meter_Ballistics
{
public:
    // readoutTime: the read-out ramp length, in getter calls (truncated). The level read-outs
    // start settled at initialLevel, the gain read-out at initialGain.
    Meter_Ballistics (float readoutTime, float initialLevel, float initialGain);

    // Times in seconds; a time of 0 responds instantly. Keeps the envelopes, decays them by one
    // silent step, and resets the gains to 1.0.
    void prepare (double sampleRate, bool smoothReadout, double attack, double activeRelease, double silentRelease);

    // Feeds the levels of one block, standing for numSamples samples each. Non-finite levels
    // count as 0.
    void process (const double& left, const double& right, const int& numSamples);

    double getLeftLevel();
    double getRightLevel();
    double getMaxLevel();
    double getMinGain();

    // Linear compressor gains (1.0 = no reduction): written by the audio thread, read by the
    // gain-reduction meter.
    std::atomic<double> gainLeft{1.0}, gainRight{1.0};

    // One-pole coefficient whose 10 % to 90 % rise time is about `seconds`; 1 for a time of 0.
    static double coefficient (double sampleRate, double seconds) noexcept;

private:
    using Readout = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    double readout (Readout& smoother, double value);

    // Audio-thread state (also set by prepare, which never overlaps process).
    double sampleRate = 44100.0;
    std::atomic<bool> smoothReadout{false};
    double levelLeft = 0.0, levelRight = 0.0;
    double attackCoefficient = 0.01;
    double releaseCoefficient = 1.3;
    double releaseCoefficientActive = 1.3;
    double releaseCoefficientSilent = 1.3;
    double envelopeLeft = 0.0, envelopeRight = 0.0;

    // Published to the message thread.
    std::atomic<double> outputLeft{0.0}, outputRight{0.0};

    // Message-thread read-out state.
    int readoutRate = 1;
    Readout maxSmoother, leftSmoother, rightSmoother, gainSmoother;
};
