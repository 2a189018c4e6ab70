#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider drawn as one frame of a film strip: the value chooses the frame. The owner
// calls updateFrame() after every value, scale or picture change.
class Multi_Image_Knob : public juce::Slider
{
public:
    Multi_Image_Knob (int overdraw, bool translucent);
    ~Multi_Image_Knob() override;

    // Stores the strip and derives the frame size and the range factors; set the range first.
    void setStrip (const juce::Image& image, int frames, bool horizontal);
    // Skews the slider so that `centre` lies at mid travel; call after setStrip().
    void setSkewFromCentre (double centre);
    // Draw size from the current bounds plus the scaled overdraw; set the bounds first.
    void setScale (float scale);
    // Chooses the frame for the current value.
    void updateFrame();

    void paint (juce::Graphics& g) override;

    bool repaintPending = false;

    juce::Image stripImage;
    int frameCount = 0;
    bool stripHorizontal = true;
    int frameWidth = 0, frameHeight = 0;
    int sourceY = 0, sourceX = 0;
    int overdraw;
    float scaledOverdraw = 1.0f;
    int drawWidth = 0, drawHeight = 0;

    bool skewFromCentre = false;
    double centreValue = 1.0;
    bool subRangeEnabled = false;
    double subRangeHigh = 1.0;
    double subRangeLow = 1.0;
    double skewedProportion = 1.0;
    double skewExponent = 1.0;
    double framesPerUnit = 1.0;
    double inverseRange = 1.0;
    double subRangeScale = 1.0;

private:
    void updateRangeFactors();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Multi_Image_Knob)
};
