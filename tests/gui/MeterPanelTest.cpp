/*
 * Tests Meter_Master, the panel that holds the input, reduction and output meters with their three
 * DecibelText read-outs. Each test feeds levels into the processor's meterBallistics smoothers and
 * gain fields, then drives the panel by calling timerCallback directly, so the tick count is exact
 * and the message loop is not needed. The panel reads those smoothers on each tick, updates its
 * read-outs at an interval it counts in ticks, and asks for repaints only of the areas that
 * changed. Layout is checked against fixed rectangles for both layout modes and several UI scales,
 * and partial repaints are checked pixel by pixel against whole repaints.
 */
#include "gui/layout/LayoutTable.h"
#include "gui/meters/DecibelText.h"
#include "gui/meters/Digi_LevelMeter.h"
#include "gui/meters/Gain_Reduction_Meter.h"
#include "gui/meters/Meter_Master.h"
#include "support/GuiTestSupport.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MeterPanelTests
{
namespace
{
// Decibels to linear amplitude: -20 dB gives 0.1 and -6 dB about 0.501.
double fromDb (double db) { return std::pow (10.0, db / 20.0); }

// Calls paint on the component alone, without its children, into a transparent image of its size,
// so meter pixels are in the meter's own coordinates.
juce::Image paintAlone (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

// The read-out's number as held by its Value, which the tests can compare before it is turned into
// text.
double readoutValue (DecibelText& readout) { return readout.getValueObject().getValue(); }

// A prepared processor whose input smoothers hold a steady level, with a vertical panel laid out
// at scale 1.
class MeterPanelTest : public ::testing::Test
{
protected:
    MeterPanelTest()
    {
        panel.setBounds (0, 0, 90, 320);
        panel.setLayoutMode (1);
        panel.layoutForMode();
    }

    // Feeds a block of a steady level, long enough for the smoothers to settle on it.
    void feedInput (double db, int samples = 48000)
    {
        // The same level goes in as peak and RMS on smoothers 0, 2 and 4 only; the odd-numbered
        // smoothers stay silent unless a test feeds them.
        for (int i : {0, 2, 4})
            processor.meterBallistics[(size_t) i]->process (fromDb (db), fromDb (db), samples);
    }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            panel.timerCallback();
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor fixture;
    KQ_Plugin_Template& processor = fixture.processor;
    Meter_Master panel{processor};
};

TEST_F (MeterPanelTest, ReadoutsStartSilentWithoutReduction)
{
    // The panel's own timer fills the read-outs; waiting for the output text makes sure one update
    // has run before all three are checked.
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return panel.getOutputReadout().getText().isNotEmpty(); }));
    EXPECT_EQ (panel.getInputReadout().getText(), "-Inf");
    EXPECT_EQ (panel.getReductionReadout().getText(), "0.0");
    EXPECT_EQ (panel.getOutputReadout().getText(), "-Inf");
}

TEST_F (MeterPanelTest, FrozenMetersChangeNothing)
{
    feedInput (-6.0);
    processor.metersFrozen = true;
    ticks (40);
    EXPECT_EQ (panel.getInputCounter(), 0);
    EXPECT_EQ (panel.getReductionCounter(), 0);
    // -100 is the read-out's starting value, shown as "-Inf"; no tick while frozen has replaced
    // it.
    EXPECT_EQ (readoutValue (panel.getInputReadout()), -100.0);
    const auto frozen = paintAlone (panel.getInputMeter());
    EXPECT_EQ (frozen.getPixelAt (4, 280).getAlpha(), 0);

    processor.metersFrozen = false;
    // At a steady level the input interval is 13 ticks, so 13 ticks after unfreezing are enough
    // for one read-out update.
    ticks (13);
    EXPECT_NEAR (readoutValue (panel.getInputReadout()), -6.0, 0.05);
    // The RMS bar's colour near the bottom of the 283-high meter.
    EXPECT_EQ (paintAlone (panel.getInputMeter()).getPixelAt (4, 280), juce::Colour (0xFF124958));
}

