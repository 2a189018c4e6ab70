#pragma once

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/SafeTextReading.h"
#include "core/UserSettings.h"
#include "gui/knobs/Knob_KQ_Basic.h"
#include "gui/widgets/CustomLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

namespace KnobLayout
{
// Mouse travel for a knob's whole range: the base distance times the layout factor and the
// user's slider weight, the factor rounded to single precision.
inline int dragExtent (const KQ_Plugin_Template& processor, int distance)
{
    const auto factor = (float) ((double) processor.layoutFactor * UserOptions::get().Option_Slider_Weight);
    return (int) (factor * (float) distance);
}

// A base-unit rectangle at UI scale s, each value plus `offset` truncated toward zero.
inline juce::Rectangle<int> scaled (float x, float y, float w, float h, float s, float offset = 0.5f)
{
    return {(int) (x * s + offset), (int) (y * s + offset), (int) (w * s + offset), (int) (h * s + offset)};
}

// Shift, Ctrl or Alt: the modifiers that turn a click into a reset.
inline bool hasResetModifier (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}

// Puts the pointer back where the button went down (after a drag that hid it).
inline void returnPointer (const juce::MouseEvent& e)
{
    auto source = e.source; // a handle; the event holds it const
    source.setScreenPosition (source.getLastMouseDownPosition());
}
} // namespace KnobLayout

// The composite parameter knob with a value read-out: an inner slider attached to a parameter,
// a read-out (a label over a background picture) shown on hover, drag, wheel, typing and
// changes that did not come from the mouse, and a transparent label under everything that only
// tracks the mouse. Derived supplies the inner slider's picture refresh, its pointer handling
// and the three delays (hover, drag refresh, delayed hide) on its own timer base Clock.
// Without a display mode (0) the display updates are skipped; a modifier-click still resets.
template <typename Derived, typename Inner, typename Clock>
class ReadoutKnob : public Knob_KQ_Basic, public juce::Slider::Listener, public juce::Label::Listener, public Clock
{
public:
    // What each delay is for; also the timer ids of a multi-timer knob.
    enum Delay
    {
        hoverDelay = 1,
        dragRefresh = 2,
        delayedHide = 3
    };

    static constexpr int hideDelayMs = 800;
    static constexpr int dragRefreshMs = 30;

    ~ReadoutKnob() override
    {
        attachment.reset();
        // The look-and-feel, a later member, is destroyed before the label: the label (and an
        // editor it may have open) lets go of it first, or JUCE asserts in debug builds.
        valueLabel->setLookAndFeel (nullptr);
        animator.cancelAllAnimations (false);
    }

    void setBackgroundImage (const juce::Image& image,
                             int x,
                             int y,
                             int labelX,
                             int labelY,
                             int labelWidth,
                             int labelHeight,
                             float pictureScale,
                             float s,
                             float offset)
    {
        backgroundImage = image;
        background->setImage (image, juce::RectanglePlacement::stretchToFit);
        background->setBounds (KnobLayout::scaled ((float) x,
                                                   (float) y,
                                                   (float) image.getWidth() * pictureScale,
                                                   (float) image.getHeight() * pictureScale,
                                                   s,
                                                   offset));
        valueLabel->setFont (ProductConstants::knobFont().withHeight (valueLabel->fontHeight * s));
        valueLabel->setBounds (
            KnobLayout::scaled ((float) labelX, (float) labelY, (float) labelWidth, (float) labelHeight, s, offset));
        valueDisplayEnabled = true;
    }

    void setNumericDisplay (int decimalPlaces, float multiplier, const juce::String& textSuffix, float defaultVal)
    {
        setDisplay (1, decimalPlaces, multiplier, textSuffix, defaultVal);
    }

    void setRangeTextDisplay (int decimalPlaces,
                              float multiplier,
                              const juce::String& textSuffix,
                              float defaultVal,
                              const juce::String& textAtMin,
                              double textAtMinValue,
                              const juce::String& textAtMax,
                              double textAtMaxValue)
    {
        minText = textAtMin;
        minTextValue = textAtMinValue;
        maxText = textAtMax;
        maxTextValue = textAtMaxValue;
        setDisplay (3, decimalPlaces, multiplier, textSuffix, defaultVal);
    }

    void setFadeAnimation (bool shouldFade) { fadeEnabled = shouldFade; }

