/*
 * Draws a horizontal slider as a thumb that moves along a track over a fill picture revealed from
 * the left. setImages and setTrackGeometry store the pictures and the unscaled offsets.
 * updateGeometry turns `scale`, the range and the value into source and destination rectangles.
 * paint draws the fill first and then the thumb, each enlarged by its scaled overdraw.
 */
#include "Single_Image_Slider.h"

Single_Image_Slider::Single_Image_Slider (int thumbOverdrawPixels, int fillOverdrawPixels, bool translucent)
    : juce::Slider ("Knob")
    , thumbOverdraw (thumbOverdrawPixels)
    , fillOverdraw (fillOverdrawPixels)
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setAlwaysOnTop (true);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    if (!translucent)
        setOpaque (true);
    // A 160-pixel drag covers the whole range, and a click does not jump the value to the pointer.
    setMouseDragSensitivity (160);
    setSliderSnapsToMousePosition (false);
}

Single_Image_Slider::~Single_Image_Slider() = default;

void Single_Image_Slider::setImages (const juce::Image& thumb,
                                     const juce::Image& fill,
                                     int travelPixels,
                                     bool halfScaleFill)
{
    thumbImage = thumb;
    fillImage = fill;
    thumbWidth = thumb.isNull() ? 0 : thumb.getWidth();
    thumbHeight = thumb.isNull() ? 0 : thumb.getHeight();
    travel = travelPixels;
    // A half-scale fill is drawn at half its height with a 0.25 vertical factor; a full fill uses
    // 1 and 0.5.
    fillHeightFactor = halfScaleFill ? 0.5f : 1.0f;
    fillCentreFactor = halfScaleFill ? 0.25f : 0.5f;
    hasFill = fill.isValid();
}

void Single_Image_Slider::setTrackGeometry (float thumbX, float thumbY, float fillX, float fillY)
{
    thumbOffsetX = thumbX;
    thumbOffsetY = thumbY;
    fillOffsetX = fillX;
    fillOffsetY = fillY;
}

void Single_Image_Slider::updateGeometry()
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    jassert (maximum > minimum);

    const double s = scale;
    const double length = travel;
    // Works out to (value - min) / (max - min). Example: in a range of 0 to 100, the value 25
    // gives 0.25.
    proportion = 1.0 - (maximum - getValue()) / (maximum - minimum);
    // Example: scale 1.5 and travel 200 with proportion 0.25 give step = (int) 75 = 75 pixels.
    const auto step = (double) (int) (s * proportion * length);

    lastWidth = getWidth();
    lastHeight = getHeight();

    // The thumb starts at its scaled offset plus `step`. Its width is the component width minus
    // the scaled travel: a width of 330 gives 330 - 300 = 30.
    thumbDestination = {(float) (s * thumbOffsetX + step),
                        (float) (s * thumbOffsetY),
                        (float) (lastWidth - length * s),
                        (float) lastHeight};
    thumbSource = {0, 0, thumbWidth, thumbHeight};

    const auto fillWidth = fillImage.isNull() ? 0 : fillImage.getWidth();
    const auto fillHeight = fillImage.isNull() ? 0 : fillImage.getHeight();
    // The fill's width is `step`, so it stretches along with the thumb's travel. Example: a thumb
    // 30 high, a fill 10 high and factor 0.5 at scale 1 give y = 10 + fillOffsetY.
    fillDestination = {(float) (int) (s * fillOffsetX),
                       (float) (int) ((thumbHeight - fillHeight) * (double) fillCentreFactor * s + s * fillOffsetY),
                       (float) step,
                       (float) (int) (fillHeight * (double) fillHeightFactor * s)};
    // Takes only the left `proportion` of the fill picture: a picture 200 wide at 0.25 gives a
    // source 50 wide, drawn into the `step` width.
    fillSource = {0, 0, (int) (fillWidth * proportion), fillHeight};
}

// Returns the attempted value unchanged, so no snapping happens.
double Single_Image_Slider::snapValue (double attemptedValue, DragMode) { return attemptedValue; }

void Single_Image_Slider::paint (juce::Graphics& g)
{
    // The fill is drawn first so the thumb lies over it.
    if (hasFill)
    {
        const auto extra = (float) fillOverdraw * scale;
        g.drawImage (fillImage,
                     (int) fillDestination.getX(),
                     (int) fillDestination.getY(),
                     (int) (fillDestination.getWidth() + extra),
                     (int) (fillDestination.getHeight() + extra),
                     fillSource.getX(),
                     fillSource.getY(),
                     fillSource.getWidth(),
                     fillSource.getHeight());
    }

    if (thumbImage.isValid())
    {
        const auto extra = (float) thumbOverdraw * scale;
        g.drawImage (thumbImage,
                     (int) thumbDestination.getX(),
                     (int) thumbDestination.getY(),
                     (int) (thumbDestination.getWidth() + extra),
                     (int) (thumbDestination.getHeight() + extra),
                     thumbSource.getX(),
                     thumbSource.getY(),
                     thumbSource.getWidth(),
                     thumbSource.getHeight());
    }
}