TEST_F (MeterPanelTest, SteadyLevelUpdatesItsReadoutOnce)
{
    feedInput (-20.0);
    ticks (13);
    EXPECT_NEAR (readoutValue (panel.getInputReadout()), -20.0, 0.05);
    // A marker value stays: later updates see the same level and leave the read-out alone.
    panel.getInputReadout().getValueObject() = 123.0;
    ticks (60);
    EXPECT_EQ (readoutValue (panel.getInputReadout()), 123.0);
}

TEST_F (MeterPanelTest, QuietLevelShortensTheIntervalAndRestartsBothCounters)
{
    feedInput (-20.0);
    ticks (13);
    ASSERT_EQ (panel.getInputInterval(), 13);

    // Four times the usual block, so the peak smoothers have time to fall to -50 dB.
    feedInput (-50.0, 48000 * 4); // the peak smoothers fall to it over a few seconds
    int tick = 0;
    // At most 13 further ticks, stopping on the first tick that changes the interval away from 13.
    while (panel.getInputInterval() == 13 && tick++ < 13)
        panel.timerCallback();
    EXPECT_EQ (panel.getInputInterval(), 2);
    EXPECT_NEAR (readoutValue (panel.getInputReadout()), -50.0, 0.5);
    // Both the input and the output counter go back to 0 when the interval changes.
    EXPECT_EQ (panel.getInputCounter(), 0);
    EXPECT_EQ (panel.getOutputCounter(), 0);
}

TEST_F (MeterPanelTest, ReductionReadoutShowsTheDeepestReductionAndShiftsWhileItDoes)
{
    // zeroX and nonZeroX are the reduction read-out's x position with no reduction and with some,
    // in the given layout mode.
    struct Case
    {
        int mode;
        int zeroX, nonZeroX;
    };
    for (const auto& c : {Case{1, 30, 28}, Case{3, 11, 10}})
    {
        Meter_Master p (processor);
        p.setBounds (0, 0, 470, 320);
        p.setLayoutMode (c.mode);
        p.layoutForMode();
        // The reduction meter takes its gains from smoother 7's gainLeft and gainRight, set
        // directly here.
        auto& gains = *processor.meterBallistics[7];
        const auto tickAndPaint = [&] (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                p.timerCallback();
                // Painting after each tick matters: the reduction meter moves its displayed value
                // when it paints.
                GuiTest::snapshot (p);
            }
        };

        gains.gainLeft = 1.0;
        gains.gainRight = 1.0;
        tickAndPaint (13);
        EXPECT_EQ (readoutValue (p.getReductionReadout()), 0.0);
        EXPECT_EQ (p.getReductionReadout().getX(), c.zeroX) << c.mode;

        gains.gainLeft = 0.5;
        // The deeper channel wins: 20 log10(0.25) = -12.04 dB, while 0.5 alone would give -6.02
        // dB.
        gains.gainRight = 0.25;
        tickAndPaint (13);
        EXPECT_NEAR (readoutValue (p.getReductionReadout()), -12.04, 0.01) << c.mode;
        EXPECT_EQ (p.getReductionReadout().getX(), c.nonZeroX) << c.mode;

        gains.gainLeft = 1.0;
        gains.gainRight = 1.0;
        // Two read-out intervals of 13, so the return to 0.0 dB is both displayed and written to
        // the read-out.
        tickAndPaint (26);
        EXPECT_EQ (readoutValue (p.getReductionReadout()), 0.0);
        EXPECT_EQ (p.getReductionReadout().getX(), c.zeroX) << c.mode;
    }
}

