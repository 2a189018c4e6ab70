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

void Gain_Reduction_Meter::setOrientation (int o) { orientation = o; }

void Gain_Reduction_Meter::setRange (float exponent, float floor, float releaseSetting)
{
    curveExponent = exponent;
    floorDb = floor;
    inverseRange = 1.0f / (0.0f - floor);
    release = releaseSetting;
    // Halves over 4 % of the release, counted in frames of the creation rate. A meter built before
    // the processor knew its rate has no decay.
    const double frames = creationSampleRate * 0.04 * (release * 0.01);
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
}

void Gain_Reduction_Meter::paint (juce::Graphics& g)
{
    heldGainLeft = (float) std::max (gainLeft, (double) decayedGainLeft);
    heldGainRight = (float) std::max (gainRight, (double) decayedGainRight);

    // A deeper reduction shows one frame late: the bar first falls to 1.03 x the decay.
    const double lag = (gainLeft > 0.00001 && gainRight > 0.00001) ? 1.03 : 1.0;
    decayedGainLeft = (float) (decayCoefficient * gainLeft * lag);
    decayedGainRight = (float) (decayCoefficient * gainRight * lag);

    const auto toDb = [] (float gain)
    { return gain > 0.0f ? std::fmax (20.0f * std::log10 (gain), -100.0f) : -100.0f; };
    displayDbLeft = toDb (heldGainLeft);
    displayDbRight = toDb (heldGainRight);

    const double u = mapLevelToUnit (std::min (heldGainLeft, heldGainRight), floorDb, inverseRange, curveExponent);
    const double s = processor.currentUiScale;

    if (orientation == 1)
    {
        const double p = height - u * height;
        g.setColour (verticalBarColour);
        g.fillRect (juce::Rectangle<float> ((float) s, 0.0f, (float) ((width - 1.15 * s) - s), (float) p));
        return;
    }

    g.setColour (horizontalBackColour);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
    const double p = u * width;
    g.setColour (horizontalBarColour);
    g.fillRect (juce::Rectangle<float> ((float) p, 0.0f, (float) (width - p), (float) height));
}
