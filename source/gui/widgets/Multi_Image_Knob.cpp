/*
 * Draws a rotary slider as one frame of a film-strip picture. setStrip stores the strip and works
 * out the frame size, and updateRangeFactors derives the factors that map a value to a frame.
 * updateFrame picks the frame, by a centre skew, a clamped sub-range or a linear map, and stores
 * where that frame lies in the strip. paint copies that frame into the draw size that setScale
 * computed. The range must be set before setStrip, and the bounds before setScale.
 */
#include "Multi_Image_Knob.h"

#include <cmath>

Multi_Image_Knob::Multi_Image_Knob (int overdrawPixels, bool translucent)
    : overdraw (overdrawPixels)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A 180-pixel vertical drag covers the whole range.
    setMouseDragSensitivity (180);
    setPaintingIsUnclipped (true);
    // Marked opaque only when the owner says the knob is not translucent.
    if (!translucent)
        setOpaque (true);
}

Multi_Image_Knob::~Multi_Image_Knob() = default;

void Multi_Image_Knob::setStrip (const juce::Image& image, int frames, bool horizontal)
{
    stripImage = image;
    stripHorizontal = horizontal;
    // A null picture leaves no frames, so frameWidth and frameHeight become 0.
    frameCount = image.isNull() ? 0 : frames;

    if (frameCount > 0)
    {
        // Example: a horizontal strip 6400 x 64 with 100 frames gives 64 x 64 frames; the division
        // truncates when the width does not divide evenly.
        frameWidth = horizontal ? image.getWidth() / frameCount : image.getWidth();
        frameHeight = horizontal ? image.getHeight() : image.getHeight() / frameCount;
    }
    else
    {
        frameWidth = frameHeight = 0;
    }

    updateRangeFactors();
}

void Multi_Image_Knob::updateRangeFactors()
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    jassert (maximum > minimum);
    jassert (stripImage.isNull() || frameCount > 0);

    // Example: a range of 0 to 10 with 101 frames gives 10 frames per unit, so the value 3.2 maps
    // to frame 32.
    framesPerUnit = (frameCount - 1) / (maximum - minimum);
    inverseRange = 1.0 / (maximum - minimum);
    // Chosen so the proportion of centreValue maps to 0.5. Example: in a range of 0 to 1 with
    // centre 0.25, the exponent is log 0.5 / log 0.25 = 0.5, and 0.25^0.5 = 0.5. Used only when
    // skewFromCentre is set.
    skewExponent = std::log (0.5) / std::log ((centreValue - minimum) * inverseRange);
}

void Multi_Image_Knob::setSkewFromCentre (double centre)
{
    jassert (centre > getMinimum() && centre < getMaximum());
    // Skews the slider's own value mapping too, so dragging and the frame shown follow the same
    // curve.
    setSkewFactorFromMidPoint (centre);
    centreValue = centre;
    skewFromCentre = true;
    updateRangeFactors();
}

void Multi_Image_Knob::setScale (float scale)
{
    // `overdraw` stays unscaled; the scaled amount is worked out again from it on each call.
    scaledOverdraw = (float) overdraw * scale;
    drawWidth = (int) ((float) getWidth() + scaledOverdraw);
    drawHeight = (int) ((float) getHeight() + scaledOverdraw);
    repaint();
}

void Multi_Image_Knob::updateFrame()
{
    const auto value = getValue();
    const auto minimum = getMinimum();
    const auto lastFrame = frameCount - 1;
    int frame;

    if (skewFromCentre)
    {
        // Despite its name, this holds the linear proportion; the skew is applied in the next
        // line. With the example above and 101 frames, the value 0.25 gives round(0.5 * 100) =
        // frame 50.
        skewedProportion = (value - minimum) * inverseRange;
        frame = juce::roundToInt (std::pow (skewedProportion, skewExponent) * lastFrame);
    }
    else if (subRangeEnabled)
    {
        frame = juce::roundToInt ((value - subRangeLow) * subRangeScale * lastFrame);
        // Values outside the sub-range are clamped to the first or last frame.
        if (value > subRangeHigh)
            frame = lastFrame;
        if (value < subRangeLow)
            frame = 0;
    }
    else
    {
        frame = juce::roundToInt ((value - minimum) * framesPerUnit);
    }

    // updateFrame does not repaint by itself; the owner sets this flag to get a single repaint.
    if (repaintPending)
    {
        repaint();
        repaintPending = false;
    }

    // Only the offset on the strip's axis is written; the other one stays 0.
    if (stripHorizontal)
        sourceX = frame * frameWidth;
    else
        sourceY = frame * frameHeight;
}

void Multi_Image_Knob::paint (juce::Graphics& g)
{
    if (stripImage.isNull())
        return;

    // Draws nothing visible until setScale has set a non-zero draw size.
    g.drawImage (stripImage, 0, 0, drawWidth, drawHeight, sourceX, sourceY, frameWidth, frameHeight);
}
