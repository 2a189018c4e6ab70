#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace MeterScale
{
// The pixels that change when a filled rectangle becomes another: for a bar that keeps its sides
// and one end, only the strip between its old and new other end; otherwise both rectangles.
inline juce::Rectangle<int> changedBetween (juce::Rectangle<float> before, juce::Rectangle<float> after)
{
    if (before == after || (before.isEmpty() && after.isEmpty()))
        return {};
    if (before.isEmpty() || after.isEmpty())
        return before.getUnion (after).getSmallestIntegerContainer();

    const auto strip = [] (float a, float b) { return std::make_pair (std::min (a, b), std::max (a, b)); };
    if (before.getX() == after.getX() && before.getRight() == after.getRight())
    {
        const bool sameBottom = before.getBottom() == after.getBottom();
        if (sameBottom || before.getY() == after.getY())
        {
            const auto [top, bottom] =
                sameBottom ? strip (before.getY(), after.getY()) : strip (before.getBottom(), after.getBottom());
            return juce::Rectangle<float>::leftTopRightBottom (before.getX(), top, before.getRight(), bottom)
                .getSmallestIntegerContainer();
        }
    }
    if (before.getY() == after.getY() && before.getBottom() == after.getBottom())
    {
        const bool sameLeft = before.getX() == after.getX();
        if (sameLeft || before.getRight() == after.getRight())
        {
            const auto [left, right] =
                sameLeft ? strip (before.getRight(), after.getRight()) : strip (before.getX(), after.getX());
            return juce::Rectangle<float>::leftTopRightBottom (left, before.getY(), right, before.getBottom())
                .getSmallestIntegerContainer();
        }
    }
    return before.getUnion (after).getSmallestIntegerContainer();
}
} // namespace MeterScale
