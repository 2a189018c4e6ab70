/*
 * Draws one gain-reduction bar for the deeper of the two channels, with a per-frame decay. The
 * owner writes gainLeft and gainRight; nextFrame computes the held and decayed gains without
 * changing state. getChangedArea and nextFrameChangesState use nextFrame to predict the next
 * paint, and paint commits the frame through advanceFrame before drawing. The last painted bar is
 * kept so that only the strip between the old and new bar ends needs repainting.
 */
#include "Gain_Reduction_Meter.h"

#include "MeterScale.h"
#include "core/Palette.h"
#include "core/PluginProcessor.h"

#include <algorithm>
#include <cmath>

Gain_Reduction_Meter::Gain_Reduction_Meter (KQ_Plugin_Template& p, int rate)
    : processor (p)
    , creationSampleRate (rate)
{
}

void Gain_Reduction_Meter::setOrientation (int o)
{
    orientation = o;
    // Forces the next changed area to cover the whole repaintable region.
    painted = false;
}

void Gain_Reduction_Meter::setRange (float exponent, float floor, float releaseSetting)
{
    curveExponent = exponent;
    floorDb = floor;
    inverseRange = 1.0f / (0.0f - floor);
    release = releaseSetting;
    // Halves over 4 % of the release, counted in frames of the creation rate. A meter built before
    // the processor knew its rate has no decay.
    const double frames = creationSampleRate * 0.04 * (release * 0.01);
    // With a creation rate of 48000 and a release of 50, frames is 48000 x 0.04 x 0.5 = 960 and
    // the coefficient is 0.5^(1/960), about 0.99928, rounded through float. A rate of 0 gives a
    // coefficient of 0, so the decayed gain is always 0 and the held gain equals the current gain.
    decayCoefficient = frames > 0.0 ? (double) (float) std::pow (0.5, 1.0 / frames) : 0.0;
}

void Gain_Reduction_Meter::setGains (double left, double right)
{
    gainLeft = left;
    gainRight = right;
}

juce::Point<double> Gain_Reduction_Meter::getRepaintLimit() const noexcept
{
    return orientation == 1 ? juce::Point<double> (verticalLimitW, verticalLimitH)
                            : juce::Point<double> (horizontalLimitW, horizontalLimitH);
}

void Gain_Reduction_Meter::resized()
{
    const double s = processor.currentUiScale;
    width = getWidth();
    height = getHeight();
    verticalLimitW = 20.0 * s;
    verticalLimitH = 300.0 * s;
    horizontalLimitW = 730.0 * s;
    horizontalLimitH = 20.0 * s;
    verticalBarColour = juce::Colour (Palette::reductionBar);
    horizontalBackColour = juce::Colour (Palette::reductionBack);
    horizontalBarColour = juce::Colour (Palette::reductionBarHorizontal);
    painted = false;
}

Gain_Reduction_Meter::Frame Gain_Reduction_Meter::nextFrame() const
{
    // A deeper reduction shows one frame late: the bar first falls to 1.03 x the decay.
    const double lag = (gainLeft > 0.00001 && gainRight > 0.00001) ? 1.03 : 1.0;
    // The held gain is the larger of the current gain and the previous decayed value. Example with
    // coefficient 0.99 and gain falling from 1 to 0.5: frame one holds max(0.5, 0.99 x 1 x 1.03) =
    // 1.0197, and frame two holds max(0.5, 0.99 x 0.5 x 1.03) = 0.50985.
    return {(float) std::max (gainLeft, (double) decayedGainLeft),
            (float) std::max (gainRight, (double) decayedGainRight),
            (float) (decayCoefficient * gainLeft * lag),
            (float) (decayCoefficient * gainRight * lag)};
}

void Gain_Reduction_Meter::advanceFrame()
{
    const auto next = nextFrame();
    heldGainLeft = next.heldLeft;
    heldGainRight = next.heldRight;
    decayedGainLeft = next.decayedLeft;
    decayedGainRight = next.decayedRight;

    const auto toDb = [] (float gain)
    { return gain > 0.0f ? std::fmax (20.0f * std::log10 (gain), -100.0f) : -100.0f; };
    displayDbLeft = toDb (heldGainLeft);
    displayDbRight = toDb (heldGainRight);
}

bool Gain_Reduction_Meter::nextFrameChangesState() const
{
    const auto next = nextFrame();
    return next.heldLeft != heldGainLeft || next.heldRight != heldGainRight || next.decayedLeft != decayedGainLeft ||
           next.decayedRight != decayedGainRight;
}

juce::Rectangle<float> Gain_Reduction_Meter::barFor (float heldLeft, float heldRight) const
{
    // The smaller gain is the deeper reduction, so the single bar follows whichever channel
    // reduces more.
    const double u = mapLevelToUnit (std::min (heldLeft, heldRight), floorDb, inverseRange, curveExponent);
    const double s = processor.currentUiScale;
    if (orientation == 1)
    {
        const double p = height - u * height;
        // Vertical: the bar is inset one scale unit on the left and 1.15 units on the right and
        // hangs down p pixels, so no reduction (u = 1) gives height 0.
        return {(float) s, 0.0f, (float) ((width - 1.15 * s) - s), (float) p};
    }
    const double p = u * width;
    // Horizontal: the bar starts at u times the width and runs to the right edge, so at the floor
    // it covers the full width.
    return {(float) p, 0.0f, (float) (width - p), (float) height};
}

juce::Rectangle<int> Gain_Reduction_Meter::changedSincePainted (juce::Rectangle<float> bar) const
{
    const auto limit = getRepaintLimit();
    const juce::Rectangle<int> repaintable (
        0, 0, (int) std::min ((double) getWidth(), limit.x), (int) std::min ((double) getHeight(), limit.y));
    return painted ? MeterScale::changedBetween (paintedBar, bar).getIntersection (repaintable) : repaintable;
}

juce::Rectangle<int> Gain_Reduction_Meter::getChangedArea() const
{
    // Uses nextFrame without advancing, so it matches what the next paint, which advances first,
    // will draw.
    const auto next = nextFrame();
    return changedSincePainted (barFor (next.heldLeft, next.heldRight));
}

void Gain_Reduction_Meter::paint (juce::Graphics& g)
{
    // Every paint uses up one frame, including a paint caused by some other repaint.
    advanceFrame();
    // A paint that another repaint brought, clipped short of what changed, has the rest follow.
    const auto bar = barFor (heldGainLeft, heldGainRight);
    const auto changed = changedSincePainted (bar);
    if (!changed.isEmpty() && !g.getClipBounds().contains (changed))
        repaint (changed);
    paintedBar = bar;
    painted = true;

    if (orientation == 1)
    {
        g.setColour (verticalBarColour);
        g.fillRect (paintedBar);
        return;
    }
    g.setColour (horizontalBackColour);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
    g.setColour (horizontalBarColour);
    g.fillRect (paintedBar);
}
