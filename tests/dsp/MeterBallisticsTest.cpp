#include "dsp/Meter_Ballistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace MeterBallisticsTests
{
namespace
{
constexpr double rate = 48000.0;

// Runs single-sample blocks and returns the left output (unsmoothed).
double feed (Meter_Ballistics& meter, double level, int samples)
{
    meter.process (level, level, samples);
    return meter.getLeftLevel();
}
} // namespace

// Coefficients at 48 kHz, measured through the envelope: an attack step from 0 toward 1 rises
// by the attack coefficient; a release step from 1 falls by the release coefficient.
TEST (MeterBallistics, CoefficientsFollowTheRiseTimes)
{
    struct Row
    {
        double seconds, expected;
    };
    for (const auto& row : {Row{0.001, 0.044799},
                            Row{1.2, 3.8194e-5},
                            Row{0.8, 5.7290e-5},
                            Row{4.0, 1.1458e-5},
                            Row{1.0, 4.5832e-5},
                            Row{0.2, 2.2914e-4},
                            Row{0.05, 9.1625e-4}})
    {
        Meter_Ballistics attackMeter (20.0f, 0.0f, 1.0f);
        attackMeter.prepare (rate, false, row.seconds, 1.0, 1.0);
        EXPECT_NEAR (feed (attackMeter, 1.0, 1), row.expected, row.expected * 1.0e-4) << "attack " << row.seconds;

        // Active release: jump to 1 with an instant attack, then fall while the level stays above silence.
        Meter_Ballistics activeMeter (20.0f, 0.0f, 1.0f);
        activeMeter.prepare (rate, false, 0.0, row.seconds, 100.0);
        feed (activeMeter, 1.0, 1);
        EXPECT_NEAR (1.0 - feed (activeMeter, 0.5, 1), row.expected, row.expected * 1.0e-4) << "active " << row.seconds;

        Meter_Ballistics silentMeter (20.0f, 0.0f, 1.0f);
        silentMeter.prepare (rate, false, 0.0, 100.0, row.seconds);
        feed (silentMeter, 1.0, 1);
        EXPECT_NEAR (1.0 - feed (silentMeter, 0.0, 1), row.expected, row.expected * 1.0e-4) << "silent " << row.seconds;
    }

    EXPECT_EQ (Meter_Ballistics::coefficient (rate, 0.0), 1.0);
    EXPECT_EQ (Meter_Ballistics::coefficient (rate, -1.0), 1.0); // never a growing "decay"
}

TEST (MeterBallistics, ABlockAdvancesByItsSampleCount)
{
    // One block of n samples equals n single-sample blocks of the same level, through rise and fall.
    Meter_Ballistics block (20.0f, 0.0f, 1.0f), single (20.0f, 0.0f, 1.0f);
    block.prepare (rate, false, 0.001, 0.2, 0.05);
    single.prepare (rate, false, 0.001, 0.2, 0.05);

    for (const auto& [level, n] : {std::pair{0.8, 64}, std::pair{0.3, 200}, std::pair{0.0, 500}, std::pair{0.5, 7}})
    {
        block.process (level, level * 0.5, n);
        for (int i = 0; i < n; ++i)
            single.process (level, level * 0.5, 1);
        EXPECT_DOUBLE_EQ (block.getLeftLevel(), single.getLeftLevel());
        EXPECT_DOUBLE_EQ (block.getRightLevel(), single.getRightLevel());
    }

    // The rise after 64 samples of level 1 from silence is 1 - (1 - a)^64.
    Meter_Ballistics fresh (20.0f, 0.0f, 1.0f);
    fresh.prepare (rate, false, 0.001, 0.2, 0.05);
    const double a = Meter_Ballistics::coefficient (rate, 0.001);
    EXPECT_NEAR (feed (fresh, 1.0, 64), 1.0 - std::pow (1.0 - a, 64), 1.0e-12);
}

TEST (MeterBallistics, SilentReleaseOnlyWhenBothSidesAreAtMostTheThreshold)
{
    struct Row
    {
        double left, right;
        bool active;
    };
    for (const auto& row : {Row{0.0, 0.0, false},
                            Row{1.0e-5, 1.0e-5, false},
                            Row{-1.0e-5, 0.0, false},
                            Row{2.0e-5, 0.0, true},
                            Row{0.0, -2.0e-5, true},
                            Row{0.5, 0.5, true}})
    {
        Meter_Ballistics meter (20.0f, 0.0f, 1.0f);
        meter.prepare (rate, false, 0.0, 1.0, 0.05);
        meter.process (1.0, 1.0, 1);
        meter.process (row.left, row.right, 1);

        const double release = Meter_Ballistics::coefficient (rate, row.active ? 1.0 : 0.05);
        EXPECT_DOUBLE_EQ (meter.getLeftLevel(), 1.0 - release) << row.left << " " << row.right;
        EXPECT_DOUBLE_EQ (meter.getRightLevel(), 1.0 - release) << row.left << " " << row.right;
    }
}

TEST (MeterBallistics, InstantTimesAndEmptyBlocks)
{
    // All times 0 (the RMS meters): a block of two or more samples reads its level exactly,
    // a single sample below the envelope reads 0, an empty block reads 0 and keeps the envelope.
    Meter_Ballistics meter (20.0f, 0.0f, 1.0f);
    meter.prepare (rate, false, 0.0, 0.0, 0.0);

    struct Step
    {
        double level;
        int samples;
        double expected;
    };
    for (const auto& step : {Step{0.7, 2, 0.7},
                             Step{0.2, 1, 0.0},
                             Step{0.2, 1, 0.2},
                             Step{-0.4, 3, 0.4},
                             Step{0.9, 0, 0.0},
                             Step{0.1, 1, 0.0}, // the envelope still held 0.4
                             Step{0.6, 64, 0.6}})
    {
        meter.process (step.level, step.level, step.samples);
        EXPECT_EQ (meter.getLeftLevel(), step.expected) << step.level << " x " << step.samples;
        EXPECT_EQ (meter.getMaxLevel(), step.expected) << step.level << " x " << step.samples;
    }
}

TEST (MeterBallistics, NonFiniteLevelsCountAsSilence)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    // Instant release (coefficient 1) is where an infinite envelope would turn into NaN for good.
    Meter_Ballistics meter (20.0f, 0.0f, 1.0f);
    meter.prepare (rate, false, 0.0, 0.0, 0.0);
    meter.process (1.0, 1.0, 4);

    struct Step
    {
        double left, right;
        int samples;
        double expectedLeft, expectedRight;
    };
    for (const auto& step : {Step{inf, nan, 4, 0.0, 0.0},
                             Step{-inf, 0.5, 2, 0.0, 0.5},
                             Step{nan, -inf, 1, 0.0, 0.0},
                             Step{0.5, 0.25, 2, 0.5, 0.25}})
    {
        meter.process (step.left, step.right, step.samples);
        EXPECT_EQ (meter.getLeftLevel(), step.expectedLeft) << step.left;
        EXPECT_EQ (meter.getRightLevel(), step.expectedRight) << step.right;
    }

    // The read-out ramps stay finite too.
    Meter_Ballistics smoothed (30.0f, 0.0f, 1.0f);
    smoothed.prepare (rate, true, 0.001, 0.2, 0.05);
    smoothed.process (inf, nan, 10);
    smoothed.process (1.0e300, 1.0e300, 10);
    for (int i = 0; i < 40; ++i)
    {
        smoothed.process (0.5, 0.5, 10);
        EXPECT_TRUE (std::isfinite (smoothed.getLeftLevel()) && std::isfinite (smoothed.getMaxLevel())) << i;
    }
}

