/*
 * Turns slider values into pop-up text and shows, fills, edits and hides the pop-up for the
 * composite knobs. Each display routine checks a mouse or edit condition, then calls
 * showValueDisplay and writeValue in that order. valueShown is set by the refresh, reset, entered
 * and wheel routines.
 */
#include "Knob_KQ_Basic.h"

namespace
{
constexpr int fadeInMs = 50;
constexpr int fadeOutMs = 60;
} // namespace

Knob_KQ_Basic::Knob_KQ_Basic() = default;

// Cancels fades without jumping them to their end state, before the animator goes away.
Knob_KQ_Basic::~Knob_KQ_Basic() { animator.cancelAllAnimations (false); }

void Knob_KQ_Basic::showValueDisplay (juce::Label& label, juce::Component& background)
{
    // Visibility is judged by the background alone; the label is assumed to follow it.
    if (background.isVisible())
        return;

    if (fadeEnabled)
    {
        animator.fadeIn (&background, fadeInMs);
        animator.fadeIn (&label, fadeInMs);
    }
    else
    {
        // A faded-out proxy leaves the real component at alpha 0.
        background.setAlpha (1.0f);
        label.setAlpha (1.0f);
        background.setVisible (true);
        label.setVisible (true);
    }

    // Re-adding makes both children of this knob again, on top, whichever branch ran.
    addAndMakeVisible (background);
    addAndMakeVisible (label);
}

void Knob_KQ_Basic::hideValueDisplay (juce::Label& label, juce::Component& background)
{
    if (!background.isVisible())
        return;

    if (fadeEnabled)
    {
        // Only parts on screen get a fade proxy, since the components themselves are hidden at
        // once below.
        for (auto* part : {static_cast<juce::Component*> (&background), static_cast<juce::Component*> (&label)})
            if (part->isShowing())
                animator.animateComponent (part, part->getBounds(), 0.0f, fadeOutMs, true, 1.0, 1.0);
    }

    background.setVisible (false);
    label.setVisible (false);
    label.setText ({}, juce::dontSendNotification);
}

void Knob_KQ_Basic::applyZeroText (juce::Slider& slider,
                                   juce::Label& label,
                                   int decimalPlaces,
                                   const juce::String& textSuffix)
{
    // Tables indexed by decimalPlaces. With 1 decimal and no multiplier, -0.03 would print as
    // "-0.0"; it lies inside (-0.05, 0), so the label becomes "0.0" plus the suffix. Exactly -0.05
    // stays as written.
    static constexpr const char* zeros[] = {"0", "0.0", "0.00", "0.000"};
    static constexpr double bounds[] = {-0.5, -0.05, -0.005, -0.0005};

    if (decimalPlaces < 0 || decimalPlaces > 3)
        return;

    const auto v = slider.getValue();
    // Tests the raw slider value, not the multiplied or mapped one. It overwrites whatever
    // valueText produced, range texts included.
    if (v > bounds[decimalPlaces] && v < 0.0)
        label.setText (juce::String (zeros[decimalPlaces]) + textSuffix, juce::dontSendNotification);
}

juce::String Knob_KQ_Basic::valueText (double value, int decimalPlaces) const
{
    const auto numeric = [&] { return juce::String ((double) valueMultiplier * value, decimalPlaces) + suffix; };

    switch (displayMode)
    {
        case 1:
            return numeric();
        case 2:
        {
            // Linear map from [mapInMin, mapInMax] to [mapOutMin, mapOutMax]. For example, with in
            // 0..1 and out 20..20000, a value of 0.5 gives 10010.
            const auto t = ((float) value - mapInMin) / (mapInMax - mapInMin) * (mapOutMax - mapOutMin) + mapOutMin;
            return juce::String (t, decimalPlaces) + suffix;
        }
        case 3:
            // An empty minText or maxText turns that end off; otherwise values at or past the
            // threshold show the text.
            if (minText.isNotEmpty() && value <= minTextValue)
                return minText;
            if (maxText.isNotEmpty() && value >= maxTextValue)
                return maxText;
            return numeric();
        default:
            return {};
    }
}

void Knob_KQ_Basic::writeValue (juce::Slider& slider, juce::Label& label, int decimalPlaces)
{
    if (displayMode == 0)
        return;

    label.setText (valueText (slider.getValue(), decimalPlaces), juce::dontSendNotification);
    applyZeroText (slider, label, decimalPlaces, suffix);
}

void Knob_KQ_Basic::displayChangedValue (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    showValueDisplay (label, background);
    writeValue (slider, label, decimals);
}

void Knob_KQ_Basic::refreshValueDisplay (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    // Refreshes only while the slider is held, that is, during a drag.
    if (!slider.isMouseButtonDown())
        return;

    showValueDisplay (label, background);
    writeValue (slider, label, decimals);
    valueShown = true;
}

void Knob_KQ_Basic::resetToDefault (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    // Skips the reset when the pointer is on the label or the label is being edited, so clicks
    // there go to the editor.
    if (label.isMouseOver() || label.isBeingEdited())
        return;

    showValueDisplay (label, background);
    // setValue changes the value at once and only delays the listeners, so writeValue already
    // reads the default.
    slider.setValue (defaultValue, juce::sendNotificationAsync);
    writeValue (slider, label, decimals);
    valueShown = true;
}

void Knob_KQ_Basic::displayEnteredValue (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    if (label.isBeingEdited())
    {
        if (slider.isMouseOver())
            return;

        // Still owned here; showValueDisplay adds them again.
        removeChildComponent (&background);
        removeChildComponent (&label);
        label.setText ({}, juce::dontSendNotification);
        return;
    }

    if (label.isMouseOver())
        return;

    writeValue (slider, label, decimals);
    valueShown = true;
}

void Knob_KQ_Basic::editValue (juce::Slider& slider, juce::Label& label, juce::Component& background, int decimalPlaces)
{
    // Uses the caller's decimals rather than `decimals`, then opens the label's text editor.
    if (!slider.isMouseOverOrDragging())
        return;

    showValueDisplay (label, background);
    writeValue (slider, label, decimalPlaces);
    label.showEditor();
}

void Knob_KQ_Basic::displayWheelValue (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    if (!slider.isMouseOver())
        return;

    showValueDisplay (label, background);
    writeValue (slider, label, decimals);
    valueShown = true;
}

void Knob_KQ_Basic::displayHoverValue (juce::Slider& slider, juce::Label& label, juce::Component& background)
{
    // Hover shows the value only over the slider, with no button held and the label idle.
    if (label.isMouseOver() || label.isBeingEdited() || slider.isMouseButtonDown() || !slider.isMouseOver())
        return;

    showValueDisplay (label, background);
    writeValue (slider, label, decimals);
}