    // Hides the read-out and, with a hover delay, arms the hover again.
    void hideValueDisplay()
    {
        if (!valueLabel->isVisible())
            return;

        Knob_KQ_Basic::hideValueDisplay (*valueLabel, *background);
        if (hoverDelayMs != 0)
        {
            self().stopDelay (hoverDelay);
            valueShown = false;
            self().startDelay (hoverDelay, hoverDelayMs);
        }
    }

    void updateDragExtent() { knob->setMouseDragSensitivity (KnobLayout::dragExtent (processor, dragDistance)); }

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override {}

    void mouseEnter (const juce::MouseEvent&) override
    {
        if ((over (*hiddenLabel) || over (*valueLabel) || over (*background)) && valueDisplayEnabled &&
            releaseState == 1)
            releaseState = 2;

        if (over (*knob) && hoverDelayMs != 0 && !self().hoverBlocked())
            self().startDelay (hoverDelay, hoverDelayMs);
    }

    void mouseExit (const juce::MouseEvent&) override {}

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (e.eventComponent == knob.get() && self().hidesPointerWhileDragging (e))
            e.source.enableUnboundedMouseMovement (true);
    }

    // Runs after the inner slider's own mouse-up (a listener comes after the component), so a
    // pointer moved back here stays where it is put.
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.eventComponent != knob.get())
            return;

        if (Derived::returnsPointer)
            KnobLayout::returnPointer (e);

        if (KnobLayout::hasResetModifier (e.mods) && resetArmed)
            resetToDefault (*knob, *valueLabel, *background);

        self().refreshPicture();
        resetArmed = true;
        releaseState = 1;
        hoverState = 1;
    }

    void mouseDoubleClick (const juce::MouseEvent&) override
    {
        if (valueDisplayEnabled && displayMode != 0)
            editValue (*knob, *valueLabel, *background, decimals);
    }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override
    {
        if (!valueDisplayEnabled)
            return;

        if (displayMode != 0)
            displayWheelValue (*knob, *valueLabel, *background);
        shownByWheel = true;
        self().stopDelay (delayedHide);
    }

    // Draws nothing: tidies the read-out whenever the knob or a child repaints.
    void paint (juce::Graphics&) override
    {
        if (releaseState == 2)
        {
            hideValueDisplay();
            releaseState = 3;
        }

        if ((shownByHover || shownByWheel) && !over (*knob) && background->isVisible())
        {
            shownByHover = shownByWheel = false;
            if (valueLabel->isVisible())
            {
                Knob_KQ_Basic::hideValueDisplay (*valueLabel, *background);
                if (hoverDelayMs != 0)
                {
                    valueShown = false;
                    self().markHoverDelay();
                }
            }
            self().stopDelay (hoverDelay);
        }

        if (self().isDelayRunning (hoverDelay) && over (*knob) == background->isVisible())
            self().stopDelay (hoverDelay);
    }

    void resized() override { hiddenLabel->setBounds (getLocalBounds()); }

    //==============================================================================
    void sliderValueChanged (juce::Slider* slider) override
    {
        if (slider != knob.get())
            return;

        self().refreshPicture();

        const bool buttonDown = knob->isMouseButtonDown();
        resetArmed = !buttonDown;

        if (!buttonDown && !processor.browserChangingValues)
        {
            hidePending = true;
            if (!over (*knob))
                self().startDelay (delayedHide, hideDelayMs);
            if (displayMode != 0)
                displayChangedValue (*knob, *valueLabel, *background);
        }

        if (over (*knob) && hidePending && self().hideCancellable())
        {
            self().stopDelay (delayedHide);
            hidePending = false;
        }
    }

    void sliderDragStarted (juce::Slider* slider) override
    {
        if (slider != knob.get())
            return;

        if (displayMode != 0)
            refreshValueDisplay (*knob, *valueLabel, *background);
        shownByHover = shownByWheel = false;
        self().stopDelay (hoverDelay);
        self().startDelay (dragRefresh, dragRefreshMs);
    }

    void sliderDragEnded (juce::Slider* slider) override
    {
        if (slider == knob.get())
            self().stopDelay (dragRefresh);
    }

    // Typed entry. Text that is not a finite number counts as 0, so the parameter never receives
    // a NaN; the slider clamps the result to its range.
    void labelTextChanged (juce::Label* label) override
    {
        if (label != valueLabel.get())
            return;

        if constexpr (Derived::marksTypedRepaint)
            knob->repaintPending = true;

        knob->setValue (typedValue (label->getText()), juce::sendNotificationAsync);

        if (over (*knob))
            displayEnteredValue (*knob, *valueLabel, *background);
    }

    // The slider value for a typed text.
    double typedValue (const juce::String& text) const
    {
        auto typed = SafeText::number (text);
        if (!std::isfinite (typed))
            typed = 0.0;

        auto value = typed;
        if (invertMappedInput && displayMode == 2)
            value = (double) (mapInMin + ((float) typed - mapOutMin) / (mapOutMax - mapOutMin) * (mapInMax - mapInMin));

        return std::isnan (value) ? 0.0 : value;
    }

    //==============================================================================
    std::unique_ptr<Inner> knob;
    std::unique_ptr<juce::ImageComponent> background;
    std::unique_ptr<CustomLabel> valueLabel;
    std::unique_ptr<juce::Label> hiddenLabel;
    int knobX = 1, knobY = 1;
    float imageScale = 1.0f;
    // 1 after a mouse-up on the knob, 2 once the pointer then reaches the read-out or the
    // hidden label, 3 once paint has hidden the read-out.
    int releaseState = 0;
    // 1 after a mouse-up on the knob; the main panel advances it.
    int hoverState = 0;
    bool shownByHover = false;
    bool shownByWheel = false;
    bool hidePending = false;
    double lastShownValue = 1e-5;
    KQ_Plugin_Template& processor;
    LabelLookAndFeel labelLookAndFeel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

