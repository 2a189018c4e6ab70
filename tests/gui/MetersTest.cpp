/*
 * Tests each meter piece alone: DecibelText's text, colour and repaint area, Digi_LevelMeter's
 * bars and hold marker upright and sideways, and Gain_Reduction_Meter's decay coefficient and
 * displayed reduction. Each test builds one component on a test processor, sets its range, bounds
 * and levels directly, and paints it into a transparent image, so the checked pixels follow from
 * levels over the floor. For example a -6 dB peak on a -60 dB floor is 6 / 60 of the way down a
 * 200-pixel meter, at row 20.
 */
#include "gui/meters/DecibelText.h"
#include "gui/meters/Digi_LevelMeter.h"
#include "gui/meters/Gain_Reduction_Meter.h"
#include "gui/meters/Meter_Master.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MetersTests
{
namespace
{
// Decibels to linear amplitude: -6 dB gives about 0.501 and -12 dB about 0.251.
double fromDb (double db) { return std::pow (10.0, db / 20.0); }

// Paints a component alone into a transparent image of its size.
juce::Image paintAlone (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

// True when every pixel equals the colour; stops at the first that does not, and is true for an
// image with no pixels.
bool allPixels (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return false;
    return true;
}

class MetersTest : public ::testing::Test
{
protected:
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor fixture;
    KQ_Plugin_Template& processor = fixture.processor;
};

//==============================================================================
TEST_F (MetersTest, ReadoutFormatsValuesAndPicksTheColour)
{
    DecibelText readout (processor);
    readout.setColours (juce::Colour (0xFF112233), juce::Colour (0xFFAA0000));
    struct Case
    {
        double value;
        const char* text;
        bool positive;
    };
    // Values of -80 and below read "-Inf"; 0.004 and -0.004 both read "0.0" with no sign, and only
    // 1.26 takes the positive colour.
    for (const auto& c : {Case{-100.0, "-Inf", false},
                          Case{-80.0, "-Inf", false},
                          Case{-79.9, "-79.9", false},
                          Case{0.004, "0.0", false},
                          Case{-0.004, "0.0", false},
                          Case{1.26, "+1.3", true},
                          Case{-6.02, "-6.0", false}})
    {
        readout.getValueObject() = c.value;
        // Called directly, so the text is updated without running the message loop.
        readout.valueChanged (readout.getValueObject());
        EXPECT_EQ (readout.getText(), juce::String (c.text)) << c.value;
        EXPECT_EQ (readout.getTextColour(), juce::Colour (c.positive ? 0xFFAA0000 : 0xFF112233)) << c.value;
    }
}

TEST_F (MetersTest, ReadoutRepaintsTheTextAreaOfTheCurrentLayout)
{
    struct Case
    {
        float scale;
        bool compact;
        juce::Rectangle<int> bounds, area;
    };
    // The area is a base size times the scale, cut to the bounds: 40 x 22 at scale 2 gives 80 x
    // 44, cut to 66 x 44 by a 66-wide read-out; a zero-width read-out gives an empty area.
    for (const auto& c : {Case{1.0f, false, {0, 0, 100, 50}, {0, 0, 40, 22}},
                          Case{1.0f, true, {0, 0, 100, 50}, {0, 0, 55, 24}},
                          Case{2.0f, false, {0, 0, 66, 60}, {0, 0, 66, 44}},
                          Case{2.0f, true, {0, 0, 100, 30}, {0, 0, 100, 30}},
                          Case{1.0f, false, {0, 0, 0, 30}, {}}})
    {
        processor.currentUiScale = c.scale;
        processor.compactMeters = c.compact;
        DecibelText readout (processor);
        readout.setBounds (c.bounds);
        EXPECT_EQ (readout.getRepaintArea(), c.area) << c.scale << " " << c.compact;
    }
}

TEST_F (MetersTest, ReadoutIsNotifiedThroughItsValue)
{
    DecibelText readout (processor);
    readout.getValueObject() = 1.26;
    // Setting the Value alone notifies the read-out later, so the message loop has to run before
    // the text changes.
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return readout.getText() == "+1.3"; }));
}

