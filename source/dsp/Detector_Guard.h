#pragma once

#include <cmath>

// Entry guard of every detector model: a non-finite detector sample reads as silence, and a finite one is
// held within +/-1e10 (+200 dBFS) so that squares, logarithms and follower states stay finite. One bad
// host sample then cannot freeze a detector's state.
inline double guardDetectorInput (double x) noexcept
{
    if (!std::isfinite (x))
        return 0.0;
    constexpr double limit = 1.0e10;
    if (x > limit)
        return limit;
    if (x < -limit)
        return -limit;
    return x;
}
