#pragma once

#include <cstdint>

// Tape stage at a fixed tape speed: an alternating one-pole high-pass, a sine input saturation, a fast and a
// slow leaky integrator (the slow one fed from 32 taps of a short history of the saturated signal) whose
// difference is saturated again, with fixed input and output trims.
class Retro_Tape_Saturator
{
public:
    static constexpr int historyLength = 132;
    static constexpr int historySize = 2 * historyLength - 1; // positions 0..131 and mirrors at +131

    struct ChannelState
    {
        double highpassStateA = 0.0, highpassStateB = 0.0;
        double fastStateA = 0.0, fastStateB = 0.0;
        double slowStateA = 0.0, slowStateB = 0.0;
    };

    Retro_Tape_Saturator();

    // Derives the coefficients for the rate; clears no state.
    void prepare (double newSampleRate) noexcept;
    void processMono (double* samples, int count) noexcept;
    void processStereo (double* left, double* right, int count) noexcept;

    double sampleRate = 44100.0;
    ChannelState left, right;
    // The history of both channels, left and right side by side in each slot, so a stereo step
    // reads each tap of both channels at once.
    double tapeHistory[historySize][2] = {};
    int32_t historyPosition = 0;
    bool alternate = true;
    double speedSetting = 0.51;
    double inputTrim;
    double outputTrim;
    double overallScale = 1.0;
    double tapeSpeed = 1.0;
    double highpassAmount = 1.0;
    double fastTaper = 1.0, fastTaperReciprocal = 1.0;
    double slowTaper = 1.0, slowTaperReciprocal = 1.0;
    double lowSpeedScale = 1.0, lowSpeedScaleReciprocal = 1.0;

private:
    double processSample (double x, ChannelState& state, int channel, int32_t position) noexcept;
    int32_t currentPosition() noexcept;
    void advance() noexcept;
};
