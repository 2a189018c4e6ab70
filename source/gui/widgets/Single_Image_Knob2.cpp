/*
 * Draws a rotary slider as one picture turned about its centre. setRotationRange converts the
 * start angle and works out `angle` from the current value, with an optional skew around
 * `centreValue`. resized sets the draw size. paint rescales the picture to that size and rotates
 * it by `angle`.
 */
#include "Single_Image_Knob2.h"

#include <cmath>

namespace
{
// Degrees to radians as the knobs have always converted them (slightly more than pi / 180).
constexpr double degreeFactor = 0.00555556 * juce::MathConstants<double>::pi;
} // namespace

Single_Image_Knob2::Single_Image_Knob2 (int overdrawPixels, bool translucent)
    : juce::Slider ("Knob")
    , overdraw (overdrawPixels)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setMouseDragSensitivity (180);
    // A click does not jump the value to the pointer; only dragging changes it.
    setSliderSnapsToMousePosition (false);
    if (!translucent)
        setOpaque (true);
}

Single_Image_Knob2::~Single_Image_Knob2() = default;

// Does not repaint; the next paint uses the new picture.
void Single_Image_Knob2::setImage (const juce::Image& newImage) { image = newImage; }

void Single_Image_Knob2::setStartAngle (double degrees) { startAngleDegrees = degrees; }

void Single_Image_Knob2::setRotationRange (double degrees)
{
    rotationRange = degrees;
    // The start angle is converted only here, so setStartAngle takes effect at the next call.
    startAngle = startAngleDegrees * degreeFactor;

    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    jassert (maximum > minimum);

    // Example: a range of 0 to 10, value 5, start -135 degrees and a range of 270 degrees give p =
    // 0.5, so the angle is 0.5 * 270 - 135 = 0 degrees, which is about 0 radians.
    auto p = (getValue() - minimum) / (maximum - minimum);
    if (skewFromCentre)
    {
        jassert (centreValue > minimum);
        proportion = p;
        // The same exponent as Multi_Image_Knob's, so centreValue lands at half of the rotation.
        skewExponent = std::log (0.5) / std::log ((centreValue - minimum) / (maximum - minimum));
        p = std::pow (p, skewExponent);
    }

    angle = p * (rotationRange * degreeFactor) + startAngle;
}

void Single_Image_Knob2::resized()
{
    // The overdraw is added unscaled here.
    drawWidth = getWidth() + overdraw;
    drawHeight = getHeight() + overdraw;
}

// Returns the attempted value unchanged, so no snapping happens.
double Single_Image_Knob2::snapValue (double attemptedValue, DragMode) { return attemptedValue; }

void Single_Image_Knob2::paint (juce::Graphics& g)
{
    if (image.isNull() || g.getClipBounds().isEmpty())
        return;

    const auto width = (float) drawWidth;
    const auto height = (float) drawHeight;
    // The picture is rescaled on every paint.
    const auto scaled = image.rescaled ((int) width, (int) height);
    g.drawImageTransformed (scaled, juce::AffineTransform::rotation ((float) angle, width / 2.0f, height / 2.0f));
}
