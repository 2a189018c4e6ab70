#include "dsp/Modern_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ModernDetectorTests
{
namespace
{
double toDb (double gain) { return 20.0 * std::log10 (gain); }

struct Detector
{
    explicit Detector (double fs = 48000.0) { pair.prepare (fs); }

    void set (double threshold, double ratio, double attack, double release, double knee, double peakRms)
    {
        pair.setParameters ({threshold, ratio, attack, release, knee, peakRms});
    }

    // Feeds a constant detector sample n times; returns the last gain.
    double feed (double x, int n)
    {
        double g = 1.0;
        for (int i = 0; i < n; ++i)
            g = pair.left->processMono (x);
        return g;
    }

    Modern_Detector pair;
};

// Milliseconds (interpolated between samples) until the sequence produced by step(), one value per sample,
// first reaches target.
template <typename Step>
double msUntil (Step step, double target, bool rising, double samplesPerMs)
{
    double previous = step();
    for (int i = 1; i < 200000; ++i)
    {
        const double v = step();
        if (rising ? v >= target : v <= target)
            return ((double) (i + 1) - (v - target) / (v - previous)) / samplesPerMs;
        previous = v;
    }
    return -1.0;
}
} // namespace

//==============================================================================
struct StaticCase
{
    double threshold, ratio, knee, levelDb, reductionDb;
};

class ModernStaticCurve : public ::testing::TestWithParam<StaticCase>
{
};

// A constant detector level settles exactly on the static soft-knee curve.
TEST_P (ModernStaticCurve, SteadyLevelSettlesOnTheCurve)
{
    const auto c = GetParam();
    Detector d;
    d.set (c.threshold, c.ratio, 0.1, 1.0, c.knee, 0.0);
    const double g = d.feed (std::pow (10.0, c.levelDb / 20.0), 48000);
    EXPECT_NEAR (toDb (g), -c.reductionDb, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          ModernStaticCurve,
                          ::testing::Values (StaticCase{-20, 4, 0, -10, 7.5},
                                             StaticCase{-20, 4, 0, -30, 0.0},
                                             StaticCase{-10, 20, 0, 0, 9.5},
                                             StaticCase{-20, 4, 100, -50, 0.0},     // lower knee edge
                                             StaticCase{-20, 4, 100, -35, 1.40625}, // 15^2/120 x 0.75
                                             StaticCase{-20, 4, 100, 10, 22.5},     // upper knee edge
                                             StaticCase{-30, 2, 50, -30, 1.875},    // knee centre, W = 30 dB
                                             StaticCase{0, 1, 25, 6, 0.0},          // ratio 1 never compresses
                                             StaticCase{-60, 20, 0, -120, 0.0}));   // level floored at -100 dB

//==============================================================================
struct TimingCase
{
    double fs, attack, release, attackMs, releaseMs;
};

class ModernTiming : public ::testing::TestWithParam<TimingCase>
{
};

// Attack: the envelope covers 90 % of a step in the attack time. Release: the applied reduction falls to
// 10 % in the release time truncated to whole milliseconds (short releases and attacks lengthen it).
TEST_P (ModernTiming, StepResponseTimes)
{
    const auto c = GetParam();
    const double perMs = std::trunc (c.fs) * 0.001;
    Detector d (c.fs);
    d.set (-40.0, 20.0, c.attack, c.release, 0.0, 0.0);
    const double full = 40.0 * 0.95;

    const double attackMs = msUntil (
        [&]
        {
            d.pair.left->processMono (1.0);
            return d.pair.left->envelope;
        },
        0.9 * full,
        true,
        perMs);
    EXPECT_NEAR (attackMs, c.attackMs, 0.002 * c.attackMs + 0.5 / perMs);

    d.feed (1.0, (int) (c.fs * 2));
    const double releaseMs = msUntil ([&] { return -toDb (d.pair.left->processMono (0.0)); }, 0.1 * full, false, perMs);
    EXPECT_NEAR (releaseMs, c.releaseMs, 0.002 * c.releaseMs + 0.5 / perMs);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          ModernTiming,
                          ::testing::Values (TimingCase{48000, 10, 30, 9.996, 33},
                                             TimingCase{48000, 0.1, 1, 0.5712, 34}, // 34.71522 ms truncated
                                             TimingCase{96000, 100, 200, 95.676, 203},
                                             TimingCase{44100, 2, 10, 2.38, 31})); // 31.980065 ms truncated

TEST (ModernDetector, ShortTimesLengthenTheRelease)
{
    Detector d;
    d.set (0, 4, 0.1, 1.0, 0, 0);
    EXPECT_NEAR (d.pair.attackTimeMs, 0.5712, 1e-12);
    EXPECT_NEAR (d.pair.releaseFromReleaseMs, 13.00002, 1e-9);
    EXPECT_NEAR (d.pair.releaseFromAttackMs, 17.7152, 1e-9);
    EXPECT_NEAR (d.pair.releaseTimeMs, 34.71522, 1e-9);
}

// While the envelope lags the static reduction, the soft floor applies more than the envelope; with the
// blend at 0 the envelope itself is applied.
TEST (ModernDetector, SoftFloorDuringAttack)
{
    for (const double blend : {1.0, 0.0})
    {
        Detector d;
        d.pair.configureDetection (blend, 60.0);
        d.set (-30.0, 20.0, 10.0, 100.0, 0.0, 0.0);

        const double g = d.pair.left->processMono (1.0);
        const double envelope = 28.5 * (1.0 - d.pair.left->attackCoef);
        const double soft = 28.5 - (60.0 - 60.0 / ((28.5 - envelope) * 0.01666667 + 1.0));
        const double expected = blend * soft + (1.0 - blend) * envelope;
        EXPECT_NEAR (-toDb (g), expected, 1e-9) << "blend " << blend;
        if (blend == 1.0)
        {
            EXPECT_GT (soft, envelope + 5.0);
        }
    }
}

// The RMS stage smooths the reduction: a step reaches sqrt(0.9) of its depth after the RMS window (0.3 ms per
// Peak RMS percent) and settles on the same static curve.
TEST (ModernDetector, RmsStageSmoothsTheReduction)
{
    Detector d;
    d.set (-40.0, 20.0, 0.1, 1.0, 0.0, 100.0);
    d.feed (1.0, 30 * 48);
    EXPECT_NEAR (d.pair.left->envelope / 38.0, std::sqrt (0.9), 0.01);
    EXPECT_NEAR (toDb (d.feed (1.0, 48000)), -38.0, 1e-6);
}

TEST (ModernDetector, LinkedLevelForms)
{
    Detector d;
    d.set (-20.0, 4.0, 0.1, 1.0, 0.0, 0.0);

    d.pair.setSumBeforeRectify (true);
    EXPECT_EQ (d.pair.left->processLinked (0.5, -0.5), 1.0);
    EXPECT_EQ (d.pair.left->linkedLevelDb(), -100.0);

    d.pair.setSumBeforeRectify (false);
    d.pair.left->processLinked (0.5, -0.5);
    EXPECT_NEAR (d.pair.left->linkedLevelDb(), -6.0206, 1e-4);
}

// A non-finite detector sample counts as silence: it neither sticks in the envelope nor yields a bad gain.
TEST (ModernDetector, NonFiniteSamplesCountAsSilence)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    Detector bad, clean;
    for (auto* d : {&bad, &clean})
        d->set (-20.0, 4.0, 1.0, 50.0, 25.0, 30.0);

    bad.feed (0.5, 1000);
    clean.feed (0.5, 1000);
    for (const double x : {nan, inf, -inf})
    {
        const double gBad = bad.pair.left->processMono (x);
        const double gLinked = bad.pair.left->processLinked (x, 0.0);
        EXPECT_TRUE (std::isfinite (gBad) && std::isfinite (gLinked));
        clean.pair.left->processMono (0.0);
        clean.pair.left->processLinked (0.0, 0.0);
    }
    EXPECT_EQ (bad.feed (0.5, 2000), clean.feed (0.5, 2000));
}

// The block form gives what the per-sample calls give (to the rounding of its level conversions),
// sample for sample: mono and linked (both
// level forms), with and without RMS smoothing and the soft floor.
TEST (ModernDetector, BlockFormMatchesTheSampleCalls)
{
    struct Case
    {
        bool linked, sumFirst;
        double peakRms, blend;
    };
    for (const auto c : {Case{false, false, 0.0, 1.0},
                         Case{true, true, 0.0, 1.0},
                         Case{true, false, 20.0, 0.0},
                         Case{false, false, 20.0, 0.5}})
    {
        Detector stepped, blocked;
        for (auto* d : {&stepped, &blocked})
        {
            d->set (-24.0, 6.0, 0.5, 60.0, 10.0, c.peakRms);
            d->pair.configureDetection (c.blend, 40.0);
            d->pair.setSumBeforeRectify (c.sumFirst);
        }

        std::vector<double> l (1000), r (1000), gains (1000);
        for (size_t i = 0; i < l.size(); ++i)
        {
            const double level = i < 100 ? 0.0 : (i < 600 ? 0.9 : 0.02);
            l[i] = level * std::sin (0.05 * (double) i);
            r[i] = level * std::cos (0.031 * (double) i);
        }
        l[300] = std::numeric_limits<double>::infinity();
        for (size_t start = 0; start < l.size(); start += 40)
        {
            if (c.linked)
                blocked.pair.left->processLinkedBlock (&l[start], &r[start], &gains[start], 40);
            else
                blocked.pair.left->processMonoBlock (&l[start], &gains[start], 40);
        }
        for (size_t i = 0; i < l.size(); ++i)
        {
            const double g =
                c.linked ? stepped.pair.left->processLinked (l[i], r[i]) : stepped.pair.left->processMono (l[i]);
            ASSERT_PRED2 (detector_test::agreesWithBlockForm, gains[i], g)
                << "linked " << c.linked << ", RMS " << c.peakRms << ", sample " << i;
        }
    }
}
} // namespace ModernDetectorTests
