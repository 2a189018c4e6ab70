#pragma once

// Alternating one-pole high-pass, a sine law driven past unity that folds back beyond |x| = 1, and a
// slew-rate limiter. Each channel has its own filter states and last output; the channels share the
// alternation.
class ClassA_Hot_Saturator
{
public:
    // Sets the filter coefficient for the rate; clears no state.
    void prepare (double newSampleRate) noexcept;
    void processMono (double* samples, int count) noexcept;
    void processStereo (double* left, double* right, int count) noexcept;

    double sampleRate = 44100.0;
    bool alternate = true;
    double highpassStateA[2] = {0.0, 0.0};
    double highpassStateB[2] = {0.0, 0.0};
    double previousOutput[2] = {0.0, 0.0};
    double rateFactor = 1.0;

private:
    double processSample (double x, int channel, double coefficient) noexcept;
};