protected:
    template <typename... InnerArgs>
    ReadoutKnob (KQ_Plugin_Template& p,
                 const juce::String& id,
                 int distance,
                 float labelFontHeight,
                 int hoverMs,
                 InnerArgs... innerArgs)
        : processor (p)
    {
        parameterID = id;
        hoverDelayMs = hoverMs;

        hiddenLabel = std::make_unique<juce::Label>();
        hiddenLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
        hiddenLabel->addMouseListener (this, true);
        addAndMakeVisible (*hiddenLabel);

        knob = std::make_unique<Inner> (innerArgs..., useImageCache);

        // JUCE's attachment dereferences the parameter unchecked.
        if (processor.apvts.getParameter (id) != nullptr)
            attachment =
                std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, id, *knob);
        jassert (attachment != nullptr);

        knob->setDoubleClickReturnValue (false, 1.0, juce::ModifierKeys::altModifier);
        knob->addListener (this);
        addAndMakeVisible (*knob);

        background = std::make_unique<juce::ImageComponent>();
        background->setImagePlacement (juce::RectanglePlacement::centred);

        valueLabel = std::make_unique<CustomLabel> (labelFontHeight);
        valueLabel->addListener (this);
        valueLabel->setLookAndFeel (&labelLookAndFeel);

        dragDistance = distance;
        updateDragExtent();

        addMouseListener (this, true);
        setPaintingIsUnclipped (true);

        if (useImageCache)
        {
            knob->setBufferedToImage (false);
            background->setBufferedToImage (true);
        }
    }

    // Pointer over exactly this component, its children excluded.
    static bool over (const juce::Component& c) { return c.isMouseOver (false); }

    // Delay handlers shared by both timer bases.
    void delayElapsed (int delay)
    {
        if (delay == hoverDelay)
        {
            if (!valueShown && hoverDelayMs != 0)
            {
                if (displayMode != 0)
                    displayHoverValue (*knob, *valueLabel, *background);
                shownByHover = true;
            }
        }
        else if (delay == dragRefresh)
        {
            const auto value = knob->getValue();
            if (!(value == lastShownValue) && displayMode != 0)
                refreshValueDisplay (*knob, *valueLabel, *background);
            lastShownValue = value;
        }
    }

private:
    void setDisplay (int mode, int decimalPlaces, float multiplier, const juce::String& textSuffix, float defaultVal)
    {
        displayMode = mode;
        decimals = decimalPlaces;
        valueMultiplier = multiplier;
        suffix = textSuffix;
        defaultValue = defaultVal;
        resetArmed = true;
    }

    Derived& self() { return static_cast<Derived&> (*this); }

    JUCE_DECLARE_NON_COPYABLE (ReadoutKnob)
};