TEST (MeterBallistics, ReadoutRampsLinearlyOverItsLength)
{
    Meter_Ballistics meter (30.0f, 0.0f, 1.0f);
    meter.prepare (rate, true, 0.0, 0.0, 0.0);
    meter.process (1.0, 1.0, 2);

    // From 0 to 1 in 30 calls, then holds.
    for (int call = 1; call <= 30; ++call)
        EXPECT_NEAR (meter.getLeftLevel(), call / 30.0, 1.0e-6) << call;
    EXPECT_EQ (meter.getLeftLevel(), 1.0);

    // Each getter owns its ramp: the right and max read-outs have not moved yet.
    EXPECT_NEAR (meter.getRightLevel(), 1.0 / 30.0, 1.0e-6);
    EXPECT_NEAR (meter.getMaxLevel(), 1.0 / 30.0, 1.0e-6);

    // A new value restarts the ramp from the current read-out.
    meter.process (0.5, 0.5, 2);
    EXPECT_NEAR (meter.getRightLevel(), 1.0 / 30.0 + (0.5 - 1.0 / 30.0) / 30.0, 1.0e-6);

    // A value that changes at every call moves one thirtieth of the remaining distance each time.
    double readout = meter.getMaxLevel(); // 1/30 + (0.5 - 1/30)/30
    for (double level : {0.9, 0.1, 0.6, 0.3})
    {
        meter.process (level, level, 2);
        const double next = meter.getMaxLevel();
        EXPECT_NEAR (next, readout + (level - readout) / 30.0, 1.0e-6) << level;
        readout = next;
    }
}

