#pragma once

#include <cmath>
#include <limits>

// Level conversions for the per-sample detector paths. std::log and std::exp with a fixed factor
// give the same results as 20 log10 (x) and 10^(x / 20) to within a few units in the last place,
// at a fraction of the cost of std::log10 and std::pow.
namespace Decibel_Math
{
constexpr double decibelsPerNeper = 8.6858896380650365530;  // 20 / ln 10
constexpr double nepersPerDecibel = 0.11512925464970228420; // ln 10 / 20

inline double toDecibels (double magnitude) noexcept { return decibelsPerNeper * std::log (magnitude); }
inline double toGain (double decibels) noexcept { return std::exp (decibels * nepersPerDecibel); }

// A magnitude below which a detector's level in dB lies certainly below an edge in dB (the
// lower knee edge, below which a gain computer leaves the gain alone), so the step can skip the
// logarithm. Kept for the last edge asked for: the edge changes only with the settings. The
// bound sits a relative 1e-9 under the exact one, far beyond any rounding of the logarithm;
// magnitudes between the two take the exact path. A non-finite edge gives 0 (never below).
struct Level_Edge
{
    double below (double edgeDecibels) noexcept
    {
        if (!(edgeDecibels == lastEdge))
        {
            lastEdge = edgeDecibels;
            magnitude = std::isfinite (edgeDecibels) ? toGain (edgeDecibels) * (1.0 - 1e-9) : 0.0;
        }
        return magnitude;
    }

    double lastEdge = std::numeric_limits<double>::quiet_NaN();
    double magnitude = 0.0;
};
} // namespace Decibel_Math
