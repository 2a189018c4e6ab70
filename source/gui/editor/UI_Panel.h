#pragma once

#include "gui/art/Image_Bank.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQ_Plugin_Template;

// The background panel: lies above the meters and the graph and shows the panel artwork
// (transparent over them) and the meter-scale overlay for the meter floor. It draws only
// through its two image components.
class UI_Panel : public juce::Component
{
public:
    explicit UI_Panel (KQ_Plugin_Template& processor);
    ~UI_Panel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The meter-scale overlay for the current floor: 1 normal layout, any other mode compact.
    void setMeterScaleImage (int mode);
    // The panel artwork for the input arrangement and the layout, and the overlay's bounds.
    void setBackgroundForMode (int mode);
    // Switches both image components to buffered drawing, once.
    void bufferImagesOnce();
    // Starts drawing both pictures for their buffers ahead, for a window of this pixel scale.
    void drawPicturesAhead (float pixelScale);

    // The floor whose pictures are shown for an option value: -60, -50, -40, -30, -20 or -10
    // compared exactly; any other value shows the -30 pictures.
    static int pictureFloor (float optionFloorDb) noexcept;

    bool imagesBuffered = false;

private:
    KQ_Plugin_Template& processor;
    Image_Bank imageBank;

public:
    std::unique_ptr<juce::ImageComponent> backgroundImage;
    std::unique_ptr<juce::ImageComponent> meterScaleImage;

private:
    bool monoInput() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UI_Panel)
};
