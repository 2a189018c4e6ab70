#include "dsp/Master_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Master_DetectorTests
{
using namespace detector_test;

namespace
{
struct MasterSettings
{
    double threshold, ratio, attack, release, knee, peakRms;
};

void setUp (Master_Detector& detector, const MasterSettings& s)
{
    detector.prepare (sampleRate);
    detector.setParameters ({s.threshold, s.ratio, s.attack, s.release, s.knee, s.peakRms});
}

double shaped (double gainDb)
{
    const double g = decibelsToGain (gainDb);
    return g + g * (1.0 - g);
}
} // namespace

TEST (Master_Detector, SteadyStateGainOfTheCurveAndOutputShaping)
{
    // Threshold + 1 dB, knee 0.4 dB per percent; the gain change G is returned as g + g(1 - g).
    struct Case
    {
        MasterSettings settings;
        double inputDb;
        double expectedChangeDb;
    };
    const double rmsLevel = 20.0 * std::log10 (0.35);
    const Case cases[] = {
        {{-20, 4, 10, 100, 0, 0}, -10.0, -6.75},                                        // hard knee, 9 dB over T = -19
        {{-20, 4, 10, 100, 0, 0}, -19.5, 0.0},                                          // just below a hard knee
        {{-20, 4, 10, 100, 100, 0}, -25.0, -0.75 * 196.0 / 80.0},                       // inside the 40 dB knee
        {{-20, 4, 10, 100, 100, 0}, -40.0, 0.0},                                        // below the knee (T - 20 dB)
        {{-20, 4, 10, 100, 100, 0}, 5.0, -18.0},                                        // above the knee
        {{0, 4, 10, 100, 0, 0}, 0.5, 0.0},                                              // threshold 0 sits at +1 dB
        {{0, 4, 10, 100, 0, 0}, 3.0, -1.5},                                             //
        {{-20, 1, 10, 100, 50, 0}, 0.0, 0.0},                                           // ratio 1
        {{-20, 4, 10, 100, 0, 10}, 20.0 * std::log10 (0.5), -0.75 * (rmsLevel + 19.0)}, // RMS x 0.7
    };

    for (const auto& c : cases)
    {
        Master_Detector detector;
        setUp (detector, c.settings);
        const double gain = feedMono (*detector.left, decibelsToGain (c.inputDb), 48000);
        EXPECT_NEAR (gain, shaped (c.expectedChangeDb), 1e-9)
            << "threshold " << c.settings.threshold << " knee " << c.settings.knee << " input " << c.inputDb;
    }

    // A settled change of -6.0206 dB (g = 0.5) returns 0.75.
    Master_Detector detector;
    setUp (detector, {-13.0412, 2, 10, 100, 0, 0});
    EXPECT_NEAR (feedMono (*detector.left, 1.0, 48000), 0.75, 1e-5);
}

TEST (Master_Detector, GainStateFollowsTheUserTimes)
{
    for (const double time : {1.0, 10.0, 100.0})
    {
        Master_Detector detector;
        setUp (detector, {-20, 4, time, time, 0, 0});
        auto& channel = *detector.left;

        // Attack: a 5 dB level over a hard knee at -19 dB wants -18 dB at once (the follower is instant).
        feedMono (channel, decibelsToGain (5.0), samplesForMs (time));
        EXPECT_NEAR (channel.gainState, -18.0 * (1.0 - std::exp (-1.0)), 1e-6) << time << " ms";

        // Release: raising the threshold removes the target without touching the state.
        feedMono (channel, decibelsToGain (5.0), 48000 * 3);
        detector.setParameters ({20, 4, time, time, 0, 0});
        feedMono (channel, decibelsToGain (5.0), samplesForMs (time));
        EXPECT_NEAR (channel.gainState, -18.0 * std::exp (-1.0), 1e-6) << time << " ms";
    }
}

TEST (Master_Detector, LinkedStepAdvancesTheFollowerTwiceAndUsesTheTableOnTheGluePath)
{
    Master_Detector linked, mono;
    setUp (linked, {-30, 4, 1, 10, 0, 10});
    setUp (mono, {-30, 4, 1, 10, 0, 10});
    feedLinked (*linked.left, 0.5, 0.5, 4800);
    feedMono (*mono.left, 0.5, 4800);
    const double linkedGain = feedLinked (*linked.left, 0.0, 0.0, samplesForMs (30.0));
    const double monoGain = feedMono (*mono.left, 0.0, samplesForMs (30.0));
    EXPECT_GT (linkedGain, monoGain + 0.01); // released further

    // Threshold -14 dB (T -13 dB), ratio 2 and a 0 dB level settle at -6.5 dB.
    Master_Detector glue;
    setUp (glue, {-14, 2, 10, 100, 0, 0});
    glue.setUseGainTable (true);
    const double g = 0.4739353955;
    EXPECT_NEAR (feedLinked (*glue.left, 1.0, 1.0, 48000), g + g * (1.0 - g), 1e-9);
    EXPECT_NEAR (feedMono (*glue.right, 1.0, 48000), shaped (-6.5), 1e-9); // mono never reads the table
}

TEST (Master_Detector, PrepareStartsANewRun)
{
    Master_Detector detector;
    setUp (detector, {-20, 4, 10, 500, 0, 10});
    feedMono (*detector.left, 1.0, 4800);
    ASSERT_LT (detector.left->processMono (1.0), 0.5);
    setUp (detector, {-20, 4, 10, 500, 0, 10});
    EXPECT_EQ (detector.left->processMono (0.0), 1.0);
    EXPECT_EQ (detector.left->rms.meanSquare, 0.0);
}

TEST (Master_Detector, GrooveDetectorCompressesAtTenToOneWithInstantAttack)
{
    // The groove settings ignore the user's ratio, times, knee and RMS.
    Master_Detector groove, plain;
    groove.prepare (sampleRate);
    groove.setParameters ({-20, 2, 200, 400, 100, 50});
    groove.configureGroove (-20.0);
    plain.prepare (sampleRate);
    plain.configureGroove (-20.0);

    auto& channel = *groove.left;
    EXPECT_EQ (channel.processLinked (decibelsToGain (-46.0), decibelsToGain (-46.0)), 1.0); // below -45 dB

    // -25 dB is 20 dB over: 10:1 gives -18 dB on the very first louder sample.
    const double x = decibelsToGain (-25.0);
    EXPECT_NEAR (channel.processLinked (x, x), shaped (-18.0), 1e-9);
    EXPECT_NEAR (channel.gainState, -18.0, 1e-9);

    // 50 ms release, seen by moving the threshold up while the level stays.
    feedLinked (channel, x, x, 4800);
    groove.setGrooveThreshold (20.0);
    EXPECT_NEAR (channel.threshold, -5.0, 1e-12);
    feedLinked (channel, x, x, samplesForMs (50.0));
    EXPECT_NEAR (channel.gainState, -18.0 * std::exp (-1.0), 1e-6);

    // Same results as a detector that never saw other settings.
    groove.prepare (sampleRate);
    groove.configureGroove (-20.0);
    for (int i = 0; i < 9600; ++i)
    {
        const double s = (i % 4800 < 1200 ? 0.5 : 0.01) * std::sin (0.05 * i);
        ASSERT_EQ (channel.processLinked (s, -s), plain.left->processLinked (s, -s)) << i;
    }
}
} // namespace Master_DetectorTests