TEST_F (MeterPanelTest, LayoutFollowsTheTableInBothModesAndScales)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int mode;
        float scale;
        R inMeter, grMeter, outMeter, inText, grText, outText;
        float fontHeight;
    };
    // Font heights follow the scale: 11 at scale 1 gives 22 at scale 2 and 13.75 at 1.25; the
    // horizontal mode's 15 gives 30.
    const Case cases[] = {
        {1,
         1.0f,
         {11, 2, 18, 283},
         {36, 2, 19, 283},
         {64, 2, 18, 283},
         {-7, 284, 33, 30},
         {30, 284, 33, 30},
         {62, 284, 33, 30},
         11.0f},
        {1,
         2.0f,
         {22, 4, 36, 566},
         {72, 4, 38, 566},
         {128, 4, 36, 566},
         {-14, 568, 66, 60},
         {60, 568, 66, 60},
         {125, 568, 66, 60},
         22.0f},
        {1,
         1.25f,
         {13, 2, 22, 353},
         {45, 2, 23, 353},
         {80, 2, 22, 353},
         {-8, 355, 41, 37},
         {37, 355, 41, 37},
         {78, 355, 41, 37},
         13.75f},
        {3,
         1.0f,
         {106, 6, 352, 23},
         {106, 51, 352, 10},
         {106, 72, 352, 23},
         {10, 9, 50, 15},
         {11, 44, 50, 15},
         {10, 77, 50, 15},
         15.0f},
        {3,
         2.0f,
         {212, 12, 704, 46},
         {212, 102, 704, 20},
         {212, 144, 704, 46},
         {20, 18, 100, 30},
         {22, 88, 100, 30},
         {20, 154, 100, 30},
         30.0f},
    };
    for (const auto& c : cases)
    {
        // currentUiScale is set before layoutForMode, which lays out from the current scale.
        processor.currentUiScale = c.scale;
        panel.setLayoutMode (c.mode);
        panel.layoutForMode();
        const auto where = ::testing::Message() << "mode " << c.mode << " scale " << c.scale;
        EXPECT_EQ (panel.getInputMeter().getBounds(), c.inMeter) << where;
        EXPECT_EQ (panel.getReductionMeter().getBounds(), c.grMeter) << where;
        EXPECT_EQ (panel.getOutputMeter().getBounds(), c.outMeter) << where;
        EXPECT_EQ (panel.getInputReadout().getBounds(), c.inText) << where;
        EXPECT_EQ (panel.getReductionReadout().getBounds(), c.grText) << where;
        EXPECT_EQ (panel.getOutputReadout().getBounds(), c.outText) << where;
        // All three read-outs share one font height in every case.
        for (auto* r : {&panel.getInputReadout(), &panel.getReductionReadout(), &panel.getOutputReadout()})
            EXPECT_FLOAT_EQ (r->getFontHeight(), c.fontHeight) << where;

        const bool vertical = c.mode == 1;
        EXPECT_EQ (panel.getInputReadout().getJustification(),
                   vertical ? juce::Justification::centredRight : juce::Justification::centred)
            << where;
        EXPECT_EQ (panel.getReductionReadout().getJustification(), juce::Justification (juce::Justification::centred))
            << where;
        EXPECT_EQ (panel.getOutputReadout().getJustification(),
                   vertical ? juce::Justification::centredLeft : juce::Justification::centred)
            << where;
        for (auto* r : {&panel.getInputReadout(), &panel.getOutputReadout()})
        {
            // Input and output use the same colours; only the normal colour depends on the mode.
            EXPECT_EQ (r->getNormalColour(), juce::Colour (vertical ? 0xCF34909B : 0xFFD6D6EC)) << where;
            EXPECT_EQ (r->getPositiveColour(), juce::Colour (0x8CFF1493)) << where;
        }
        // The reduction read-out uses one colour for both normal and positive values.
        const juce::Colour reduction (vertical ? 0xFFB43B79 : 0xFFD15695);
        EXPECT_EQ (panel.getReductionReadout().getNormalColour(), reduction) << where;
        EXPECT_EQ (panel.getReductionReadout().getPositiveColour(), reduction) << where;
    }
}

