#include "GainReduction_Curve.h"

#include "core/PluginProcessor.h"
#include "core/UserSettings.h"

#include <algorithm>
#include <cmath>

GainReduction_Curve::GainReduction_Curve (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("GainReduction_Curve");
    setVisible (true);
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    inputHistory.fill (2000.0f);
    outputHistory.fill (2000.0f);
    reductionHistory.fill (0.0f);
    inputIndex = outputIndex = reductionIndex = 0;

    const auto options = UserOptions::get();
    baseColours[4] = baseColours[4].withHue ((float) options.Graph_Color_Back);
    updateColours();
    baseColours[2] = baseColours[2].withHue ((float) options.Graph_Color_GR);
    updateColours();
    brightness = (float) options.Graph_Bri_Wave;
    updateColours();
}

GainReduction_Curve::~GainReduction_Curve() = default;

void GainReduction_Curve::setRange (double newExponent, double floor, double newSpacing)
{
    const double s = processor.currentUiScale;
    exponent = newExponent;
    floorDb = floor;
    spacing = newSpacing;
    inverseRange = (float) (1.0 / (0.0 - floor));
    lineScale = (float) std::max (s, 1.0);
    pointStep = (float) ((double) lineScale * spacing);
    yOffset = (float) s;
    pointCount = (float) (int) ((double) drawWidth / lineFactor);
    reductionOffset = (float) (s * 0.0);
    inputLineWidth = (float) (1.2 * s);
    outputLineWidth = (float) (1.4 * s);
    reductionLineWidth = (float) (1.8 * s);
    gradientHeight = (float) (200.0 * s);
}

void GainReduction_Curve::setDrawWidth (double width) { drawWidth = (float) width; }

double GainReduction_Curve::levelToY (double level) const
{
    const auto v = (float) level;
    float db = v > 0.0f ? std::fmax (20.0f * std::log10 (v), -100.0f) : -100.0f; // NaN fails v > 0
    db = std::fmin (db, 0.0f);
    const auto floor = (float) floorDb;
    float t = (std::fmax (db, floor) - floor) * inverseRange;
    if ((float) exponent != 1.0f)
        t = std::pow (t, (float) exponent);
    const auto h = (float) getHeight();
    return h - h * t;
}

void GainReduction_Curve::push (std::array<float, ringSize>& ring, int& index, double level)
{
    if (--index < 0)
        index += ringSize;
    ring[(size_t) index] = (float) levelToY (level);
}

void GainReduction_Curve::pushInputLevel (double level) { push (inputHistory, inputIndex, level); }

void GainReduction_Curve::pushOutputLevel (double level)
{
    push (outputHistory, outputIndex, level);
    const float s = processor.currentUiScale;
    const int w = std::min (getWidth(), (int) (s * drawWidth));
    const int h = std::min (getHeight(), (int) (s * 281.0f));
    if (w > 0 && h > 0)
        repaint (0, 0, w, h);
}

void GainReduction_Curve::pushGainReduction (double gain) { push (reductionHistory, reductionIndex, gain); }

void GainReduction_Curve::setReductionHue (double hue)
{
    baseColours[2] = baseColours[2].withHue ((float) hue);
    updateColours();
}

void GainReduction_Curve::setBackHue (double hue)
{
    baseColours[4] = baseColours[4].withHue ((float) hue);
    updateColours();
}

void GainReduction_Curve::updateColours()
{
    static constexpr std::array<double, 5> alphaFactors{0.6, 0.4, 0.82, 0.3, 0.5};
    for (size_t i = 0; i < drawColours.size(); ++i)
        drawColours[i] = baseColours[i].withAlpha ((float) ((double) brightness * alphaFactors[i]));
}

void GainReduction_Curve::paint (juce::Graphics& g)
{
    const double option = UserOptions::get().Graph_Bri_Wave;
    if ((double) brightness != option)
    {
        brightness = (float) option;
        updateColours();
    }

    const float s = processor.currentUiScale;
    const float right = s * drawWidth;
    const auto x = [&] (int i) { return right - (float) i * pointStep; };
    const int count = (int) pointCount;

    wavePath.clear();
    wavePath.startNewSubPath ((float) getWidth(), (float) getHeight());
    for (int i = 0, index = inputIndex; i < count; ++i, index = (index + 1) % ringSize)
        wavePath.lineTo (x (i), inputHistory[(size_t) index] + yOffset);
    wavePath.lineTo (0.0f, (float) getHeight());
    wavePath.closeSubPath();
    g.setGradientFill (juce::ColourGradient (drawColours[3], 0.0f, 0.0f, drawColours[4], 0.0f, gradientHeight, false));
    g.fillPath (wavePath);

    // One segment of one trace; the three traces are drawn segment by segment, interleaved.
    const auto segment = [&] (int i, juce::Colour colour, const auto& history, int start, float offset, float width)
    {
        const auto at = [start] (int n) { return (size_t) ((start + n) % ringSize); };
        g.setColour (colour);
        g.drawLine (x (i - 1), history[at (i - 1)] + offset, x (i), history[at (i)] + offset, width);
    };
    for (int i = 1; i < count; ++i)
    {
        segment (i, drawColours[0], inputHistory, inputIndex, yOffset, inputLineWidth);
        segment (i, drawColours[1], outputHistory, outputIndex, yOffset, outputLineWidth);
        segment (i, drawColours[2], reductionHistory, reductionIndex, yOffset + reductionOffset, reductionLineWidth);
    }
}
