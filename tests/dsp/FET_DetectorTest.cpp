/*
 * Tests FET_Detector by feeding constant samples into its left channel and reading the returned
 * gain or the channel's envelope, coefficients and RMS state. Each test first prepares at 48 kHz
 * and then sets threshold, ratio, attack, release, knee and peak/RMS in that order. The checks
 * cover the steady-state gain curve and its knee, attack and release timing, the linked level, the
 * gain-table path, and what a later prepare keeps or clears.
 */
#include "dsp/FET_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace FET_DetectorTests
{
using namespace detector_test;

namespace
{
struct FetSettings
{
    float threshold, ratio, attack, release, knee, peakRms;
};

// Prepares before setting parameters, so the coefficients are worked out for 48 kHz; the braced
// list follows the field order of FetSettings.
void setUp (FET_Detector& detector, const FetSettings& s)
{
    detector.prepare (sampleRate);
    detector.setParameters ({s.threshold, s.ratio, s.attack, s.release, s.knee, s.peakRms});
}

const double fetShare = std::exp (-0.4353339357479107); // share of a step left after the time constant
} // namespace

TEST (FET_Detector, SteadyStateGainFollowsTheCurveFromTheLowerKneeEdge)
{
    struct Case
    {
        FetSettings settings;
        double input;
        double expectedDb;
    };
    const double levelOfRms = 20.0 * std::log10 (0.5 * 0.7);
    // Worked case: at 4:1 with a hard knee and T = -16 dB, a 0 dB level gives (-16 - 0) x (1 -
    // 1/4) = -12 dB. With knee 50 the straight part starts at -19 dB, so a 0 dB level gives -19 x
    // 0.75 = -14.25 dB, and a -13 dB input gives (-19 + 13) x 0.75 = -4.5 dB.
    const Case cases[] = {
        {{-20, 4, 10, 100, 0, 0}, 1.0, -12.0},                        // T = -16 dB, hard knee, 0 dB level
        {{-20, 4, 10, 100, 0, 0}, 4.0, -12.0},                        // louder input: the envelope is held at 0 dB
        {{-20, 4, 10, 100, 0, 0}, decibelsToGain (-17.0), 0.0},       // below the threshold
        {{-20, 4, 10, 100, 50, 0}, decibelsToGain (-16.0), -1.125},   // inside the knee (W 6 dB)
        {{-20, 4, 10, 100, 50, 0}, decibelsToGain (-13.0), -4.5},     // top of the knee, on the straight part
        {{-20, 4, 10, 100, 50, 0}, 1.0, -14.25},                      // straight part starts at Tl = -19 dB
        {{-20, 4, 10, 100, 50, 0}, decibelsToGain (-19.5), 0.0},      // below the knee
        {{2, 4, 10, 100, 100, 0}, 1.0, 0.0},                          // knee ends at 0 dB: nothing is compressed
        {{-20, 1, 10, 100, 0, 0}, 1.0, 0.0},                          // ratio 1
        {{-20, 0.5f, 10, 100, 0, 0}, 1.0, 0.0},                       // ratio below 1 acts as 1
        {{-40, 10, 10, 100, 0, 10}, 0.5, (-36.0 - levelOfRms) * 0.9}, // RMS: level of 0.7 x 0.5
    };

    for (const auto& c : cases)
    {
        FET_Detector detector;
        setUp (detector, c.settings);
        // 48000 samples is one second at 48 kHz, long enough for the envelope to settle before the
        // gain is read.
        const double gain = feedMono (*detector.left, c.input, 48000);
        EXPECT_NEAR (gainToDecibels (gain), c.expectedDb, 1e-6)
            << "threshold " << c.settings.threshold << " knee " << c.settings.knee << " input " << c.input;
    }
}

TEST (FET_Detector, AttackAndReleaseLeaveTheFetShareAfterTheirTimes)
{
    struct Case
    {
        float attack, release;
        bool measureAttack;
        double timeMs; // scaled time: attack x 0.004, release x 2 + 48
    };
    const Case cases[] = {
        {250, 100, true, 1.0},
        {125, 100, true, 0.5},
        {10, 1, false, 50.0},
        {10, 500, false, 1048.0},
    };

    for (const auto& c : cases)
    {
        FET_Detector detector;
        setUp (detector, {-20, 4, c.attack, c.release, 0, 0});
        auto& channel = *detector.left;
        // Rounds to the nearest sample, so 1 ms becomes 48 samples and 1048 ms becomes 50304.
        const int n = samplesForMs (c.timeMs);
        if (c.measureAttack)
        {
            // Starting from a zero envelope, n samples at 0.5 should leave the fet share of the
            // step still to be covered.
            feedMono (channel, 0.5, n);
            EXPECT_NEAR (channel.envelope, 0.5 * (1.0 - fetShare), 1e-9) << "attack " << c.attack;
        }
        else
        {
            // A full second at 0.5 charges the envelope first, so the release then falls from 0.5
            // towards the fet share of it.
            feedMono (channel, 0.5, 48000);
            feedMono (channel, 0.0, n);
            EXPECT_NEAR (channel.envelope, 0.5 * fetShare, 1e-9) << "release " << c.release;
        }
    }

    FET_Detector detector;
    setUp (detector, {-20, 4, 250, 100, 0, 0});
    EXPECT_NEAR (detector.left->attackCoef, 0.99097, 1e-5);
}

TEST (FET_Detector, LinkedLevelIsTheMeanOfTheMagnitudes)
{
    FET_Detector linked, mono;
    setUp (linked, {-30, 4, 10, 100, 25, 0});
    setUp (mono, {-30, 4, 10, 100, 25, 0});
    // The mean of |0.5| and |-0.1| is 0.3, so the linked feed must match a mono feed of 0.3.
    const double linkedGain = feedLinked (*linked.left, 0.5, -0.1, 4800);
    const double monoGain = feedMono (*mono.left, 0.3, 4800);
    EXPECT_NEAR (linkedGain, monoGain, 1e-12);
    // Shows that the level really is compressed, so the equality above compares active gain and
    // not unity.
    EXPECT_LT (linkedGain, 0.9);
}

TEST (FET_Detector, GainTableConversionOnTheGluePath)
{
    // Threshold -17 dB (T -13 dB), ratio 2 and a 0 dB level give e = -6.5 dB.
    FET_Detector glue, main;
    setUp (glue, {-17, 2, 10, 100, 0, 0});
    setUp (main, {-17, 2, 10, 100, 0, 0});
    glue.setUseGainTable (true);
    // Both paths aim at -6.5 dB, about 0.4732, but the table gives a slightly different value, so
    // each one is pinned to its own figure.
    EXPECT_NEAR (feedMono (*glue.left, 1.0, 4800), 0.4739353955, 1e-10);
    EXPECT_NEAR (feedMono (*main.left, 1.0, 4800), 0.473151259, 1e-9);
    EXPECT_TRUE (glue.right->useGainTable);
    EXPECT_FALSE (main.right->useGainTable);
}

TEST (FET_Detector, PrepareKeepsTheEnvelopeAndClearsTheRmsStage)
{
    FET_Detector detector;
    setUp (detector, {-20, 4, 10, 100, 0, 20});
    feedMono (*detector.left, 0.5, 4800);
    const double envelope = detector.left->envelope;
    ASSERT_GT (envelope, 0.3);

    // Changing the rate recomputes attackCoef for 96 samples per ms, while the envelope survives
    // unchanged.
    detector.prepare (96000.0);
    EXPECT_EQ (detector.left->envelope, envelope);
    EXPECT_EQ (detector.left->rms.meanSquare, 0.0);
    EXPECT_EQ (detector.left->rms.windowMs, 0.0);
    EXPECT_NEAR (detector.left->attackCoef, std::exp (-0.4353339357479107 / 96.0), 1e-15);
}
} // namespace FET_DetectorTests
