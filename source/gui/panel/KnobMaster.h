#pragma once

#include "gui/art/Image_Bank.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// The main control panel: knobs, switches and mode selectors of every parameter, held by the
// preset bar. Transparent where it has no control, so clicks reach the panels below.
class KnobMaster : public juce::Component
{
public:
    explicit KnobMaster (KQ_Plugin_Template& processor);
    ~KnobMaster() override;

    // Lays out the compressor knob row for the input arrangement (mono or stereo); clears the
    // processor's pending panel refresh.
    void layoutMainRow();
    // Switches the panel's pictures to buffered drawing, once.
    void bufferImagesOnce();
    // Drag distances of the knobs for the current layout factor and slider weight.
    void applySliderWeight();

    bool imagesBuffered = false;

private:
    KQ_Plugin_Template& processor;
    // Built in this order, so the first opening decodes both banks.
    Image_Bank_2 imageBank2;
    Image_Bank imageBank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobMaster)
};