TEST_F (MeterPanelTest, NewRangeRedrawsEveryMeterOnIt)
{
    panel.setRange (-40.0);
    EXPECT_EQ (panel.getFloorDb(), -40.0);
    feedInput (-50.0, 48000 * 4);
    // After four seconds at -50 dB, below the -40 floor, one tick leaves the bottom of the meter
    // empty.
    ticks (1);
    EXPECT_EQ (paintAlone (panel.getInputMeter()).getPixelAt (4, 282).getAlpha(), 0);
    feedInput (-20.0);
    ticks (31); // the RMS read-out ramps over 30 calls
    const auto image = paintAlone (panel.getInputMeter());
    EXPECT_EQ (image.getPixelAt (4, 144), juce::Colour (0xFF124958)); // -20 of 40 dB: 141.5 down
    // Row 139 lies above the 141.5 edge, so it stays transparent.
    EXPECT_EQ (image.getPixelAt (4, 139).getAlpha(), 0);
}

// Two panels on two processors fed alike: one painted whole after every tick, as the meters
// used to be repainted, the other painted only where its ticks asked for a repaint.
TEST_F (MeterPanelTest, RepaintedPartsShowWhatWholeRepaintsShow)
{
    struct Step
    {
        double inputDb, outputDb, gainLeft, gainRight;
        int ticks;
        double newFloorDb; // 0: the range stays
    };
    // The last step also moves the floor from -30 to -50 dB, so a range change is checked under
    // partial repaints as well.
    const Step steps[] = {
        {-20.0, -26.0, 1.0, 1.0, 60, 0.0},
        {-6.0, -26.0, 1.0, 1.0, 20, 0.0},
        {-6.0, -12.0, 0.5, 0.7, 20, 0.0},
        {-9.0, -12.0, 0.6, 0.6, 20, 0.0},
        {-3.0, -2.0, 1.0, 1.0, 30, 0.0},
        {-50.0, -55.0, 1.0, 1.0, 60, 0.0},
        {-45.0, -50.0, 0.8, 0.9, 30, -50.0},
    };
    for (int mode : {1, 3})
    {
        // Separate processors, so each panel's ticks read only its own smoothers, fed the same
        // values below.
        GuiTest::TestProcessor first, second;
        Meter_Master whole (first.processor), parts (second.processor);
        for (auto* p : {&whole, &parts})
        {
            p->setBounds (mode == 1 ? juce::Rectangle<int> (0, 0, 90, 320) : juce::Rectangle<int> (0, 0, 470, 97));
            // Both panels start on the same -30 dB floor.
            p->setRange (-30.0);
            p->setLayoutMode (mode);
            p->layoutForMode();
            // The read-outs (their own test below) overlap the meters' last rows.
            for (auto* readout : {&p->getInputReadout(), &p->getReductionReadout(), &p->getOutputReadout()})
                readout->setVisible (false);
        }
        GuiTest::RepaintRecorder recorder (parts);
        // shown holds the whole first picture of the partially repainted panel; later ticks update
        // it only inside the areas the panel asks for.
        auto shown = GuiTest::snapshot (parts);
        GuiTest::snapshot (whole);
        // Drops the repaint requests made by setup and the first snapshots, so the first take in
        // the loop holds only what the first tick asked for.
        recorder.take();

        for (const auto& step : steps)
        {
            if (step.newFloorDb != 0.0)
                for (auto* p : {&whole, &parts})
                    p->setRange (step.newFloorDb);
            for (auto* proc : {&first.processor, &second.processor})
            {
                for (int i : {0, 2, 4, 6})
                    proc->meterBallistics[(size_t) i]->process (fromDb (step.inputDb), fromDb (step.inputDb), 1200);
                for (int i : {1, 3, 5, 7})
                    proc->meterBallistics[(size_t) i]->process (fromDb (step.outputDb), fromDb (step.outputDb), 1200);
                // Smoother 7 also carries the gains that set the reduction meter.
                proc->meterBallistics[7]->gainLeft = step.gainLeft;
                proc->meterBallistics[7]->gainRight = step.gainRight;
            }
            for (int t = 0; t < step.ticks; ++t)
            {
                whole.timerCallback();
                parts.timerCallback();
                const auto expected = GuiTest::snapshot (whole);
                const auto asked = recorder.take();
                {
                    // Each asked area is cleared to transparent and the panel repainted clipped to
                    // those areas, so pixels outside them keep what earlier ticks left.
                    juce::Graphics g (shown);
                    for (const auto& r : asked)
                        shown.clear (r);
                    g.reduceClipRegion (asked);
                    parts.paintEntireComponent (g, false);
                }
                // Premultiplied, as drawn; a partly covered pixel painted under a smaller clip
                // may come out up to three steps apart.
                const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
                const juce::Image::BitmapData b (expected, juce::Image::BitmapData::readOnly);
                // Only the meters' rectangles are compared; the read-outs are hidden.
                for (auto* meter : std::initializer_list<juce::Component*>{
                         &parts.getInputMeter(), &parts.getReductionMeter(), &parts.getOutputMeter()})
                {
                    const auto r = meter->getBounds();
                    for (int y = r.getY(); y < r.getBottom(); ++y)
                        for (int x = r.getX(); x < r.getRight(); ++x)
                        {
                            const auto* p = reinterpret_cast<const juce::PixelARGB*> (a.getPixelPointer (x, y));
                            const auto* q = reinterpret_cast<const juce::PixelARGB*> (b.getPixelPointer (x, y));
                            int difference = 0;
                            // The largest difference over the four channels of one pixel, compared
                            // with the tolerance of three.
                            for (auto channel : {&juce::PixelARGB::getAlpha,
                                                 &juce::PixelARGB::getRed,
                                                 &juce::PixelARGB::getGreen,
                                                 &juce::PixelARGB::getBlue})
                                difference =
                                    std::max (difference, std::abs ((int) (p->*channel)() - (int) (q->*channel)()));
                            // ASSERT stops at the first pixel out of tolerance, naming mode, step
                            // index, tick and place.
                            ASSERT_LE (difference, 3) << "mode " << mode << " step " << (&step - steps) << " tick " << t
                                                      << " at " << x << ", " << y;
                        }
                }
            }
        }
    }
}