TEST (MeterBallistics, ReadoutPrecisionAndZeroLengthRamps)
{
    // Smoothing on: single-precision read-outs, at once when the ramp length rounds to 0 (0.3).
    // Smoothing off: the double value itself.
    struct Row
    {
        float readoutTime;
        bool smooth;
    };
    for (const auto& row : {Row{0.3f, true}, Row{20.0f, false}, Row{30.0f, false}})
    {
        Meter_Ballistics meter (row.readoutTime, 0.0f, 1.0f);
        meter.prepare (rate, row.smooth, 0.0, 0.0, 0.0);

        for (double level : {0.1, 0.123456789, 0.7})
        {
            meter.process (level, level * 0.5, 2);
            const double expected = row.smooth ? (double) (float) level : level;
            EXPECT_EQ (meter.getLeftLevel(), expected) << row.readoutTime;
            EXPECT_EQ (meter.getMaxLevel(), expected) << row.readoutTime;
            EXPECT_EQ (meter.getRightLevel(), row.smooth ? (double) (float) (level * 0.5) : level * 0.5);
        }
    }
}

TEST (MeterBallistics, GainsAndPrepare)
{
    Meter_Ballistics meter (20.0f, 0.0f, 1.0f);
    meter.prepare (rate, false, 0.0, 0.2, 1.0);
    EXPECT_EQ (meter.getMinGain(), 1.0);

    meter.gainLeft.store (0.5);
    meter.gainRight.store (0.8);
    EXPECT_EQ (meter.getMinGain(), 0.5);
    meter.gainRight.store (0.25);
    EXPECT_EQ (meter.getMinGain(), 0.25);

    // Preparing again resets the gains but keeps the envelopes, decayed by one silent step.
    meter.process (1.0, 0.5, 1);
    meter.prepare (rate, false, 0.0, 0.2, 1.0);
    const double silentStep = 1.0 - Meter_Ballistics::coefficient (rate, 1.0);
    EXPECT_EQ (meter.getMinGain(), 1.0);
    EXPECT_DOUBLE_EQ (meter.getLeftLevel(), silentStep);
    EXPECT_DOUBLE_EQ (meter.getRightLevel(), 0.5 * silentStep);
    EXPECT_DOUBLE_EQ (meter.getMaxLevel(), silentStep);

    // With smoothing, the gain read-out starts settled at the initial gain and ramps from there.
    Meter_Ballistics smoothed (30.0f, 0.0f, 1.0f);
    smoothed.prepare (rate, true, 0.0, 0.0, 0.0);
    EXPECT_EQ (smoothed.getMinGain(), 1.0);
    smoothed.gainLeft.store (0.4);
    EXPECT_NEAR (smoothed.getMinGain(), 1.0 - 0.6 / 30.0, 1.0e-6);
}

TEST (MeterBallistics, AudioAndMessageThreadsShareOnlyAtomics)
{
    // Meant for the sanitizer build: the audio thread feeds blocks and gains while the message
    // thread reads; every read-out stays within the range of what was fed.
    Meter_Ballistics meter (30.0f, 0.0f, 1.0f);
    meter.prepare (rate, true, 0.001, 0.2, 0.05);

    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (int block = 0; block < 20000; ++block)
            {
                const double level = (block % 7) / 7.0;
                meter.process (level, 1.0 - level, 64);
                meter.gainLeft.store (0.5 + level * 0.5, std::memory_order_relaxed);
                meter.gainRight.store (1.0 - level * 0.5, std::memory_order_relaxed);
            }
            done.store (true);
        });

    bool inRange = true;
    while (!done.load())
        for (double value : {meter.getLeftLevel(), meter.getRightLevel(), meter.getMaxLevel(), meter.getMinGain()})
            inRange = inRange && value >= 0.0 && value <= 1.0;
    audio.join();

    EXPECT_TRUE (inRange);
}
} // namespace MeterBallisticsTests
