/*
 * Shows one dB value as text. Each change to its juce::Value is turned into a string and a colour,
 * and a repaint follows only when either differs from what was shown. Both the repaint area and
 * the drawn area come from sizes cached in resized, so paint draws into an empty area until the
 * first resize. The processor's compactMeters flag, read at each call, chooses both the repaint
 * limits and the font.
 */
#include "DecibelText.h"

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"

#include <algorithm>
#include <utility>

DecibelText::DecibelText (KQ_Plugin_Template& p)
    : processor (p)
{
    value.addListener (this);
}

DecibelText::~DecibelText() { value.removeListener (this); }

void DecibelText::setColours (juce::Colour normal, juce::Colour positive)
{
    normalColour = normal;
    positiveColour = positive;
}

void DecibelText::setTextLayout (juce::Justification j, float newFontHeight)
{
    justification = j;
    fontHeight = newFontHeight;
}

juce::Colour DecibelText::getTextColour() const noexcept
{
    // The 0.01 threshold matches the band that valueChanged shows as "0.0", so 0.005 is drawn in
    // the normal colour and 0.02 in the positive one.
    return (float) shownValue > 0.01f ? positiveColour : normalColour;
}

void DecibelText::valueChanged (juce::Value&)
{
    const double v = value.getValue();
    // Taken before shownValue changes, because getTextColour reads shownValue.
    const auto shownBefore = std::make_pair (text, getTextColour());
    shownValue = v;
    text = juce::String (v, decimals, false);
    // The overrides run in order: -85 becomes "-Inf", 3.24 becomes "+3.2", and any value within
    // 0.01 of zero, such as 0.005 or -0.004, ends as "0.0" even after the plus sign was added.
    if (v <= -80.0)
        text = "-Inf";
    if (v > 0.0)
        text = "+" + text;
    if (v > -0.01 && v <= 0.01)
        text = "0.0";

    // A new value that reads and looks as the old one leaves the pixels as they are.
    if (std::make_pair (text, getTextColour()) == shownBefore)
        return;
    const auto area = getRepaintArea();
    if (!area.isEmpty())
        repaint (area);
}

juce::Rectangle<int> DecibelText::getRepaintArea() const
{
    const bool compact = processor.compactMeters;
    // Clips to the scaled limits set in resized; at UI scale 2 a compact read-out repaints at most
    // 110 x 48 pixels from its top-left corner.
    const int w = (int) std::min ((double) getWidth(), compact ? compactLimitW : normalLimitW);
    const int h = (int) std::min ((double) getHeight(), compact ? compactLimitH : normalLimitH);
    return w > 0 && h > 0 ? juce::Rectangle<int> (0, 0, w, h) : juce::Rectangle<int>();
}

void DecibelText::resized()
{
    const double s = processor.currentUiScale;
    width = getWidth();
    height = getHeight();
    compactLimitW = 55.0 * s;
    compactLimitH = 24.0 * s;
    normalLimitW = 40.0 * s;
    normalLimitH = 22.0 * s;
}

void DecibelText::paint (juce::Graphics& g)
{
    const bool compact = processor.compactMeters;
    const auto area = juce::Rectangle<int> (0, 0, (int) width, (int) height);

    if (compact)
    {
        // In the compact layout the same text is drawn first, larger and translucent, beneath the
        // real text.
        g.setFont (ProductConstants::captionFont().withHeight (fontHeight * 1.14f));
        g.setColour (juce::Colour (0x17FFFFFF));
        g.drawFittedText (text, area, justification, maximumLines, 0.0f);
    }

    g.setColour (getTextColour());
    g.setFont ((compact ? ProductConstants::captionFont() : ProductConstants::readoutFont()).withHeight (fontHeight));
    g.drawFittedText (text, area, justification, maximumLines, 0.0f);
}
