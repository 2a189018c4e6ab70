#pragma once

#include "core/PluginProcessor.h"
#include "gui/widgets/Multi_Image_Knob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A greyed-out knob: one fixed picture, attached to nothing. It can be dragged like a knob
// (pointer hidden, back at the press point on release) but nothing changes.
class Knob_Grey : public juce::Component
{
public:
    Knob_Grey (KQ_Plugin_Template& processor, int overdraw);
    ~Knob_Grey() override;

    void setImage (const juce::Image& picture, int x, int y, float pictureScale);
    void setScale (float s);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

    std::unique_ptr<Multi_Image_Knob> knob;
    int knobX = 1, knobY = 1;
    float imageScale = 1.0f;
    KQ_Plugin_Template& processor;
    bool translucent = true;
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob_Grey)
};
