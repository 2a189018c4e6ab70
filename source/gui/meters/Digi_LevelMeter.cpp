/*
 * Draws a stereo meter as up to seven filled rectangles, built from the level fields and the
 * orientation. It remembers what it last painted, so the owner can ask for the changed area and
 * repaint only that. The owner's order is: write the levels, call getChangedArea, repaint that
 * area; paint then rebuilds the same rectangles, stores them and fills them. Sizes, gaps, repaint
 * limits and colour slots are all cached in resized from the processor's UI scale, so a resize
 * must come before the first meaningful paint.
 */
#include "Digi_LevelMeter.h"

#include "MeterScale.h"
#include "core/Palette.h"
#include "core/PluginProcessor.h"

#include <algorithm>

Digi_LevelMeter::Digi_LevelMeter (KQ_Plugin_Template& p)
    : processor (p)
{
    colours.fill (juce::Colour (0xFF008000));
}

void Digi_LevelMeter::setOrientation (int o)
{
    orientation = o;
    // Drops the record of the last paint so the next changed area is the whole component; the
    // colour slots keep the orientation of the last resize until resized runs again.
    painted = false;
}

void Digi_LevelMeter::setRange (float exponent, float floor)
{
    curveExponent = exponent;
    floorDb = floor;
    // Lets mapLevelToUnit send the floor to 0 and 0 dB to 1: with floor -60, a level at -30 dB
    // gives 0.5 before the curve is applied.
    inverseRange = 1.0f / (0.0f - floor);
}

void Digi_LevelMeter::setPeakLevels (double left, double right)
{
    peakLeft = left;
    peakRight = right;
}

void Digi_LevelMeter::setHoldLevels (double left, double right)
{
    holdLeft = left;
    holdRight = right;
}

void Digi_LevelMeter::setRmsLevels (double left, double right)
{
    rmsLeft = left;
    rmsRight = right;
}

juce::Point<double> Digi_LevelMeter::getRepaintLimit() const noexcept
{
    return orientation == 1 ? juce::Point<double> (verticalLimitW, verticalLimitH)
                            : juce::Point<double> (horizontalLimitW, horizontalLimitH);
}

void Digi_LevelMeter::resized()
{
    const double s = processor.currentUiScale;
    width = getWidth();
    height = getHeight();
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    leftGap = s * 0.85;
    rightGap = s * 0.9;
    unit = s;
    markerHeight = s * 3.0;
    markerWidth = s * 4.0;
    verticalLimitW = 20.0 * s;
    verticalLimitH = 300.0 * s;
    horizontalLimitW = 730.0 * s;
    horizontalLimitH = 50.0 * s;
    painted = false;

    // The meaning of each colour slot depends on orientation, and paint's index tables depend on
    // this order.
    if (orientation == 1)
    {
        colours[0] = juce::Colour (Palette::meterPeak); // peak bars
        colours[1] = juce::Colour (Palette::meterHold); // hold markers
        colours[2] = juce::Colour (Palette::meterRms);  // RMS bars
    }
    else
    {
        colours[0] = juce::Colour (Palette::meterHorizontalBack); // background
        colours[1] = juce::Colour (Palette::meterHorizontalPeak); // peak bars
        colours[2] = juce::Colour (Palette::meterHorizontalHold); // hold markers
        colours[3] = juce::Colour (Palette::meterHorizontalRms);  // RMS bars
    }
}

double Digi_LevelMeter::position (double level) const noexcept
{
    const double u = mapLevelToUnit (level, floorDb, inverseRange, curveExponent);
    // Vertical bars grow up from the bottom: with height 300 and unit 0.5 the top edge is at 150.
    // Horizontal bars grow right from x 0.
    return orientation == 1 ? height - u * height : u * width;
}

