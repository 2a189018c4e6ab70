#pragma once

#include "gui/knobs/ReadoutKnob.h"
#include "gui/widgets/Multi_Image_Knob.h"

// The large parameter knob: a film strip attached to a parameter, with the value read-out. One
// timer serves the hover delay, the drag refresh and the delayed hide; timerState says which.
class Knob_KQ_Mod final : public ReadoutKnob<Knob_KQ_Mod, Multi_Image_Knob, juce::Timer>
{
public:
    Knob_KQ_Mod (KQ_Plugin_Template& processor,
                 const juce::String& parameterID,
                 int dragDistance,
                 float labelFontHeight,
                 int hoverDelayMs,
                 int overdraw);
    ~Knob_KQ_Mod() override;

    void setKnobImage (const juce::Image& image, int frames, int x, int y, float pictureScale, bool horizontal);
    // Places the film strip for UI scale s and draws the current frame.
    void setScale (float s);
    void setTwoRangeDisplay (int decimalPlaces,
                             float multiplier,
                             const juce::String& textSuffix,
                             float defaultVal,
                             float inMin,
                             float inMax,
                             float outMin,
                             float outMax);
    void setInvertMappedInput (bool shouldInvert);
    // Buffers the film strip to an image, once.
    void bufferKnobImage();

    void paintOverChildren (juce::Graphics&) override {}
    void timerCallback() override;

    int frameCount = 1;
    bool stripHorizontal = false;
    // What the timer does: 0 nothing, else one of the delays (hover, drag refresh, delayed hide).
    int timerState = 0;

private:
    using Base = ReadoutKnob<Knob_KQ_Mod, Multi_Image_Knob, juce::Timer>;
    friend Base;

    static constexpr bool returnsPointer = true;
    static constexpr bool marksTypedRepaint = true;

    static bool hidesPointerWhileDragging (const juce::MouseEvent&) { return true; }
    void refreshPicture() { knob->updateFrame(); }
    void startDelay (int delay, int ms)
    {
        timerState = delay;
        startTimer (ms);
    }
    void stopDelay (int delay)
    {
        if (timerState == delay)
            stopTimer();
    }
    bool isDelayRunning (int delay) const { return isTimerRunning() && timerState == delay; }
    bool hoverBlocked() const { return isTimerRunning(); }
    bool hideCancellable() const { return isTimerRunning(); }
    void markHoverDelay() { timerState = hoverDelay; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob_KQ_Mod)
};