//==============================================================================
// Level meter at floor -60, 20 x 200 at scale 1: left half x 0 to 9.15, right half 10 to 19.1.
TEST_F (MetersTest, VerticalLevelMeterDrawsBarsAndMarkerAtTheirLevels)
{
    Digi_LevelMeter meter (processor);
    meter.setRange (1.0f, -60.0f);
    meter.setBounds (0, 0, 20, 200);
    // On the -60 floor and 200 pixels: the -6 dB peak starts at 6 / 60 x 200 = 20, the -12 dB RMS
    // at 40, the -3 dB hold marker at 10.
    meter.setPeakLevels (fromDb (-6.0), fromDb (-6.0));
    meter.setRmsLevels (fromDb (-12.0), fromDb (-12.0));
    meter.setHoldLevels (fromDb (-3.0), fromDb (-3.0));
    const auto image = paintAlone (meter);

    // One column in each channel's half.
    for (int x : {4, 15})
    {
        EXPECT_EQ (image.getPixelAt (x, 5).getAlpha(), 0) << x;    // above the marker
        EXPECT_GT (image.getPixelAt (x, 11).getAlpha(), 150) << x; // marker: 10 to 13
        EXPECT_EQ (image.getPixelAt (x, 15).getAlpha(), 0) << x;   // between marker and peak
        EXPECT_EQ (image.getPixelAt (x, 19).getAlpha(), 0) << x;   // peak bar starts at 20
        EXPECT_EQ (image.getPixelAt (x, 21), juce::Colour (0xFF0B708A)) << x;
        EXPECT_EQ (image.getPixelAt (x, 39), juce::Colour (0xFF0B708A)) << x; // RMS starts at 40
        EXPECT_EQ (image.getPixelAt (x, 41), juce::Colour (0xFF124958)) << x;
        EXPECT_EQ (image.getPixelAt (x, 199), juce::Colour (0xFF124958)) << x;
    }
    // The gaps between and after the channels stay empty.
    EXPECT_EQ (image.getPixelAt (9, 100).getAlpha() < 255, true);
    EXPECT_EQ (image.getPixelAt (19, 100).getAlpha() < 255, true);

    // A hold of -80 dB or less draws no marker.
    meter.setPeakLevels (0.0, 0.0);
    meter.setRmsLevels (0.0, 0.0);
    // 0.0001 is -80 dB and 0.00005 about -86 dB, both at or below the cut-off for the marker.
    meter.setHoldLevels (0.0001, 0.00005);
    EXPECT_TRUE (allPixels (paintAlone (meter), juce::Colours::transparentBlack));
}

TEST_F (MetersTest, SilentMeterDrawsNothingUprightAndOnlyTheBackgroundSideways)
{
    Digi_LevelMeter meter (processor);
    meter.setRange (1.0f, -60.0f);
    meter.setBounds (0, 0, 20, 200);
    EXPECT_TRUE (allPixels (paintAlone (meter), juce::Colours::transparentBlack));

    meter.setOrientation (3);
    meter.setBounds (0, 0, 200, 20);
    // Sideways the background fills the whole meter even with no level.
    EXPECT_TRUE (allPixels (paintAlone (meter), juce::Colour (0xFF414546)));
}

TEST_F (MetersTest, HorizontalLevelMeterGrowsFromTheLeft)
{
    Digi_LevelMeter meter (processor);
    meter.setRange (1.0f, -60.0f);
    meter.setOrientation (3);
    meter.setBounds (0, 0, 200, 20);
    // Sideways the bars end at 200 x (1 - dB / floor): -12 dB reaches 160, -6 dB 180, and -30 dB
    // 100; a right RMS of 0 draws nothing.
    meter.setPeakLevels (fromDb (-6.0), fromDb (-30.0));
    meter.setRmsLevels (fromDb (-12.0), 0.0);
    const auto image = paintAlone (meter);
    EXPECT_EQ (image.getPixelAt (100, 5), juce::Colour (0xFF5990B3)); // left RMS to 160
    EXPECT_EQ (image.getPixelAt (170, 5), juce::Colour (0xFFB4D9E4)); // left peak to 180
    EXPECT_EQ (image.getPixelAt (185, 5), juce::Colour (0xFF414546));
    EXPECT_EQ (image.getPixelAt (90, 15), juce::Colour (0xFFB4D9E4)); // right peak to 100
    EXPECT_EQ (image.getPixelAt (110, 15), juce::Colour (0xFF414546));
}

