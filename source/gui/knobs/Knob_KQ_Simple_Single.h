#pragma once

#include "core/PluginProcessor.h"
#include "gui/widgets/Single_Image_Knob2.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A rotating-picture knob without a read-out: the pointer hides while dragging and returns to
// the press point, and a modifier-click resets it. Knobs made with an ID that names no parameter
// are plain sliders; their owner listens to `knob` itself.
class Knob_KQ_Simple_Single : public juce::Component, public juce::Slider::Listener
{
public:
    Knob_KQ_Simple_Single (KQ_Plugin_Template& processor,
                           const juce::String& parameterID,
                           int dragDistance,
                           int overdraw);
    ~Knob_KQ_Simple_Single() override;

    void setImage (const juce::Image& picture, int x, int y, float pictureScale);
    void setScale (float s);
    // The value a modifier-click sets; arms the reset.
    void setMouseUpOption (float value);
    void updateDragExtent();

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    std::unique_ptr<Single_Image_Knob2> knob;
    std::unique_ptr<juce::Label> hiddenLabel;
    int knobX = 1, knobY = 1;
    float imageScale = 1.0f;
    KQ_Plugin_Template& processor;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    bool translucent = true;
    juce::Image image;
    float resetValue = 1.0f;
    int dragDistance = 250;
    bool resetArmed = false;

private:
    void refreshAngle();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob_KQ_Simple_Single)
};
