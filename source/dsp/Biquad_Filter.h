#pragma once

#include <cmath>
#include <cstdint>

// Second-order filter (transposed direct form II) of the compressor's detector path.
class Biquad_Filter
{
public:
    enum Type : int32_t
    {
        HighPass = 1,
        Peak = 4,
        LowShelf = 5,
        HighShelf = 6
    };

    // Designs the filter for a frequency normalised to the sample rate (0 < f < 0.5), Q and gain in dB.
    // The filter state is kept, so a redesign does not click.
    void setup (int32_t newType, double normalisedFrequency, double q, double gainDb);

    double processSample (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x + z2 - a1 * y;
        z2 = b2 * x - a2 * y;
        if (!std::isfinite (y))
        {
            // An overflowing input must not leave the state stuck at inf or NaN.
            z1 = z2 = 0.0;
            return 0.0;
        }
        return y;
    }

    int32_t type = 0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;
    double K = 0.5;
    double inverseQ = 0.707;
    double gain = 0.0;
    double z1 = 0.0, z2 = 0.0;
    double shelfFactor = 0.5;

private:
    void design();
};
