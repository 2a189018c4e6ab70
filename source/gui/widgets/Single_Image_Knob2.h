#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider drawn as one picture turned about its centre. The owner calls
// setRotationRange() after every value change to refresh the angle.
class Single_Image_Knob2 : public juce::Slider
{
public:
    Single_Image_Knob2 (int overdraw, bool translucent);
    ~Single_Image_Knob2() override;

    void setImage (const juce::Image& image);
    // Angle at the minimum, degrees; takes effect at the next setRotationRange().
    void setStartAngle (double degrees);
    // Rotation over the whole range, degrees; recomputes the angle from the current value.
    void setRotationRange (double degrees);

    void paint (juce::Graphics& g) override;
    void resized() override;
    double snapValue (double attemptedValue, DragMode) override;

    double rotationRange = 1.0;
    juce::Image image;
    double drawWidth = 1.0, drawHeight = 1.0;
    double startAngle = 0.0;
    double startAngleDegrees = 0.0;
    double angle = 1.0;
    bool skewFromCentre = false;
    double centreValue = 1.0;
    int overdraw;
    double proportion = 1.0;
    double skewExponent = 1.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Single_Image_Knob2)
};
