/*
 * Wraps a one-frame Multi_Image_Knob tied to no parameter. setImage supplies the picture and its
 * unscaled position, and setScale must follow it to size and draw the knob. The mouse handlers
 * only hide the pointer during a drag and bring it back afterwards.
 */
#include "Knob_Grey.h"

#include "gui/knobs/ReadoutKnob.h"

Knob_Grey::Knob_Grey (KQ_Plugin_Template& p, int overdraw)
    : processor (p)
{
    knob = std::make_unique<Multi_Image_Knob> (overdraw, translucent);
    addAndMakeVisible (*knob);
    // Listens to its children too, so presses on the knob reach mouseDown and mouseUp with the
    // knob as eventComponent.
    addMouseListener (this, true);
    setPaintingIsUnclipped (true);
    knob->setBufferedToImage (false);
}

Knob_Grey::~Knob_Grey() = default;

void Knob_Grey::setImage (const juce::Image& picture, int x, int y, float pictureScale)
{
    image = picture;
    knobX = x;
    knobY = y;
    imageScale = pictureScale;
    knob->setStrip (picture, 1, true);
}

void Knob_Grey::setScale (float s)
{
    knob->setBounds (KnobLayout::scaled ((float) knobX,
                                         (float) knobY,
                                         (float) image.getWidth() * imageScale,
                                         (float) image.getHeight() * imageScale,
                                         s));
    knob->setScale (s);
    knob->updateFrame();
}

void Knob_Grey::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == knob.get())
        e.source.enableUnboundedMouseMovement (true);
}

void Knob_Grey::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == knob.get())
        KnobLayout::returnPointer (e);
}
