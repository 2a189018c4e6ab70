#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// A dB read-out driven by its own juce::Value: "-Inf" at -80 dB or below, a plus sign above 0,
// one decimal place. Drawn with a soft glow in the compact layout.
class DecibelText : public juce::Component, private juce::Value::Listener
{
public:
    explicit DecibelText (KQ_Plugin_Template& processor);
    ~DecibelText() override;

    juce::Value& getValueObject() noexcept { return value; }
    void setColours (juce::Colour normal, juce::Colour positive);
    void setTextLayout (juce::Justification justification, float fontHeight);

    const juce::String& getText() const noexcept { return text; }
    juce::Colour getNormalColour() const noexcept { return normalColour; }
    juce::Colour getPositiveColour() const noexcept { return positiveColour; }
    // The colour the text is drawn in now.
    juce::Colour getTextColour() const noexcept;
    juce::Justification getJustification() const noexcept { return justification; }
    float getFontHeight() const noexcept { return fontHeight; }

    // The part of the read-out that a new value repaints: its text area in the current layout.
    juce::Rectangle<int> getRepaintArea() const;

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    KQ_Plugin_Template& processor;
    juce::Value value;
    juce::String text;
    double shownValue = 0.0;
    juce::Colour normalColour{0xFF008000}, positiveColour{0xFF008000};
    juce::Justification justification{72};
    float fontHeight = 15.0f;
    int decimals = 1;
    int maximumLines = 1;
    double compactLimitW = 20.0, compactLimitH = 300.0, normalLimitW = 730.0, normalLimitH = 20.0;
    double width = 0.0, height = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecibelText)
};
