#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the composite knobs with a value pop-up: how a value becomes text, and the routines
// that show the pop-up (a label over a background picture), fill it and hide it. The composite
// knobs own the slider, the label and the background and pass them in.
class Knob_KQ_Basic : public juce::Component
{
public:
    Knob_KQ_Basic();
    ~Knob_KQ_Basic() override;

    // Shows the label and its background (fading in with fadeEnabled); nothing when shown.
    void showValueDisplay (juce::Label& label, juce::Component& background);
    // Hides both (fading out with fadeEnabled) and empties the text; nothing when hidden.
    void hideValueDisplay (juce::Label& label, juce::Component& background);
    // Replaces a negative zero ("-0.0") for small negative slider values.
    void applyZeroText (juce::Slider& slider, juce::Label& label, int decimalPlaces, const juce::String& textSuffix);

    // The display updates, by the event that calls them.
    void displayChangedValue (juce::Slider& slider, juce::Label& label, juce::Component& background);
    void refreshValueDisplay (juce::Slider& slider, juce::Label& label, juce::Component& background);
    void resetToDefault (juce::Slider& slider, juce::Label& label, juce::Component& background);
    void displayEnteredValue (juce::Slider& slider, juce::Label& label, juce::Component& background);
    void editValue (juce::Slider& slider, juce::Label& label, juce::Component& background, int decimalPlaces);
    void displayWheelValue (juce::Slider& slider, juce::Label& label, juce::Component& background);
    void displayHoverValue (juce::Slider& slider, juce::Label& label, juce::Component& background);

    // The text for a slider value in the current display mode.
    juce::String valueText (double value, int decimalPlaces) const;

    bool valueShown = false;
    bool useImageCache = true;
    juce::Image knobImage;
    juce::Image backgroundImage;
    // 0 none, 1 numeric, 2 mapped numeric, 3 range texts.
    int displayMode = 0;
    int decimals = 0;
    float valueMultiplier = 1.0f;
    juce::String suffix;
    float defaultValue = 1.0f;
    float mapInMin = 0.0f, mapInMax = 1.0f;
    float mapOutMin = 0.0f, mapOutMax = 1.0f;
    juce::String minText;
    double minTextValue = 0.0;
    juce::String maxText;
    double maxTextValue = 1.0;
    juce::String parameterID;
    int hoverDelayMs = 0;
    bool valueDisplayEnabled = false;
    int dragDistance = 250;
    bool invertMappedInput = false;
    bool resetArmed = false;
    bool fadeEnabled = false;
    juce::ComponentAnimator animator;

private:
    // Value text, then zero text, with the given decimals.
    void writeValue (juce::Slider& slider, juce::Label& label, int decimalPlaces);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob_KQ_Basic)
};
