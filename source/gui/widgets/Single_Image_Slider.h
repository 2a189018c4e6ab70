#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A horizontal slider drawn as a thumb moving along a track and a fill picture revealed from
// the left. The owner writes `scale` and calls updateGeometry() after every value, scale or
// picture change.
class Single_Image_Slider : public juce::Slider
{
public:
    Single_Image_Slider (int thumbOverdraw, int fillOverdraw, bool translucent);
    ~Single_Image_Slider() override;

    void setImages (const juce::Image& thumb, const juce::Image& fill, int travel, bool halfScaleFill);
    // Unscaled thumb position at the minimum and fill position.
    void setTrackGeometry (float thumbX, float thumbY, float fillX, float fillY);
    // Thumb and fill rectangles for the current value.
    void updateGeometry();

    void paint (juce::Graphics& g) override;
    double snapValue (double attemptedValue, DragMode) override;

    juce::Image thumbImage;
    juce::Image fillImage;
    int thumbWidth = 1, thumbHeight = 1;
    int travel = 1;
    double proportion = 1.0;
    int thumbOverdraw, fillOverdraw;
    float scale = 1.0f;
    float thumbOffsetX = 0.0f, thumbOffsetY = 0.0f;
    float fillOffsetX = 0.0f, fillOffsetY = 0.0f;
    float fillHeightFactor = 0.5f, fillCentreFactor = 0.25f;

    juce::Rectangle<float> thumbDestination;
    juce::Rectangle<int> thumbSource;
    juce::Rectangle<float> fillDestination;
    juce::Rectangle<int> fillSource;
    int lastWidth = 0, lastHeight = 0;

    bool hasFill = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Single_Image_Slider)
};
