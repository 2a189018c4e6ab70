#pragma once

// The editor's size rules as plain functions of the display: which size preset a display gets,
// the limits and default scale of that preset, the scale a first opening starts from, and the
// fallback when no display can be measured. The editor measures the display once per step into
// a DisplayMetrics and applies these rules.

#include <juce_graphics/juce_graphics.h>

namespace SizePresets
{
// What the editor knows of the display it is on, in JUCE's logical pixels.
struct DisplayMetrics
{
    int width = 0;                    // user area (W)
    int height = 0;                   // user area (H)
    juce::Rectangle<int> monitorArea; // the display's user area with its position
    float hostScaleInverse = 1.0f;    // k: inverse of the desktop scale the editor is shown at
    float contextScale = 1.0f;        // physical pixel scale of the graphics context

    // The 1920 x 1080 display with k = 1 used when nothing could be measured.
    static DisplayMetrics fallback();
    // This display, or the fallback when its area is empty; k = 1 when k is not a finite
    // positive number.
    DisplayMetrics usable() const;
};

// One size preset as applied to a display: default scale and the window's size limits.
struct Row
{
    const char* name = "None";
    float defaultScale = 1.0f;
    float minWidth = 0.0f, minHeight = 0.0f, maxWidth = 0.0f, maxHeight = 0.0f;
    float minWidthFraction = 0.0f, maxWidthFraction = 0.0f;
    int bottomMargin = 140;
};

// The preset row for a display (its W, H and k).
Row rowFor (const DisplayMetrics& display);

// The scale a display recommends before any settings were read (no k involved).
float presetScaleFor (const DisplayMetrics& display);

// The scale of a first opening without settings, by the display's width: 0.8 up to 2000 pixels,
// then 0.9, 0.99, 1.09 and 1.12 above 2000, 2800, 3500 and 4000.
float firstOpeningScaleFor (int displayWidth);

// k from the editor's width and the width of its screen bounds (1 when either is not positive).
float hostScaleInverseFor (int editorWidth, int screenBoundsWidth);

// The scale near `approximate` at which a base length truncates to exactly `pixels`: pixels / base
// in single precision can fall a hair short, and the window would then lose a column.
float exactScale (float approximate, int pixels, float base);

// The scale at which the base size, truncated, fits inside width x height: the width's exact
// scale, or, when the height is short for it, the height's.
float scaleToFit (int width, int height, float baseWidth, float baseHeight);

// The scale brought inside the row's size limits (truncated to whole pixels, as the window gets
// them) for a base size; where the limits contradict each other, the maximum wins.
float scaleWithinLimits (float scale, const Row& row, float baseWidth, float baseHeight);
} // namespace SizePresets
