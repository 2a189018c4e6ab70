#pragma once

#include "gui/knobs/ReadoutKnob.h"
#include "gui/widgets/Single_Image_Slider.h"

// The small horizontal parameter slider: the same composite as the large knob around an image
// slider. Its delays run on separate timers, one id per delay (hover 1, drag refresh 2, hide 3).
class Knob_KQ_Slider final : public ReadoutKnob<Knob_KQ_Slider, Single_Image_Slider, juce::MultiTimer>
{
public:
    Knob_KQ_Slider (KQ_Plugin_Template& processor,
                    const juce::String& parameterID,
                    int dragDistance,
                    float labelFontHeight,
                    int hoverDelayMs,
                    int thumbOverdraw,
                    int fillOverdraw);
    ~Knob_KQ_Slider() override;

    // The three trailing flags select nothing: the slider is always horizontal with a fill.
    void setSliderImages (const juce::Image& thumbImage,
                          const juce::Image& fillImage,
                          int x,
                          int y,
                          float pictureScale,
                          int travelPixels,
                          bool,
                          bool,
                          bool);
    // Sizes the slider for UI scale s: the scaled thumb plus the scaled travel.
    void setScale (float s);

    void timerCallback (int timerID) override;

    // Unscaled distance the thumb moves over the whole range.
    float travel = 1.0f;

private:
    using Base = ReadoutKnob<Knob_KQ_Slider, Single_Image_Slider, juce::MultiTimer>;
    friend Base;

    static constexpr bool returnsPointer = false;
    static constexpr bool marksTypedRepaint = false;

    // Alt keeps the pointer visible and confined while dragging.
    static bool hidesPointerWhileDragging (const juce::MouseEvent& e) { return !e.mods.isAltDown(); }
    void refreshPicture() { knob->updateGeometry(); }
    void startDelay (int delay, int ms) { startTimer (delay, ms); }
    void stopDelay (int delay) { stopTimer (delay); }
    bool isDelayRunning (int delay) const { return isTimerRunning (delay); }
    bool hoverBlocked() const { return isTimerRunning (hoverDelay); }
    bool hideCancellable() const { return isTimerRunning (delayedHide); }
    static void markHoverDelay() {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob_KQ_Slider)
};
