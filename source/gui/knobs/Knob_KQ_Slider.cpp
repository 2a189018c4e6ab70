/*
 * The linear slider variant of ReadoutKnob, with a thumb and a fill picture. It uses a
 * juce::MultiTimer with separate IDs for the hover delay, the drag refresh and the delayed hide.
 * timerCallback passes each ID but delayedHide to the base's delayElapsed.
 */
#include "Knob_KQ_Slider.h"

Knob_KQ_Slider::Knob_KQ_Slider (KQ_Plugin_Template& p,
                                const juce::String& id,
                                int distance,
                                float labelFontHeight,
                                int hoverMs,
                                int thumbOverdraw,
                                int fillOverdraw)
    : Base (p, id, distance, labelFontHeight, hoverMs, thumbOverdraw, fillOverdraw)
{
}

Knob_KQ_Slider::~Knob_KQ_Slider()
{
    // Each delay runs on its own timer ID, so all three are stopped.
    for (auto id : {hoverDelay, dragRefresh, delayedHide})
        stopTimer (id);
}

void Knob_KQ_Slider::setSliderImages (const juce::Image& thumbImage,
                                      const juce::Image& fillImage,
                                      int x,
                                      int y,
                                      float pictureScale,
                                      int travelPixels,
                                      bool,
                                      bool,
                                      bool)
{
    knobImage = thumbImage;
    knobX = x;
    knobY = y;
    imageScale = pictureScale;
    // The travel widens the bounds in setScale. For example, a 40-pixel thumb at imageScale 1 with
    // 200 pixels of travel gives 240 before scaling by s.
    travel = (float) travelPixels;
    // The last argument is false only for a pictureScale of exactly zero.
    knob->setImages (thumbImage, fillImage, travelPixels, pictureScale != 0.0f);
}

void Knob_KQ_Slider::setScale (float s)
{
    const auto w = (float) knobImage.getWidth();
    const auto h = (float) knobImage.getHeight();
    knob->setBounds (KnobLayout::scaled ((float) knobX, (float) knobY, w * imageScale + travel, h * imageScale, s));
    knob->scale = s;
    knob->updateGeometry();
}

// The timer ID says which delay ended; only the delayed hide is handled here.
void Knob_KQ_Slider::timerCallback (int timerID)
{
    if (timerID != delayedHide)
    {
        delayElapsed (timerID);
        return;
    }

    // The hide acts only while a change without the mouse still asks for it.
    if (hidePending)
    {
        hideValueDisplay();
        stopTimer (delayedHide);
        hidePending = false;
    }
}
