#pragma once

#include <cstdint>

// Clipper whose input gain regulates itself from the fourth power of the signal: quiet material lets the
// gain creep up towards gainCeiling, loud material pulls it down towards gainFloor. One gain serves both
// channels. Sample-rate independent.
class Harmonic_Saturator
{
public:
    void processMono (double* samples, int count) noexcept;
    void processStereo (double* left, double* right, int count) noexcept;

    uint32_t guardValue = 17;
    double gainAccumulator = 1.0;
    double gainFloor = 0.3;
    double gainCeiling = 2.0;
};
