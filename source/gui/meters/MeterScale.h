#pragma once

#include <cmath>

// Maps a linear level to its place on a meter's dB scale: 0 at the floor, 1 at 0 dB. Single
// precision throughout, as the meters draw it.
inline float mapLevelToUnit (double level, float floorDb, float inverseRange, float curveExponent) noexcept
{
    const auto v = (float) level;
    float d = v > 0.0f ? std::fmax (20.0f * std::log10 (v), -100.0f) : -100.0f;
    d = std::fmin (d, 0.0f);
    d = std::fmax (d, floorDb);
    float u = (d - floorDb) * inverseRange;
    if (curveExponent != 1.0f)
        u = std::pow (u, curveExponent);
    return u;
}
