/*
 * The film-strip parameter knob built on ReadoutKnob with a single juce::Timer. setKnobImage
 * stores the strip and must precede setScale, which sizes one frame. timerCallback passes every
 * timerState but delayedHide to the base's delayElapsed and handles the delayed hide itself.
 */
#include "Knob_KQ_Mod.h"

Knob_KQ_Mod::Knob_KQ_Mod (
    KQ_Plugin_Template& p, const juce::String& id, int distance, float labelFontHeight, int hoverMs, int overdraw)
    : Base (p, id, distance, labelFontHeight, hoverMs, overdraw)
{
}

// Stops the timer so no callback runs while the knob is being destroyed.
Knob_KQ_Mod::~Knob_KQ_Mod() { stopTimer(); }

void Knob_KQ_Mod::setKnobImage (const juce::Image& image, int frames, int x, int y, float pictureScale, bool horizontal)
{
    knobImage = image;
    frameCount = frames;
    knobX = x;
    knobY = y;
    imageScale = pictureScale;
    stripHorizontal = horizontal;
    knob->setStrip (image, frames, horizontal);
}

void Knob_KQ_Mod::setScale (float s)
{
    // jmax guards against zero frames. For example, a 6400-pixel horizontal strip with 64 frames
    // gives 100-pixel-wide frames.
    const auto frames = juce::jmax (1, frameCount);
    const auto width = stripHorizontal ? knobImage.getWidth() / frames : knobImage.getWidth();
    const auto height = stripHorizontal ? knobImage.getHeight() : knobImage.getHeight() / frames;

    knob->setBounds (
        KnobLayout::scaled ((float) knobX, (float) knobY, (float) width * imageScale, (float) height * imageScale, s));
    knob->setScale (s);
    knob->updateFrame();
}

void Knob_KQ_Mod::setTwoRangeDisplay (int decimalPlaces,
                                      float multiplier,
                                      const juce::String& textSuffix,
                                      float defaultVal,
                                      float inMin,
                                      float inMax,
                                      float outMin,
                                      float outMax)
{
    mapInMin = inMin;
    mapInMax = inMax;
    mapOutMin = outMin;
    mapOutMax = outMax;
    displayMode = 2;
    decimals = decimalPlaces;
    valueMultiplier = multiplier;
    suffix = textSuffix;
    defaultValue = defaultVal;
    resetArmed = true;
}

void Knob_KQ_Mod::setInvertMappedInput (bool shouldInvert) { invertMappedInput = shouldInvert; }

void Knob_KQ_Mod::bufferKnobImage()
{
    // Buffers only when no cached image exists, so repeated calls keep the first cache.
    if (knob->getCachedComponentImage() == nullptr)
        knob->setBufferedToImage (true);
}

void Knob_KQ_Mod::timerCallback()
{
    if (timerState != delayedHide)
    {
        delayElapsed (timerState);
        return;
    }

    // The hide happens only if still requested; either way the timer stops and timerState returns
    // to 0.
    if (hidePending)
    {
        hideValueDisplay();
        hidePending = false;
    }
    stopTimer();
    timerState = 0;
}
