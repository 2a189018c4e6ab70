#pragma once

// Knobs set up as the main control panel sets them up, on a prepared processor, with the
// process-wide options at their start values.

#include "gui/art/Image_Bank.h"
#include "gui/knobs/Knob_Grey.h"
#include "gui/knobs/Knob_KQ_Mod.h"
#include "gui/knobs/Knob_KQ_Simple_Single.h"
#include "gui/knobs/Knob_KQ_Slider.h"
#include "support/GuiTestSupport.h"

#include <memory>

namespace KnobTest
{
struct KnobBench
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor host;
    KQ_Plugin_Template& processor = host.processor;
    Image_Bank bank;
    Image_Bank_2 bank2;

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // Sets a parameter as the host would (automation, a preset load).
    void hostSets (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plainValue (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // A large knob: the Threshold strip, a read-out below it.
    std::unique_ptr<Knob_KQ_Mod> mod (const juce::String& id = "Threshold", int hoverMs = 0)
    {
        auto k = std::make_unique<Knob_KQ_Mod> (processor, id, 320, 12.0f, hoverMs, 1);
        k->setKnobImage (bank2[PictureB::thresholdStrip], 137, 6, 3, 0.5f, false);
        k->setBackgroundImage (bank2[PictureB::thresholdValue], 0, 72, 4, 76, 84, 16, 0.5f, 1.0f, 0.5f);
        k->setNumericDisplay (1, 1.0f, "dB", 0.0f);
        k->setBounds (0, 0, 100, 120);
        k->setScale (1.0f);
        return k;
    }

    // A small slider: the Knee thumb and fill, a read-out below it.
    std::unique_ptr<Knob_KQ_Slider> slider (const juce::String& id = "Knee", int hoverMs = 0)
    {
        auto k = std::make_unique<Knob_KQ_Slider> (processor, id, 220, 11.5f, hoverMs, 1, 0);
        k->setSliderImages (bank2[PictureB::kneeThumb], bank2[PictureB::kneeFill], 0, 22, 0.5f, 73, false, true, true);
        k->knob->setTrackGeometry (-1.0f, 3.5f, 9.0f, 2.5f);
        k->setBackgroundImage (bank2[PictureB::grooveValue], 0, 52, 4, 56, 76, 16, 0.5f, 1.0f, 0.5f);
        k->setRangeTextDisplay (1, 1.0f, "%", 25.0f, "Hard", 0.0, "Soft", 100.0);
        k->setBounds (0, 0, 120, 100);
        k->setScale (1.0f);
        return k;
    }

    // A rotating knob with the option knob picture.
    std::unique_ptr<Knob_KQ_Simple_Single> simple (const juce::String& id)
    {
        auto k = std::make_unique<Knob_KQ_Simple_Single> (processor, id, 320, 0);
        k->setImage (bank[PictureA::optionKnob], 0, 0, 0.5f);
        k->knob->setStartAngle (-135.0);
        k->knob->setRotationRange (270.0);
        k->setBounds (0, 0, 60, 60);
        k->setScale (1.0f);
        return k;
    }

    std::unique_ptr<Knob_Grey> grey()
    {
        auto k = std::make_unique<Knob_Grey> (processor, 1);
        k->setImage (bank2[PictureB::attackGrey], 6, 3, 0.5f);
        k->setBounds (0, 0, 100, 100);
        k->setScale (1.0f);
        return k;
    }
};

// The read-out is on show.
template <typename Knob>
bool readOutShown (const Knob& k)
{
    return k.background->isVisible() && k.valueLabel->isVisible();
}

inline bool hoverDelayRunning (const Knob_KQ_Mod& k) { return k.isTimerRunning() && k.timerState == 1; }
inline bool hoverDelayRunning (const Knob_KQ_Slider& k) { return k.isTimerRunning (1); }
inline bool hideDelayRunning (const Knob_KQ_Mod& k) { return k.isTimerRunning() && k.timerState == 3; }
inline bool hideDelayRunning (const Knob_KQ_Slider& k) { return k.isTimerRunning (3); }
inline bool dragRefreshRunning (const Knob_KQ_Mod& k) { return k.isTimerRunning() && k.timerState == 2; }
inline bool dragRefreshRunning (const Knob_KQ_Slider& k) { return k.isTimerRunning (2); }

inline void stopDelays (Knob_KQ_Mod& k)
{
    k.stopTimer();
    k.timerState = 0;
}
inline void stopDelays (Knob_KQ_Slider& k)
{
    for (const int id : {1, 2, 3})
        k.stopTimer (id);
}

// Runs a drag refresh tick as its timer would.
inline void fireDragRefresh (Knob_KQ_Mod& k)
{
    ASSERT_EQ (k.timerState, 2);
    k.timerCallback();
}
inline void fireDragRefresh (Knob_KQ_Slider& k) { k.timerCallback (2); }

// Fires the delayed hide as its timer would.
inline void fireHide (Knob_KQ_Mod& k) { k.timerCallback(); }
inline void fireHide (Knob_KQ_Slider& k) { k.timerCallback (3); }

// Runs the knob's paint housekeeping, as a repaint of the knob or a child would.
template <typename Knob>
void paintKnob (Knob& k)
{
    juce::Image canvas (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (canvas);
    k.paint (g);
}
} // namespace KnobTest
