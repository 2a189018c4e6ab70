#pragma once

#include <cmath>

// The optional RMS stage at the input of the "60s FET", "Luxe VCA", "Studio Master", "OPTO" and
// "TUBE" detectors: while its window is on it turns the signed sample into 0.7 x the running RMS,
// otherwise it passes the sample. Audio-thread state; nothing allocates.
struct Rms_Stage
{
    double coefficient = 0.0;
    double meanSquare = 0.0;
    double windowMs = 0.0; // 0 = off

    double process (double x) noexcept
    {
        if (windowMs <= 0.0)
            return x;
        meanSquare = x * x * (1.0 - coefficient) + coefficient * meanSquare;
        return 0.7 * std::sqrt (meanSquare);
    }

    // A window of 0 ms or less turns the stage off; the running mean square is kept either way.
    void setWindow (double ms, double sampleRate) noexcept
    {
        if (ms <= 0.0)
        {
            off();
            return;
        }
        windowMs = ms;
        coefficient = std::exp (std::log (0.1) / (ms * 0.001 * sampleRate));
    }

    void off() noexcept
    {
        windowMs = 0.0;
        coefficient = 0.0;
    }
};
