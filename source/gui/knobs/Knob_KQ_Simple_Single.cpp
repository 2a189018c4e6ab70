/*
 * A rotating-picture knob with a transparent label over its whole area. It is attached to a
 * parameter only when the ID names one. Value changes and mouse releases redraw the angle.
 * resetArmed decides whether a modifier release sets resetValue.
 */
#include "Knob_KQ_Simple_Single.h"

#include "gui/knobs/ReadoutKnob.h"

Knob_KQ_Simple_Single::Knob_KQ_Simple_Single (KQ_Plugin_Template& p, const juce::String& id, int distance, int overdraw)
    : processor (p)
{
    hiddenLabel = std::make_unique<juce::Label>();
    // A fully transparent label covering the component (see resized); its mouse events are
    // forwarded here.
    hiddenLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    hiddenLabel->addMouseListener (this, true);
    addAndMakeVisible (*hiddenLabel);

    knob = std::make_unique<Single_Image_Knob2> (overdraw, translucent);

    // JUCE's attachment dereferences the parameter unchecked; the option knobs have no parameter.
    if (processor.apvts.getParameter (id) != nullptr)
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, id, *knob);

    // Turns off the slider's own double-click return; resetting is done in mouseUp.
    knob->setDoubleClickReturnValue (false, 1.0, juce::ModifierKeys::altModifier);
    knob->addListener (this);
    addAndMakeVisible (*knob);

    dragDistance = distance;
    // Needs dragDistance set just above, since the sensitivity derives from it.
    updateDragExtent();

    addMouseListener (this, true);
    setPaintingIsUnclipped (true);

    if (translucent)
        knob->setBufferedToImage (false);
}

Knob_KQ_Simple_Single::~Knob_KQ_Simple_Single()
{
    // Drops the attachment while the knob it refers to still exists, then detaches the listener.
    attachment.reset();
    knob->removeListener (this);
}

void Knob_KQ_Simple_Single::setImage (const juce::Image& picture, int x, int y, float pictureScale)
{
    image = picture;
    knobX = x;
    knobY = y;
    imageScale = pictureScale;
    knob->setImage (picture);
}

void Knob_KQ_Simple_Single::setScale (float s)
{
    knob->setBounds (KnobLayout::scaled ((float) knobX,
                                         (float) knobY,
                                         (float) image.getWidth() * imageScale,
                                         (float) image.getHeight() * imageScale,
                                         s));
}

void Knob_KQ_Simple_Single::setMouseUpOption (float value)
{
    resetValue = value;
    resetArmed = true;
}

void Knob_KQ_Simple_Single::updateDragExtent()
{
    knob->setMouseDragSensitivity (KnobLayout::dragExtent (processor, dragDistance));
}

void Knob_KQ_Simple_Single::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == knob.get())
        e.source.enableUnboundedMouseMovement (true);
}

void Knob_KQ_Simple_Single::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != knob.get())
        return;

    KnobLayout::returnPointer (e);
    // Dragging changes the value with the button held, which clears resetArmed. So a modifier
    // release resets only after a click that moved nothing, or after setMouseUpOption.
    if (KnobLayout::hasResetModifier (e.mods) && resetArmed)
        knob->setValue ((double) resetValue, juce::sendNotificationAsync);
    refreshAngle();
    resetArmed = true;
}

void Knob_KQ_Simple_Single::resized() { hiddenLabel->setBounds (getLocalBounds()); }

void Knob_KQ_Simple_Single::sliderValueChanged (juce::Slider* slider)
{
    if (slider != knob.get())
        return;

    refreshAngle();
    resetArmed = !knob->isMouseButtonDown();
}

// Reapplies the knob's own rotation range; called after each value change and on mouse release.
void Knob_KQ_Simple_Single::refreshAngle() { knob->setRotationRange (knob->rotationRange); }
