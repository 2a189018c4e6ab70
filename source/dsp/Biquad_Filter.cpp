/*
 * Computes coefficients for a transposed-direct-form-II biquad from a type, a normalised
 * frequency, Q and gain in dB. setup stores the parameters, prewarps the frequency into K, zeroes
 * any non-finite coefficient or state value, then calls design to fill b0, b1, b2, a1 and a2. In
 * each gain-dependent type, the cut branch swaps the boost branch's numerator and denominator, so
 * a cut of g dB is the exact reciprocal of a boost of g dB.
 */
#include "Biquad_Filter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

inline void repair (double& value)
{
    if (!std::isfinite (value))
        value = 0.0;
}
} // namespace

void Biquad_Filter::setup (int32_t newType, double normalisedFrequency, double q, double gainDb)
{
    type = newType;
    inverseQ = 1.0 / q;
    // Maps Q into a shelf slope factor: Q 0.2 gives 5 and Q 12 gives 1; for example, Q 7.15 gives
    // 1 / (6.95 / 11.8 + 0.2), about 1.27.
    shelfFactor = 1.0 / ((q - 0.2) / 11.8 + 0.2);

    // Keep the frequency strictly inside (0, Nyquist) so the prewarped K stays finite and positive.
    const double f = normalisedFrequency > 1e-9 ? std::min (normalisedFrequency, 0.49) : 1e-9;
    // Bilinear prewarp: f = 0.25 gives K = tan(pi / 4) = 1.
    K = std::tan (pi * f);

    // Only non-finite values are zeroed; finite z1 and z2 survive so the running signal carries on
    // through the new coefficients.
    for (double* v : {&b0, &b1, &b2, &a1, &a2, &z1, &z2})
        repair (*v);

    gain = gainDb;
    design();
}

void Biquad_Filter::design()
{
    // Linear amplitude of the gain's magnitude; 6 dB gives A of about 1.995, and 0 dB gives A = 1,
    // where boost and cut branches agree.
    const double A = std::pow (10.0, std::abs (gain) / 20.0);
    const double W = K * K;
    const bool boost = gain >= 0.0;

    switch (type)
    {
        case HighPass:
        {
            // n normalises every coefficient so that the leading denominator term a0 is 1.
            const double n = 1.0 / (1.0 + K * inverseQ + W);
            b0 = n;
            b1 = -2.0 * n;
            b2 = n;
            a1 = 2.0 * (W - 1.0) * n;
            a2 = (1.0 - K * inverseQ + W) * n;
            break;
        }
        case Peak:
        {
            const double V = K * inverseQ;
            if (boost)
            {
                const double n = 1.0 / (1.0 + V + W);
                b0 = (1.0 + A * V + W) * n;
                b1 = 2.0 * (W - 1.0) * n;
                b2 = (1.0 - A * V + W) * n;
                a1 = b1;
                a2 = (1.0 - V + W) * n;
            }
            else
            {
                const double n = 1.0 / (1.0 + A * V + W);
                b0 = (1.0 + V + W) * n;
                b1 = 2.0 * (W - 1.0) * n;
                b2 = (1.0 - V + W) * n;
                a1 = b1;
                a2 = (1.0 - A * V + W) * n;
            }
            break;
        }
        case LowShelf:
        {
            const double P = K * shelfFactor;
            const double r = std::sqrt (2.0);
            const double q = std::sqrt (2.0 * A);
            if (boost)
            {
                const double n = 1.0 / (1.0 + r * P + W);
                b0 = (1.0 + q * P + A * W) * n;
                b1 = 2.0 * (A * W - 1.0) * n;
                b2 = (1.0 - q * P + A * W) * n;
                a1 = 2.0 * (W - 1.0) * n;
                a2 = (1.0 - r * P + W) * n;
            }
            else
            {
                const double n = 1.0 / (1.0 + q * P + A * W);
                b0 = (1.0 + r * P + W) * n;
                b1 = 2.0 * (W - 1.0) * n;
                b2 = (1.0 - r * P + W) * n;
                a1 = 2.0 * (A * W - 1.0) * n;
                a2 = (1.0 - q * P + A * W) * n;
            }
            break;
        }
        case HighShelf:
        {
            const double P = K * shelfFactor;
            const double r = std::sqrt (2.0);
            const double q = std::sqrt (2.0 * A);
            if (boost)
            {
                const double n = 1.0 / (1.0 + r * P + W);
                b0 = (A + q * P + W) * n;
                b1 = 2.0 * (W - A) * n;
                b2 = (A - q * P + W) * n;
                a1 = 2.0 * (W - 1.0) * n;
                a2 = (1.0 - r * P + W) * n;
            }
            else
            {
                const double n = 1.0 / (A + q * P + W);
                b0 = (1.0 + r * P + W) * n;
                b1 = 2.0 * (W - 1.0) * n;
                b2 = (1.0 - r * P + W) * n;
                a1 = 2.0 * (W - A) * n;
                a2 = (A - q * P + W) * n;
            }
            break;
        }
        default:
            // An unknown type leaves the previous coefficients in place.
            break;
    }
}
