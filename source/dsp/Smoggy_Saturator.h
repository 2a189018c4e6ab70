#pragma once

// Slew-dependent two-pass sine waveshaper. Each channel keeps its own last input; the channels never
// interact. Sample-rate independent.
class Smoggy_Saturator
{
public:
    void processMono (double* samples, int count) noexcept;
    void processStereo (double* left, double* right, int count) noexcept;

    double previousInput[2] = {1.0, 1.0};

private:
    static double step (double x, double& previous) noexcept;
};
