#pragma once

#include "gui/layout/LayoutTable.h"

#include <juce_graphics/juce_graphics.h>

// Where the save and delete dialogs sit: the dialog picture at dialogScale of its half size,
// centred horizontally one unit to the right and raised above the vertical centre. Products are
// formed in double precision from the single-precision factor and truncated toward zero.
namespace DialogLayout
{
struct Origin
{
    float x, y;
    juce::Rectangle<int> bounds;
};

inline int truncated (double v) { return (int) v; }

inline Origin dialog (int width, int height, float scale, int pictureWidth, int pictureHeight)
{
    const double f = Layout::dialogScale, s = scale;
    const double w = pictureWidth * 0.5 * f * s;
    const double h = pictureHeight * 0.5 * f * s;
    const auto x0 = (float) ((width - w) * 0.5 + s * Layout::dialogXShift);
    const auto y0 = (float) ((height - h) * 0.5 - Layout::dialogYShift * s);
    return {x0, y0, {truncated (x0), truncated (y0), truncated (w), truncated (h)}};
}

// A rectangle given in design units relative to the dialog's origin.
inline juce::Rectangle<int> inDialog (const Origin& o, float scale, float x, float y, float w, float h)
{
    const double f = Layout::dialogScaleExact, s = scale;
    return {truncated (x * f * s + o.x), truncated (y * f * s + o.y), truncated (w * f * s), truncated (h * f * s)};
}

// A button at its picture's half size times dialogScale.
inline juce::Rectangle<int>
button (const Origin& o, float scale, juce::Point<float> at, int pictureWidth, int pictureHeight)
{
    const double f = Layout::dialogScale, s = scale;
    const auto area = inDialog (o, scale, at.x, at.y, 0, 0);
    return area.withSize (truncated (pictureWidth * 0.5 * f * s), truncated (pictureHeight * 0.5 * f * s));
}
} // namespace DialogLayout
