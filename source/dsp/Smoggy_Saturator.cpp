#include "Smoggy_Saturator.h"

#include "SinePoly.h"

#include <cmath>

namespace
{
constexpr double inputLimit = 1.259;
constexpr double slewLimit = 3.1415926;
constexpr double slewWeightA = 0.1162389262;
constexpr double slewWeightB = 1.557079633;
constexpr double density = 1.4884;
constexpr double softness = 0.96;
constexpr double spread = 0.0254647908;
constexpr double angleLimit = 1.57079633;
constexpr double outputLevel = 0.98;
} // namespace

double Smoggy_Saturator::step (double x, double& previous) noexcept
{
    double a = x > inputLimit ? inputLimit : (x < -inputLimit ? -inputLimit : x);

    const double slew = a - previous;
    previous = a;

    // The argument may pass pi/2; the polynomial's value is used as it comes out.
    // The same as std::fmin (a NaN magnitude gives the limit) without a library call.
    const double magnitude = std::abs (slew);
    const double s = sinePoly5 (magnitude < slewLimit ? magnitude : slewLimit);
    const double d = (slew > 0.0 ? s : -s) * slewWeightA * a * slewWeightB;

    // One full pass per whole unit of the budget, then a softer partial pass.
    for (double budget = density; budget > 0.0; budget -= 1.0)
    {
        const double g = budget > 1.0 ? 2.0 : (softness * 0.557079633 + 1.0) * budget;
        const double lo = g - spread;
        const double hi = g + spread;

        double u = std::abs (a) + d;
        if (u > angleLimit)
            u = angleLimit;
        double v = sinePoly5 (u) * g + d;
        if (v > angleLimit)
            v = angleLimit;
        const double o = sinePoly5 (v);

        if (a > 0.0)
            a = (1.0 - lo + d) * a + (d + lo) * o;
        else
            a = (1.0 - hi + d) * a - (d + hi) * o;
    }
    return outputLevel * a;
}

void Smoggy_Saturator::processMono (double* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = step (samples[i], previousInput[0]);
}

void Smoggy_Saturator::processStereo (double* left, double* right, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        left[i] = step (left[i], previousInput[0]);
        right[i] = step (right[i], previousInput[1]);
    }
}
