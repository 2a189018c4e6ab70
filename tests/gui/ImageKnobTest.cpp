/*
 * Tests three image-based controls against synthetic pictures. Each test sets a widget's range,
 * images and bounds, sets a value without notification, then calls the widget's own update step
 * (updateFrame, setRotationRange or updateGeometry) before reading its computed geometry or
 * painting it onto a larger canvas through paintOnCanvas. Strip knobs are judged by which frame
 * offset they choose, rotating knobs by angle and by where a red pointer lands, and sliders by
 * their thumb and fill rectangles and the order in which they draw them.
 */
#include "gui/widgets/Multi_Image_Knob.h"
#include "gui/widgets/Single_Image_Knob2.h"
#include "gui/widgets/Single_Image_Slider.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace ImageKnobTests
{
namespace
{
// Colour that marks frame k of a synthetic strip.
juce::Colour frameColour (int k)
{
    // Red 2k and green 255 - k keep frames 0 to 127 distinct, so a wrong frame shows up as a wrong
    // colour.
    return juce::Colour ((juce::uint8) (k * 2), (juce::uint8) (255 - k), (juce::uint8) 40);
}

// A strip of `frames` solid frames of size w x h, side by side or stacked.
juce::Image makeStrip (int frames, int w, int h, bool horizontal)
{
    // The image starts cleared to transparent, then each frame is filled solid: horizontal strips
    // lay frames left to right, vertical ones top to bottom.
    juce::Image strip (juce::Image::ARGB, horizontal ? w * frames : w, horizontal ? h : h * frames, true);
    for (int k = 0; k < frames; ++k)
        strip.clear (horizontal ? juce::Rectangle<int> (k * w, 0, w, h) : juce::Rectangle<int> (0, k * h, w, h),
                     frameColour (k));
    return strip;
}

juce::Image solid (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Calls the widget's paint on a canvas larger than the widget, so overdraw shows.
template <typename Widget>
juce::Image paintOnCanvas (Widget& widget, int w, int h)
{
    // A canvas larger than the widget keeps pixels drawn past its bounds, which the tests check as
    // overdraw.
    juce::Image canvas (juce::Image::ARGB, w, h, true);
    juce::Graphics g (canvas);
    // Low-quality resampling keeps scaled images from blending edge pixels, so the exact colour
    // checks hold.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    widget.paint (g);
    return canvas;
}

double degrees (double radians) { return radians * 180.0 / juce::MathConstants<double>::pi; }
} // namespace

TEST (ImageKnobs, FrameChoiceFollowsValueRangeAndMode)
{
    enum Mode
    {
        plain,
        skew,
        subRange
    };
    struct Case
    {
        const char* what;
        double min, max;
        bool horizontal;
        Mode mode;
        double value;
        int frame;
    };
    // Halfway through a range is proportion 0.5, which over frames 0 to 127 lands on 63.5; the
    // cases expect 64. The sub-range cases fit a proportion of (value + 30) / 60: 0 gives 0.5 and
    // frame 64, 30 gives frame 127, and values outside -30 to 30 stay on the end frames.
    const Case cases[] = {
        {"minimum", 0.0, 1.0, true, plain, 0.0, 0},
        {"maximum", 0.0, 1.0, true, plain, 1.0, 127},
        {"vertical maximum", 0.0, 1.0, false, plain, 1.0, 127},
        {"vertical middle", -1.0, 1.0, false, plain, 0.0, 64},
        {"skew centre rounds to even", 0.0, 100.0, true, skew, 6.0, 64},
        {"skew maximum", 0.0, 100.0, true, skew, 100.0, 127},
        {"skew minimum", 0.0, 100.0, true, skew, 0.0, 0},
        {"above sub-range", -40.0, 40.0, true, subRange, 35.0, 127},
        {"below sub-range", -40.0, 40.0, true, subRange, -35.0, 0},
        {"sub-range middle", -40.0, 40.0, true, subRange, 0.0, 64},
        {"sub-range top", -40.0, 40.0, true, subRange, 30.0, 127},
    };

    // 128 frames of 3 x 2 pixels. The chosen frame is read back as sourceX = frame * 3 for
    // horizontal strips or sourceY = frame * 2 for vertical ones, with the other offset 0.
    const int frames = 128, w = 3, h = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Multi_Image_Knob knob (1, true);
        knob.setRange (c.min, c.max);
        knob.setStrip (makeStrip (frames, w, h, c.horizontal), frames, c.horizontal);
        if (c.mode == skew)
            knob.setSkewFromCentre (6.0);
        if (c.mode == subRange)
        {
            knob.subRangeEnabled = true;
            knob.subRangeLow = -30.0;
            knob.subRangeHigh = 30.0;
            knob.subRangeScale = 1.0 / 60.0;
        }
        knob.setValue (c.value, juce::dontSendNotification);
        // The frame fields are read only after this call, which follows the value change.
        knob.updateFrame();

        EXPECT_EQ (knob.frameWidth, w);
        EXPECT_EQ (knob.frameHeight, h);
        EXPECT_EQ (c.horizontal ? knob.sourceX : knob.sourceY, c.frame * (c.horizontal ? w : h));
        EXPECT_EQ (c.horizontal ? knob.sourceY : knob.sourceX, 0);
    }
}

TEST (ImageKnobs, StripKnobPaintsChosenFrameOverScaledOverdraw)
{
    Multi_Image_Knob knob (1, true);
    knob.setRange (0.0, 2.0);
    knob.setStrip (makeStrip (3, 10, 10, true), 3, true);
    knob.setBounds (0, 0, 100, 100);
    knob.setScale (2.0f);
    // Value 1 is the midpoint of 0 to 2, so with 3 frames it selects frame 1.
    knob.setValue (1.0, juce::dontSendNotification);
    knob.updateFrame();
    // With bounds 100 and scale 2 the drawn size is 102, two pixels past the bounds. The canvas
    // checks below find frame 1's colour up to x and y 101 and nothing from 102.
    EXPECT_EQ (knob.drawWidth, 102);
    EXPECT_EQ (knob.drawHeight, 102);

    const auto canvas = paintOnCanvas (knob, 110, 110);
    EXPECT_EQ (canvas.getPixelAt (0, 0), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (101, 101), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (102, 50).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (50, 102).getAlpha(), 0);

    // No strip: no frames and nothing drawn, even after an update.
    Multi_Image_Knob empty (1, true);
    empty.setRange (0.0, 1.0);
    // A null strip that claims 128 frames must leave frameCount at 0 and paint nothing.
    empty.setStrip ({}, 128, true);
    empty.setBounds (0, 0, 20, 20);
    empty.setScale (1.0f);
    empty.updateFrame();
    EXPECT_EQ (empty.frameCount, 0);
    const auto blank = paintOnCanvas (empty, 30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (blank.getPixelAt (x, y).getAlpha(), 0);
}

TEST (ImageKnobs, RotatingKnobAngles)
{
    Single_Image_Knob2 knob (0, true);
    knob.setRange (0.0, 1.0);
    knob.setStartAngle (-135.0);

    knob.setValue (0.0, juce::dontSendNotification);
    // The test calls setRotationRange after each setValue and only then reads angle.
    knob.setRotationRange (270.0);
    EXPECT_NEAR (degrees (knob.angle), -135.0, 1e-3);

    // The knobs' degree factor is slightly larger than pi / 180, which shows at the far end.
    knob.setValue (1.0, juce::dontSendNotification);
    knob.setRotationRange (270.0);
    // Value 1 gives -135 + 270 = 135 degrees, read back within 2e-5 of 135.0001.
    EXPECT_NEAR (degrees (knob.angle), 135.0001, 2e-5);
    EXPECT_GT (degrees (knob.angle) - 135.0, 5e-5);

    Single_Image_Knob2 skewed (0, true);
    skewed.setRange (0.8, 2.0);
    skewed.skewFromCentre = true;
    skewed.centreValue = 1.0;
    skewed.setStartAngle (-135.0);
    // With skewFromCentre and centreValue 1, the centre maps to the middle of the 270-degree
    // sweep: 0.8 lands at -135, 1.0 at 0 and 2.0 at 135, although 1.0 is only a sixth of the way
    // through 0.8 to 2.0.
    for (const auto& [value, expected] : {std::pair{0.8, -135.0}, std::pair{1.0, 0.0}, std::pair{2.0, 135.0}})
    {
        skewed.setValue (value, juce::dontSendNotification);
        skewed.setRotationRange (270.0);
        EXPECT_NEAR (degrees (skewed.angle), expected, 1e-3) << value;
    }
}

TEST (ImageKnobs, RotatingKnobPaintsPictureTurned)
{
    // A transparent square with a red pointer at the top centre.
    juce::Image picture = solid (40, 40, juce::Colours::transparentBlack);
    // The pointer covers x 17 to 22, centred on the 40-pixel width, and rows 0 to 11.
    picture.clear ({17, 0, 6, 12}, juce::Colours::red);

    Single_Image_Knob2 knob (0, true);
    knob.setRange (0.0, 1.0);
    knob.setBounds (0, 0, 40, 40);
    knob.setImage (picture);
    // A start of -90 with a range of 180 puts value 0 at -90 degrees and value 1 at +90.
    knob.setStartAngle (-90.0);
    knob.setValue (0.0, juce::dontSendNotification);
    knob.setRotationRange (180.0);

    auto canvas = paintOnCanvas (knob, 40, 40);
    // Turned a quarter anticlockwise: the pointer is at the left, no longer at the top.
    EXPECT_GT (canvas.getPixelAt (4, 20).getRed(), 200);
    EXPECT_EQ (canvas.getPixelAt (20, 4).getAlpha(), 0);

    knob.setValue (1.0, juce::dontSendNotification);
    knob.setRotationRange (180.0);
    canvas = paintOnCanvas (knob, 40, 40);
    // At +90 degrees the pointer sits near the right edge.
    EXPECT_GT (canvas.getPixelAt (35, 20).getRed(), 200);

    // With no image set, paint must draw nothing.
    Single_Image_Knob2 empty (0, true);
    empty.setBounds (0, 0, 40, 40);
    const auto blank = paintOnCanvas (empty, 40, 40);
    EXPECT_EQ (blank.getPixelAt (20, 20).getAlpha(), 0);
}

TEST (ImageKnobs, SliderGeometryAtMinimumMiddleAndMaximum)
{
    struct Case
    {
        double value;
        float scale;
        bool halfScaleFill;
        float thumbX;
        int fillX, fillY, fillWidth, fillHeight, fillSourceWidth;
    };
    // Thumb 20 x 10, fill 50 x 6, travel 40, track geometry (-1.0, 3.5, 9.0, 2.5), range 0 to 10.
    const Case cases[] = {
        {0.0, 1.0f, true, -1.0f, 9, 3, 0, 3, 0},
        {5.0, 1.0f, true, 19.0f, 9, 3, 20, 3, 25},
        {10.0, 1.0f, true, 39.0f, 9, 3, 40, 3, 50},
        {0.0, 2.0f, true, -2.0f, 18, 7, 0, 6, 0},
        {5.0, 2.0f, true, 38.0f, 18, 7, 40, 6, 25},
        {10.0, 2.0f, true, 78.0f, 18, 7, 80, 6, 50},
        {0.0, 1.0f, false, -1.0f, 9, 4, 0, 6, 0},
        {10.0, 1.0f, false, 39.0f, 9, 4, 40, 6, 50},
        {5.0, 2.0f, false, 38.0f, 18, 9, 40, 12, 25},
    };

    // thumbX is trackX * scale plus proportion * travel * scale; for example, value 5 at scale 2
    // gives -2 + 0.5 * 40 * 2 = 38. Fill width is proportion * travel * scale (40 there), and fill
    // source width is proportion * 50, the fill image's width (25). halfScaleFill halves the
    // fill's drawn height, so it is 3 instead of 6 at scale 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " at scale " + juce::String (c.scale) +
                      (c.halfScaleFill ? " half" : " full"));
        Single_Image_Slider slider (1, 1, true);
        slider.setRange (0.0, 10.0);
        slider.setImages (
            solid (20, 10, juce::Colours::white), solid (50, 6, juce::Colours::blue), 40, c.halfScaleFill);
        slider.setTrackGeometry (-1.0f, 3.5f, 9.0f, 2.5f);
        // The bounds fit the travel plus the thumb's width, by the thumb's height, both scaled.
        slider.setBounds (0, 0, (int) ((40 + 20) * c.scale), (int) (10 * c.scale));
        slider.scale = c.scale;
        slider.setValue (c.value, juce::dontSendNotification);
        // The destination and source rectangles are read only after this recomputation.
        slider.updateGeometry();

        EXPECT_FLOAT_EQ (slider.thumbDestination.getX(), c.thumbX);
        EXPECT_FLOAT_EQ (slider.thumbDestination.getY(), 3.5f * c.scale);
        EXPECT_FLOAT_EQ (slider.thumbDestination.getWidth(), 20.0f * c.scale);
        EXPECT_EQ (slider.fillDestination.toNearestInt(),
                   juce::Rectangle<int> (c.fillX, c.fillY, c.fillWidth, c.fillHeight));
        EXPECT_EQ (slider.fillSource, juce::Rectangle<int> (0, 0, c.fillSourceWidth, 6));
    }
}