Digi_LevelMeter::Rects Digi_LevelMeter::drawnRects() const
{
    const auto rect = [] (double x, double y, double w, double h)
    { return juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h); };
    Rects r;

    if (orientation == 1)
    {
        // Each half stops short of the centre or the right edge; at width 20 and scale 1, the left
        // bar spans 9.15 pixels and the right one 9.1.
        const double leftW = halfWidth - leftGap;
        const double rightW = (width - rightGap) - halfWidth;
        const auto bar = [&] (double level, double x, double w)
        {
            const double p = position (level);
            return rect (x, p, w, height - p);
        };
        r[1] = bar (peakLeft, 0.0, leftW);
        r[2] = bar (peakRight, halfWidth, rightW);
        // A hold at or below 0.0001 leaves its slot empty, so no marker is drawn and the change
        // detector sees the old marker as removed.
        if (holdLeft > 0.0001)
            r[3] = rect (0.0, position (holdLeft), leftW, markerHeight);
        if (holdRight > 0.0001)
            r[4] = rect (halfWidth, position (holdRight), rightW, markerHeight);
        // The RMS slots come after the peak slots so their bars are filled over the peak bars.
        r[5] = bar (rmsLeft, 0.0, leftW);
        r[6] = bar (rmsRight, halfWidth, rightW);
        return r;
    }

    const double topH = halfHeight - unit;
    const double bottomH = (height - unit) - halfHeight;
    r[0] = rect (0.0, 0.0, width, height);
    r[1] = rect (0.0, 0.0, position (peakLeft), topH);
    r[2] = rect (0.0, halfHeight, position (peakRight), bottomH);
    if (holdLeft > 0.0001)
        r[3] = rect (position (holdLeft), 0.0, markerWidth, topH);
    if (holdRight > 0.0001)
        r[4] = rect (position (holdRight), halfHeight, markerWidth, bottomH);
    r[5] = rect (0.0, 0.0, position (rmsLeft), topH);
    r[6] = rect (0.0, halfHeight, position (rmsRight), bottomH);
    return r;
}

juce::Rectangle<int> Digi_LevelMeter::changedSincePainted (const Rects& now) const
{
    // Before the first paint after construction, a resize or an orientation change, the whole
    // component counts as changed.
    if (!painted)
        return getLocalBounds();
    juce::Rectangle<int> area;
    for (size_t i = 0; i < now.size(); ++i)
        area = area.getUnion (MeterScale::changedBetween (paintedRects[i], now[i]));
    const auto limit = getRepaintLimit();
    return area.getIntersection (
        {0, 0, (int) std::min ((double) getWidth(), limit.x), (int) std::min ((double) getHeight(), limit.y)});
}

juce::Rectangle<int> Digi_LevelMeter::getChangedArea() const { return changedSincePainted (drawnRects()); }

void Digi_LevelMeter::paint (juce::Graphics& g)
{
    // Vertical: peak, hold and RMS colours; horizontal: background, peak, hold and RMS colours.
    static constexpr std::array<size_t, 7> verticalColour{0, 0, 0, 1, 1, 2, 2};
    static constexpr std::array<size_t, 7> horizontalColour{0, 1, 1, 2, 2, 3, 3};
    const auto& colourOf = orientation == 1 ? verticalColour : horizontalColour;

    // A paint that another repaint brought, clipped short of what changed, has the rest follow.
    const auto now = drawnRects();
    const auto changed = changedSincePainted (now);
    // The record below is overwritten with what is drawn now. A changed part that this clip does
    // not cover would therefore never be detected again, so it is queued as its own repaint.
    if (!changed.isEmpty() && !g.getClipBounds().contains (changed))
        repaint (changed);
    paintedRects = now;
    painted = true;
    // Empty rectangles, such as the background slot when vertical, are skipped.
    for (size_t i = 0; i < paintedRects.size(); ++i)
        if (!paintedRects[i].isEmpty())
        {
            g.setColour (colours[colourOf[i]]);
            g.fillRect (paintedRects[i]);
        }
}
