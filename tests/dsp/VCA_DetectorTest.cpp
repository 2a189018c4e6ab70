/*
 * Checks VCA_Detector, which works on levels in natural-log units. The tests cover its static
 * reduction curve with and without a soft knee, its RC-style attack and release, unity gain after
 * construction and after every prepare, stereo linking by the louder channel, and the Punch
 * configuration. Each case drives the left channel with feedMono or computeGain and turns the
 * returned gain back into nepers with -log, so expectations can be written as slope x overshoot.
 * The Punch case also reads the channel's coefficients, slope and threshold directly before
 * running a drum-like signal through it.
 */
#include "dsp/VCA_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace VCA_DetectorTests
{
using namespace detector_test;

namespace
{
struct VcaSettings
{
    float threshold, ratio, attack, release, knee, peakRms;
};

void setUp (VCA_Detector& detector, const VcaSettings& s)
{
    detector.prepare (sampleRate);
    detector.setParameters ({s.threshold, s.ratio, s.attack, s.release, s.knee, s.peakRms});
}

// One decade (20 dB of amplitude) is ln10 nepers, the unit every expectation below uses.
const double ln10 = std::log (10.0);
} // namespace

TEST (VCA_Detector, SteadyStateReductionInNepers)
{
    // Overshoot u = ln(level) - ln(threshold); knee K = 0.032 x Knee decades; reduction = slope x knee(u).
    const double k25 = 0.8 * ln10; // Knee 25: 16 dB
    // Overshoot at -25 dB against the -20 dB threshold is ln(level) - ln(0.1): -5 dB, about -0.576
    // nepers. That lies inside the 16 dB knee, whose half-width is 8 dB.
    const double uBelow = std::log (decibelsToGain (-25.0)) + ln10;
    struct Case
    {
        VcaSettings settings;
        double input;
        double expectedNepers;
    };
    // With threshold -20 dB and input 1.0, u = ln10 and the slope is 1 - 1/4 = 0.75, so the
    // reduction is 0.75 ln10, or -15 dB. At the threshold inside a knee K, the quadratic gives
    // slope x (K/2)^2 / (2K) = slope x K / 8.
    const Case cases[] = {
        {{-20, 4, 10, 100, 0, 0}, 1.0, 0.75 * ln10},       // 20 dB over: -15 dB
        {{0, 2, 10, 100, 0, 0}, 0.5, 0.0},                 // below the threshold
        {{-20, 4, 10, 100, 25, 0}, 0.1, 0.75 * k25 / 8.0}, // at the threshold, inside the knee
        {{-20, 4, 10, 100, 25, 0},
         decibelsToGain (-25.0), // lower half of the knee
         0.75 * (uBelow + k25 / 2.0) * (uBelow + k25 / 2.0) / (2.0 * k25)},
        {{-20, 4, 10, 100, 25, 0}, 1.0, 0.75 * ln10},            // above the knee: straight
        {{-20, 4, 10, 100, 25, 0}, decibelsToGain (-40.0), 0.0}, // below the knee
        {{-20, 1, 10, 100, 0, 0}, 1.0, 0.0},                     // ratio 1
        {{-20, 4, 10, 100, 0, 10}, 0.5, 0.75 * std::log (3.5)},  // RMS: level 0.7 x 0.5
    };

    for (const auto& c : cases)
    {
        VCA_Detector detector;
        setUp (detector, c.settings);
        const double gain = feedMono (*detector.left, c.input, 48000);
        // -log(gain) turns the gain into a reduction in nepers, which is positive when the
        // detector attenuates.
        EXPECT_NEAR (-std::log (gain), c.expectedNepers, 1e-7)
            << "threshold " << c.settings.threshold << " knee " << c.settings.knee << " input " << c.input;
    }

    VCA_Detector detector;
    setUp (detector, {-20, 4, 10, 100, 0, 0});
    // This is the same -15 dB example as a linear gain: 10^-0.75 is about 0.1778.
    EXPECT_NEAR (feedMono (*detector.left, 1.0, 48000), 0.1778, 1e-4);
}

TEST (VCA_Detector, RcTimesReach63PercentOfAStep)
{
    struct Case
    {
        float attack, release;
    };
    for (const auto& c : {Case{10, 100}, Case{1, 5}, Case{250, 500}})
    {
        VCA_Detector detector;
        setUp (detector, {-20, 4, c.attack, c.release, 0, 0});
        auto& channel = *detector.left;
        // Full-scale input sits 20 dB over the -20 dB threshold at ratio 4 with no knee. Its
        // settled reduction of 0.75 ln10 nepers is the target both timings are measured against.
        const double target = 0.75 * ln10;

        // After exactly the attack time, the reduction must reach 1 - 1/e (about 63%) of the
        // target. This means the attack acts as a one-pole RC on the reduction in nepers, with a
        // time constant equal to the attack time.
        const double attackGain = feedMono (channel, 1.0, samplesForMs (c.attack));
        EXPECT_NEAR (-std::log (attackGain), target * (1.0 - std::exp (-1.0)), 1e-6) << "attack " << c.attack;

        // 480000 samples of full-scale input settle the reduction before the release step begins.
        feedMono (channel, 1.0, 48000 * 10);
        const double releaseGain = feedMono (channel, 0.0, samplesForMs (c.release));
        // After the release time of silence, 1/e (about 37%) of the reduction must remain.
        EXPECT_NEAR (-std::log (releaseGain), target * std::exp (-1.0), 1e-6) << "release " << c.release;
    }
}

TEST (VCA_Detector, StartsWithoutReductionAfterConstructionAndEveryPrepare)
{
    VCA_Detector detector;
    // Silence already passes at unity gain before prepare is ever called.
    EXPECT_EQ (detector.left->processMono (0.0), 1.0);

    setUp (detector, {-20, 4, 10, 500, 0, 0});
    EXPECT_EQ (detector.left->processMono (0.0), 1.0);

    feedMono (*detector.left, 1.0, 4800);
    ASSERT_LT (detector.left->processMono (1.0), 0.5);
    // Re-preparing after heavy reduction (gain under 0.5) must clear both channels, not only the
    // channel that was driven.
    setUp (detector, {-20, 4, 10, 500, 0, 0});
    EXPECT_EQ (detector.left->processMono (0.0), 1.0);
    EXPECT_EQ (detector.right->processMono (0.0), 1.0);
}

TEST (VCA_Detector, LinkedLevelIsTheLouderChannel)
{
    VCA_Detector linked, mono;
    setUp (linked, {-30, 4, 10, 100, 25, 0});
    setUp (mono, {-30, 4, 10, 100, 25, 0});
    for (int i = 0; i < 4800; ++i)
        EXPECT_EQ (linked.left->processLinked (0.1, -0.8), mono.left->processMono (0.8));
}

TEST (VCA_Detector, PunchSetUpAndTransientLiftOnADrumLikeSignal)
{
    VCA_Detector punch;
    punch.prepare (sampleRate);
    punch.setPunchThreshold (-20.0f);
    punch.configureAsPunch();
    auto& channel = *punch.left;
    // The attack coefficient is 1 - exp(-1/5760), a time constant of 5760 samples. The release
    // value 0.020618 checked next equals 1 - exp(-1/48).
    EXPECT_NEAR (channel.attackCoef, 1.0 - std::exp (-1.0 / 5760.0), 1e-12);
    EXPECT_NEAR (channel.attackCoef, 0.0001736, 1e-7);
    EXPECT_NEAR (channel.releaseCoef, 0.020618, 1e-6);
    // A slope of 0.95 equals 1 - 1/20. A thresholdLn of -ln10 is ln(0.1), the -20 dB passed to
    // setPunchThreshold.
    EXPECT_NEAR (channel.slope, 0.95, 1e-15);
    EXPECT_NEAR (channel.thresholdLn, -ln10, 1e-6);

    // Four hits: 150 ms of a decaying 80 Hz tone, then 100 ms of silence. The engine hands the detector
    // the level 50 x |sample|; u x sample is the transient part that Punch adds.
    const int hitLength = samplesForMs (150.0), period = samplesForMs (250.0);
    std::vector<double> onsetGain, sustainGain;
    for (int hit = 0; hit < 4; ++hit)
    {
        // For each hit the test keeps the lowest gain in the first 2 ms and the mean gain from 80
        // to 120 ms. The channel is never reset, so each hit starts from whatever state the
        // previous gap left.
        double minimumEarly = 1.0, sumLate = 0.0;
        int lateCount = 0;
        for (int i = 0; i < period; ++i)
        {
            const double t = i / sampleRate;
            // Each 250 ms period holds an 80 Hz sine with an 80 ms exponential decay for its first
            // 150 ms, then silence.
            const double x = i < hitLength ? std::sin (2.0 * M_PI * 80.0 * t) * std::exp (-t / 0.08) : 0.0;
            const double u = channel.computeGain (std::abs (50.0 * x));
            // The gain must stay within (0, 1]: Punch never boosts and never reaches zero.
            ASSERT_TRUE (u > 0.0 && u <= 1.0);
            if (i < samplesForMs (2.0))
                minimumEarly = std::min (minimumEarly, u);
            else if (i >= samplesForMs (80.0) && i < samplesForMs (120.0))
            {
                sumLate += u;
                ++lateCount;
            }
        }
        onsetGain.push_back (minimumEarly);
        sustainGain.push_back (sumLate / lateCount);
    }

    for (int hit = 0; hit < 4; ++hit)
    {
        EXPECT_GT (onsetGain[static_cast<size_t> (hit)], 0.9) << "hit " << hit;   // the attack passes
        EXPECT_LT (sustainGain[static_cast<size_t> (hit)], 0.3) << "hit " << hit; // the body is held down
    }
    // The 1 ms release recovers fully in the gap: every hit starts like the first.
    EXPECT_NEAR (onsetGain[3], onsetGain[0], 1e-6);
}
} // namespace VCA_DetectorTests