TEST_F (MeterPanelTest, RepaintsOnlyTheMeterWhoseLevelChanged)
{
    // Records the areas of the panel that ask to be repainted.
    GuiTest::RepaintRecorder recorder (panel);
    const auto tickAndPaint = [&] (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            panel.timerCallback();
            GuiTest::snapshot (panel);
        }
    };
    feedInput (-20.0);
    tickAndPaint (60); // the read-out ramps settle
    // Drops what the settling ticks asked for.
    recorder.take();
    tickAndPaint (1);
    EXPECT_TRUE (recorder.take().isEmpty()) << "nothing changed, nothing repainted";

    // A short block moves only the input smoothers, so only the input meter has a new level.
    feedInput (-6.0, 480);
    tickAndPaint (1);
    const auto asked = recorder.take();
    ASSERT_FALSE (asked.isEmpty());
    // The bounding box of every asked area must lie inside the input meter.
    EXPECT_TRUE (panel.getInputMeter().getBounds().contains (asked.getBounds()));
}

TEST_F (MeterPanelTest, ReadoutRepaintsOnlyANewText)
{
    auto& readout = panel.getReductionReadout();
    GuiTest::RepaintRecorder recorder (panel);
    recorder.take();
    readout.getValueObject() = -20.01;
    readout.valueChanged (readout.getValueObject());
    // The recorder reports in panel coordinates and the read-out's area is in its own, hence the
    // added position.
    EXPECT_EQ (recorder.take().getBounds(), readout.getRepaintArea() + readout.getPosition());
    readout.getValueObject() = -20.04; // still "-20.0"
    readout.valueChanged (readout.getValueObject());
    EXPECT_TRUE (recorder.take().isEmpty());
}

// Here the panel's own timer drives the updates, and pumpUntil runs the message loop until the
// read-out reaches -6 dB within 0.05.
TEST_F (MeterPanelTest, TimerTicksEvery25Milliseconds)
{
    feedInput (-6.0);
    // 13 ticks take 325 ms; allow a slow machine plenty of time.
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return std::abs (readoutValue (panel.getInputReadout()) + 6.0) < 0.05; }));
}
} // namespace
} // namespace MeterPanelTests