TEST (ImageKnobs, SliderPaintsFillThenThumb)
{
    Single_Image_Slider slider (0, 1, true);
    slider.setRange (0.0, 1.0);
    slider.setImages (solid (10, 10, juce::Colours::white), solid (50, 6, juce::Colours::blue), 40, false);
    slider.setTrackGeometry (0.0f, 0.0f, 0.0f, 0.0f);
    slider.setBounds (0, 0, 50, 10);

    // At the minimum the fill has zero width, so only the thumb at x 0 to 9 is drawn.
    slider.setValue (0.0, juce::dontSendNotification);
    slider.updateGeometry();
    auto canvas = paintOnCanvas (slider, 60, 12);
    EXPECT_EQ (canvas.getPixelAt (20, 5).getAlpha(), 0) << "no fill at the minimum";
    EXPECT_EQ (canvas.getPixelAt (5, 5), juce::Colour (juce::Colours::white));

    slider.setValue (1.0, juce::dontSendNotification);
    slider.updateGeometry();
    canvas = paintOnCanvas (slider, 60, 12);
    // Fill over 40 + 1 pixels, thumb from 40 on top of the fill's overdraw column.
    EXPECT_EQ (canvas.getPixelAt (20, 5), juce::Colour (juce::Colours::blue));
    EXPECT_EQ (canvas.getPixelAt (40, 5), juce::Colour (juce::Colours::white));
    EXPECT_EQ (canvas.getPixelAt (5, 9).getAlpha(), 0) << "the fill is 6 + 1 high from y 2";
}

TEST (ImageKnobs, DragSensitivityAfterConstruction)
{
    Multi_Image_Knob strip (1, true);
    Single_Image_Knob2 rotating (1, true);
    Single_Image_Slider slider (1, 1, true);
    // Each constructor alone sets the drag sensitivity: 180 for both knobs and 160 for the slider.
    EXPECT_EQ (strip.getMouseDragSensitivity(), 180);
    EXPECT_EQ (rotating.getMouseDragSensitivity(), 180);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 160);
}
} // namespace ImageKnobTests