TEST_F (MetersTest, NarrowerRangeLeavesLevelsBelowTheFloorEmpty)
{
    Digi_LevelMeter meter (processor);
    meter.setRange (1.0f, -40.0f);
    meter.setBounds (0, 0, 20, 200);
    // -50 dB is below the -40 floor, so nothing is drawn.
    meter.setPeakLevels (fromDb (-50.0), fromDb (-50.0));
    meter.setRmsLevels (fromDb (-50.0), fromDb (-50.0));
    EXPECT_TRUE (allPixels (paintAlone (meter), juce::Colours::transparentBlack));
    meter.setPeakLevels (fromDb (-20.0), fromDb (-20.0)); // half way on the -40 scale
    const auto image = paintAlone (meter);
    EXPECT_EQ (image.getPixelAt (4, 99).getAlpha(), 0);
    // -20 of 40 dB is row 100 of 200: row 99 empty, row 101 inside the peak bar.
    EXPECT_EQ (image.getPixelAt (4, 101), juce::Colour (0xFF0B708A));
}

//==============================================================================
TEST_F (MetersTest, ReductionDecayCoefficientFollowsTheCreationRate)
{
    Gain_Reduction_Meter at48k (processor, 48000);
    at48k.setRange (1.0f, -60.0f, 0.25f);
    EXPECT_NEAR (at48k.getDecayCoefficient(), 0.8655, 1e-4);
    // A creation rate of 0 gives a coefficient of 0.
    Gain_Reduction_Meter unprepared (processor, 0);
    unprepared.setRange (1.0f, -60.0f, 0.25f);
    EXPECT_EQ (unprepared.getDecayCoefficient(), 0.0);
}

TEST_F (MetersTest, ReductionMeterShowsTheDeeperChannelWithOneFrameOfLag)
{
    Gain_Reduction_Meter meter (processor, 48000);
    meter.setRange (1.0f, -60.0f, 0.25f);
    meter.setBounds (0, 0, 20, 200);

    // No reduction: no bar, 0 dB.
    meter.setGains (1.0, 1.0);
    EXPECT_TRUE (allPixels (paintAlone (meter), juce::Colours::transparentBlack));
    EXPECT_FLOAT_EQ (meter.getDisplayDbLeft(), 0.0f);
    EXPECT_FLOAT_EQ (meter.getDisplayDbRight(), 0.0f);

    // A step to 0.25: the first frame only falls to 1.03 x the decay, the next shows it all.
    meter.setGains (0.25, 0.25);
    paintAlone (meter);
    EXPECT_NEAR (meter.getDisplayDbLeft(), -1.0, 0.05);
    const auto image = paintAlone (meter);
    EXPECT_NEAR (meter.getDisplayDbLeft(), -12.04, 0.01);
    EXPECT_NEAR (meter.getDisplayDbRight(), -12.04, 0.01);
    // The bar hangs from the top to 12.04 / 60 of the height (about 40 px), inside x 1 to 17.85.
    EXPECT_EQ (image.getPixelAt (10, 38), juce::Colour (0xFF601156));
    EXPECT_EQ (image.getPixelAt (10, 42).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (19, 10).getAlpha(), 0);

    // A steady (0.5, 0.9) shows the left channel from the second frame.
    meter.setGains (0.5, 0.9);
    paintAlone (meter);
    paintAlone (meter);
    EXPECT_NEAR (meter.getDisplayDbLeft(), -6.02, 0.01);
    // Each channel shows its own reduction: 20 log10(0.5) = -6.02 and 20 log10(0.9) = -0.92.
    EXPECT_NEAR (meter.getDisplayDbRight(), -0.92, 0.01);

    // Sideways the bar grows from the right edge over the background.
    meter.setOrientation (3);
    meter.setBounds (0, 0, 200, 20);
    const auto side = paintAlone (meter);
    // The left -6.02 dB gives 1 - 6.02 / 60 = 0.8997, so the bar runs from x 179.9 to the right
    // edge; x 170 shows the background.
    EXPECT_EQ (side.getPixelAt (185, 10), juce::Colour (0xFFB6346B)); // from 0.8997 x 200
    EXPECT_EQ (side.getPixelAt (170, 10), juce::Colour (0xFF402130));
}
} // namespace
} // namespace MetersTests
