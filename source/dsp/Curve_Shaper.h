#pragma once

#include <cmath>
#include <cstdint>

// Stateless per-channel waveshaper: curve 12 is a scaled hyperbolic tangent, curve 6 an asymmetric
// exponential curve. Any other curve type passes the sample through.
class Curve_Shaper
{
public:
    static constexpr int32_t analogCurve = 12;
    static constexpr int32_t classACoolCurve = 6;

    double shape (double x) const noexcept
    {
        if (curveType == analogCurve)
            return analog (x);
        if (curveType == classACoolCurve)
            return classACool (x);
        return x;
    }

    static double analog (double x) noexcept { return 0.78 * std::tanh (0.95 * x); }

    // Saturates at +0.51 for large positive input; on the negative side it overshoots to about -1.335 near
    // x = -3.45 and returns towards -0.51. The input is held within +-300 so exp() cannot overflow and turn
    // a very hot sample into NaN.
    static double classACool (double x) noexcept
    {
        constexpr double inputLimit = 300.0;
        if (x > inputLimit)
            x = inputLimit;
        else if (x < -inputLimit)
            x = -inputLimit;
        const double h = (x * 3.0) * 0.686306;
        const double numerator = std::exp (h) - std::exp (-h * (1.0 + std::exp (-0.75 * std::sqrt (std::abs (h)))));
        const double denominator = std::exp (h) + std::exp (-h);
        return 0.51 * (numerator / denominator);
    }

    int32_t curveType = 0;
};
