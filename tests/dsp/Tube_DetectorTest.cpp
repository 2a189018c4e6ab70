/*
 * Checks Tube_Detector's steady-state gain curve, its envelope timing, stereo linking, reset on
 * prepare and its static saturation curve. Each case builds a fresh detector and runs setUp to
 * prepare it and apply the settings. It then drives the left channel with the shared feedMono
 * helper and reads either the returned gain or the channel's envelope and RMS state directly.
 * Expected values are written as arithmetic on the knee formula, so each number can be traced by
 * hand.
 */
#include "dsp/Tube_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tube_DetectorTests
{
using namespace detector_test;

namespace
{
// Holds the six detector parameters in the order setUp passes them to setParameters, so the case
// tables can be written as brace lists.
struct TubeSettings
{
    float threshold, ratio, attack, release, knee, peakRms;
};

// Prepares at the shared sampleRate before applying the settings, so every test starts from a
// prepared detector.
void setUp (Tube_Detector& detector, const TubeSettings& s)
{
    detector.prepare (sampleRate);
    detector.setParameters ({s.threshold, s.ratio, s.attack, s.release, s.knee, s.peakRms});
}
} // namespace

TEST (Tube_Detector, SteadyStateGainWithAKneeThatScalesWithTheThreshold)
{
    // T = Threshold + 3 dB; W = -0.015 x Knee x T; inside the knee y = -slope (L - bottom)^2 / (2W).
    struct Case
    {
        TubeSettings settings;
        double levelDb;
        double expectedDb;
    };
    // With peakRms 10, a steady input of 0.5 reads as 0.35 (0.7 x level), about -9.12 dB. The last
    // case therefore expects (T - level) x slope, that is (-17 + 9.12) x 0.75, about -5.9 dB.
    const double rmsLevel = 20.0 * std::log10 (0.35);
    const Case cases[] = {
        {{-20, 4, 10, 30, 25, 0}, -17.0, -0.75 * 3.1875 * 3.1875 / 12.75},             // W 6.375 dB, at T
        {{-20, 4, 10, 30, 25, 0}, -5.0, -9.0},                                         // above the knee
        {{-20, 4, 10, 30, 25, 0}, -25.0, 0.0},                                         // below the knee
        {{-60, 2, 10, 30, 100, 0}, -57.0, -0.5 * 42.75 * 42.75 / 171.0},               // W 85.5 dB
        {{-60, 2, 10, 30, 100, 0}, -10.0, -23.5},                                      // above -14.25 dB
        {{-3, 4, 10, 30, 100, 0}, 3.0, -2.25},                                         // T 0 dB: hard knee
        {{-3, 4, 10, 30, 100, 0}, -0.5, 0.0},                                          //
        {{0, 4, 10, 30, 100, 0}, 5.0, -1.5},                                           // T above 0: hard knee
        {{-20, 4, 10, 30, 0, 0}, -16.0, -0.75},                                        // Knee 0
        {{-20, 4, 10, 30, 0, 0}, -17.5, 0.0},                                          //
        {{-20, 1, 10, 30, 25, 0}, 0.0, 0.0},                                           // ratio 1
        {{-20, 4, 10, 30, 0, 10}, 20.0 * std::log10 (0.5), (-17.0 - rmsLevel) * 0.75}, // RMS x 0.7
    };

    for (const auto& c : cases)
    {
        Tube_Detector detector;
        setUp (detector, c.settings);
        // 48000 samples of a constant level let the follower settle, so the returned gain is the
        // static curve. In the first case the bottom of the knee is -17 - 3.1875, so a level of
        // -17 sits 3.1875 dB into the knee.
        const double gain = feedMono (*detector.left, decibelsToGain (c.levelDb), 48000);
        EXPECT_NEAR (gainToDecibels (gain), c.expectedDb, 1e-6)
            << "threshold " << c.settings.threshold << " knee " << c.settings.knee << " level " << c.levelDb;
    }
}

TEST (Tube_Detector, FollowerSettlesToOnePercentInTwiceAttackAndSixTimesRelease)
{
    struct Case
    {
        float attack, release;
    };
    for (const auto& c : {Case{10, 30}, Case{0.5f, 1}, Case{250, 500}})
    {
        Tube_Detector detector;
        setUp (detector, {-20, 4, c.attack, c.release, 0, 0});
        auto& channel = *detector.left;

        // Two attack times from rest must leave the envelope at 99% of the step, to within 1e-9.
        feedMono (channel, 0.5, samplesForMs (2.0 * c.attack));
        EXPECT_NEAR (channel.envelope, 0.5 * 0.99, 1e-9) << "attack " << c.attack;

        // 5 x 48000 samples at 0.5 bring the envelope back to full level, so the release
        // measurement starts from the same point in every case.
        feedMono (channel, 0.5, 48000 * 5);
        feedMono (channel, 0.0, samplesForMs (6.0 * c.release));
        EXPECT_NEAR (channel.envelope, 0.5 * 0.01, 1e-9) << "release " << c.release;
    }
}

TEST (Tube_Detector, LinkedFollowsTheLouderChannel)
{
    Tube_Detector linked, mono;
    setUp (linked, {-30, 4, 10, 30, 25, 0});
    setUp (mono, {-30, 4, 10, 30, 25, 0});
    for (int i = 0; i < 4800; ++i)
    {
        const double s = std::sin (0.01 * i);
        // This is exact equality: the linked path must follow the larger magnitude of its two
        // inputs, here |-0.6 s| over |0.2 s|, with no other difference from the mono path.
        ASSERT_EQ (linked.left->processLinked (0.2 * s, -0.6 * s), mono.left->processMono (0.6 * s));
    }
    // Input on the right channel alone, at 0.6, must still drive reduction and pull the gain below
    // 0.9.
    EXPECT_LT (linked.left->processLinked (0.0, 0.6), 0.9);
}

TEST (Tube_Detector, PrepareClearsTheFollower)
{
    Tube_Detector detector;
    setUp (detector, {-20, 4, 10, 30, 0, 10});
    feedMono (*detector.left, 1.0, 4800);
    // Re-preparing after 4800 samples of full-scale input must zero both the peak envelope and the
    // RMS mean square, so silence afterwards gives exactly unity gain.
    detector.prepare (sampleRate);
    EXPECT_EQ (detector.left->envelope, 0.0);
    EXPECT_EQ (detector.left->rms.meanSquare, 0.0);
    EXPECT_EQ (detector.left->processMono (0.0), 1.0);
}

TEST (Tube_Detector, SaturationCurveValues)
{
    struct Case
    {
        double input, expected;
    };
    // The curve is asymmetric. Positive inputs flatten at 1.4496 from 2.4 upward and negative
    // inputs at -2.3136 from -2.4 downward. Tiny inputs pass through unchanged, and NaN maps to 0.
    const Case cases[] = {
        {0.0, 0.0},
        {1.0, 0.8875},
        {-1.0, -1.0375},
        {2.4, 1.4496},
        {10.0, 1.4496},
        {-2.4, -2.3136},
        {-10.0, -2.3136},
        {1e-6, 1e-6},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (Tube_Detector::saturate (c.input), c.expected, 1e-9 + std::abs (c.expected) * 1e-6) << c.input;
    EXPECT_EQ (Tube_Detector::saturate (0.0), 0.0); // silence stays exact
}
} // namespace Tube_DetectorTests
