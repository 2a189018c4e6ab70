/*
 * Turns a display's size into a size preset: a name, a default UI scale, pixel limits for the
 * editor's width and height, and a bottom margin. rowFor and presetScaleFor choose the same
 * family, first by width, then by aspect, and a portrait display overrides either choice. rowFor
 * multiplies the large and wide families by the host scale inverse k, while presetScaleFor never
 * uses k. The remaining helpers turn pixel counts into float scales whose truncated product with a
 * base size reaches those pixels.
 */
#include "SizePresets.h"

#include "gui/layout/LayoutTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SizePresets
{
namespace
{
constexpr int wideDisplayWidth = 1850;
constexpr int largeDisplayWidth = 2100;
constexpr int tallNoteHeight = 1000, mediumNoteHeight = 820;
constexpr int tallDisplayHeight = 1100;
constexpr double smallNoteHeight = 820.0;

// Default-scale factors and display fractions of the limits, by preset.
constexpr float noteX1000Scale = 0.76f, noteX820Scale = 0.75f, noteSmallScale = 0.7f;
constexpr float noteMinWidth = 0.45f, noteMinHeight = 0.3f, noteMaxWidth = 0.75f;
constexpr float fullHdScale = 0.75f, wqhdScale = 0.645f;
constexpr float largeMinWidth = 0.18f, largeMinHeight = 0.22f, largeMaxWidth = 0.7f;
constexpr float wideScale = 0.57f, wideMinWidth = 0.18f, wideMinHeight = 0.26f, wideMaxWidth = 0.5f;
constexpr float verticalScale = 0.7f, verticalMinWidth = 0.52f, verticalMinHeight = 0.18f, verticalMaxWidth = 0.97f;

// H / 870 x factor in single precision.
float heightScale (int h, float factor) { return (float) h / Layout::editorWidth * factor; }

// The small-notebook scale divides in double precision.
float smallNoteScale (int h) { return (float) ((double) h / smallNoteHeight * (double) noteSmallScale); }

// The comparison is strict, so a display exactly twice as wide as tall, such as 3840 x 1920, goes
// to the Wide family.
bool tallerThanHalfWide (int w, int h) { return (double) h > (double) w * 0.5; }
} // namespace

DisplayMetrics DisplayMetrics::fallback()
{
    DisplayMetrics d;
    d.width = 1920;
    d.height = 1080;
    d.monitorArea = {0, 0, 1920, 1080};
    return d;
}

DisplayMetrics DisplayMetrics::usable() const
{
    // A non-positive width or height swaps in the whole 1920 x 1080 fallback, scales included; the
    // checks below then replace any non-finite or non-positive scale with 1 and an empty monitor
    // area with the display's own rectangle at the origin.
    auto d = width > 0 && height > 0 ? *this : fallback();
    if (!std::isfinite (d.hostScaleInverse) || d.hostScaleInverse <= 0.0f)
        d.hostScaleInverse = 1.0f;
    if (!std::isfinite (d.contextScale) || d.contextScale <= 0.0f)
        d.contextScale = 1.0f;
    if (d.monitorArea.isEmpty())
        d.monitorArea = {0, 0, d.width, d.height};
    return d;
}

Row rowFor (const DisplayMetrics& display)
{
    const auto d = display.usable();
    const int w = d.width, h = d.height;
    const float k = d.hostScaleInverse;
    const float fw = (float) w, fh = (float) h;
    Row row;

    // Example: at 1920 x 1080 the width is at least 1850, 1080 is more than 960 and the width is
    // at most 2100, so the row is Full HD with scale 1080 / editorWidth x 0.75 x k.
    if (w < wideDisplayWidth)
    {
        // The notebook family: no k in any of its values.
        if (h > tallNoteHeight)
            row.name = "Note x1000", row.defaultScale = heightScale (h, noteX1000Scale);
        else if (h > mediumNoteHeight)
            row.name = "Note x820", row.defaultScale = heightScale (h, noteX820Scale);
        else
            row.name = "Note Small", row.defaultScale = smallNoteScale (h);

        row.minWidth = fw * noteMinWidth;
        row.minHeight = fh * noteMinHeight;
        row.maxWidth = fw * noteMaxWidth;
        row.minWidthFraction = noteMinWidth;
        row.maxWidthFraction = noteMaxWidth;
    }
    else if (tallerThanHalfWide (w, h))
    {
        row.minWidth = fw * largeMinWidth * k;
        row.minHeight = fh * largeMinHeight * k;
        row.maxWidth = fw * largeMaxWidth * k;
        row.minWidthFraction = largeMinWidth;
        row.maxWidthFraction = largeMaxWidth;
        if (w <= largeDisplayWidth)
            row.name = "Full HD", row.defaultScale = heightScale (h, fullHdScale) * k;
        else
            row.name = "WQHD Over", row.defaultScale = heightScale (h, wqhdScale) * k;
    }
    else
    {
        row.name = "Wide";
        row.defaultScale = heightScale (h, wideScale) * k;
        row.minWidth = fw * wideMinWidth * k;
        row.minHeight = fh * wideMinHeight * k;
        row.maxWidth = fw * wideMaxWidth * k;
        row.minWidthFraction = wideMinWidth;
        row.maxWidthFraction = wideMaxWidth;
    }

    // Runs after the families and replaces their name, scale and width and height limits, so a
    // 1080 x 1920 display is Vertical even though its width first picked a notebook row.
    if (w < h)
    {
        row.name = "Vertical";
        row.defaultScale = fw / Layout::editorWidth * verticalScale * k;
        row.minWidth = fw * verticalMinWidth * k;
        row.minHeight = fh * verticalMinHeight * k;
        row.maxWidth = fw * verticalMaxWidth * k;
        row.minWidthFraction = verticalMinWidth;
        row.maxWidthFraction = verticalMaxWidth;
    }

    // Example: a height of 1440 gives a margin of 216 and a maximum height of 1224; a height of
    // 1080 gives 140 and 940.
    row.bottomMargin = h > tallDisplayHeight ? (int) ((double) h * 0.15) : 140;
    row.maxHeight = (float) (h - row.bottomMargin);
    return row;
}

float presetScaleFor (const DisplayMetrics& display)
{
    const auto d = display.usable();
    const int w = d.width, h = d.height;
    float scale;

    // The same branches as rowFor without k, so with k at 1 this equals the row's default scale.
    if (w < wideDisplayWidth)
        scale = h > tallNoteHeight     ? heightScale (h, noteX1000Scale)
                : h > mediumNoteHeight ? heightScale (h, noteX820Scale)
                                       : smallNoteScale (h);
    else if (tallerThanHalfWide (w, h))
        scale = heightScale (h, w <= largeDisplayWidth ? fullHdScale : wqhdScale);
    else
        scale = heightScale (h, wideScale);

    if (w < h)
        scale = (float) w / Layout::editorWidth * verticalScale;
    return scale;
}

float firstOpeningScaleFor (int displayWidth)
{
    // The thresholds are strict and rise in order, so the last one passed wins: 2560 gives 0.9,
    // 3840 gives 1.09 and exactly 4000 still gives 1.09.
    float scale = 0.8f;
    if (displayWidth > 2000)
        scale = 0.9f;
    if (displayWidth > 2800)
        scale = 0.99f;
    if (displayWidth > 3500)
        scale = 1.09f;
    if (displayWidth > 4000)
        scale = 1.12f;
    return scale;
}

float hostScaleInverseFor (int editorWidth, int screenBoundsWidth)
{
    // When either width is not yet known, the result is 1, which leaves the scale unchanged.
    if (editorWidth <= 0 || screenBoundsWidth <= 0)
        return 1.0f;
    return (float) ((double) editorWidth / (double) screenBoundsWidth);
}

float exactScale (float approximate, int pixels, float base)
{
    float scale = approximate;
    if (!std::isfinite (scale) || !std::isfinite (base) || base <= 0.0f)
        return scale;
    // Only ever raises the scale, one float step at a time, until the truncated size reaches the
    // pixel count; this covers a quotient that multiplies back to one pixel short.
    while ((int) (scale * base) < pixels)
        scale = std::nextafter (scale, std::numeric_limits<float>::infinity());
    return scale;
}

float scaleToFit (int width, int height, float baseWidth, float baseHeight)
{
    const float widthScale = exactScale ((float) width / baseWidth, width, baseWidth);
    // The width's scale wins when its truncated height fits the window; otherwise the height sets
    // the scale.
    if ((int) (baseHeight * widthScale) <= height)
        return widthScale;

    // The height is short for the width: the scale of the height, the layout narrower than the window.
    return exactScale ((float) height / baseHeight, height, baseHeight);
}

float scaleWithinLimits (float scale, const Row& row, float baseWidth, float baseHeight)
{
    // Each limit is cut to whole pixels first. Because the maximum is applied last, a lowest scale
    // above the highest gives the highest.
    const auto at = [] (float limit, float base) { return exactScale ((float) (int) limit / base, (int) limit, base); };
    const float lowest = std::max (at (row.minWidth, baseWidth), at (row.minHeight, baseHeight));
    const float highest = std::min (at (row.maxWidth, baseWidth), at (row.maxHeight, baseHeight));
    return std::min (std::max (scale, lowest), highest);
}
} // namespace SizePresets
