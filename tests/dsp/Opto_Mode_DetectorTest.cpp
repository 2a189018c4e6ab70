#include "dsp/Opto_Mode_Detector.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Opto_Mode_DetectorTests
{
using namespace detector_test;

namespace
{
struct OptoSettings
{
    float threshold, ratio, attack, release, knee, peakRms;
};

void setUp (Opto_Mode_Detector& detector, const OptoSettings& s)
{
    detector.prepare (sampleRate);
    detector.setParameters ({s.threshold, s.ratio, s.attack, s.release, s.knee, s.peakRms});
}

// Input whose RMS stage settles at the given level (the stage yields 0.7 x RMS).
double inputForLevel (double levelDb) { return decibelsToGain (levelDb) / 0.7; }
} // namespace

TEST (Opto_Mode_Detector, SteadyStateReductionOfTheWideKnee)
{
    // T = Threshold - 3 dB, W = (Knee + 25) x 0.48 dB, reduction c = L - out.
    struct Case
    {
        OptoSettings settings;
        double levelDb;
        double expectedReductionDb;
    };
    const Case cases[] = {
        {{-20, 4, 10, 30, 0, 0}, -3.0, 20.0 * 0.75},                    // above the 12 dB knee
        {{-20, 4, 10, 30, 0, 0}, -35.0, 0.0},                           // below the knee
        {{-20, 4, 10, 30, 0, 0}, -23.0, 0.75 * 36.0 / 24.0},            // at T, inside the knee
        {{0, 4, 10, 30, 25, 0}, -3.0, 0.75 * 144.0 / 48.0},             // defaults: T -3, W 24
        {{-40, 10, 10, 30, 100, 50}, -23.0, 0.9 * 50.0 * 50.0 / 120.0}, // W 60, d 20 inside
        {{-20, 1, 10, 30, 50, 0}, 0.0, 0.0},                            // ratio 1
    };

    for (const auto& c : cases)
    {
        Opto_Mode_Detector detector;
        setUp (detector, c.settings);
        const double gain = feedMono (*detector.left, inputForLevel (c.levelDb), 48000 * 3);
        EXPECT_NEAR (-gainToDecibels (gain), c.expectedReductionDb, 1e-6)
            << "threshold " << c.settings.threshold << " knee " << c.settings.knee << " level " << c.levelDb;
    }

    // A full-scale sine reads about 0.7 / sqrt(2), -6.1 dB: 2.9 dB over T -9 dB (knee 12 dB).
    Opto_Mode_Detector detector;
    setUp (detector, {-6, 4, 10, 30, 0, 0});
    double gain = 1.0;
    for (int i = 0; i < 48000 * 2; ++i)
        gain = detector.left->processMono (std::sin (2.0 * M_PI * 1000.0 * i / sampleRate));
    const double d = 20.0 * std::log10 (0.7 / std::sqrt (2.0)) + 9.0;
    EXPECT_NEAR (-gainToDecibels (gain), 0.75 * (d + 6.0) * (d + 6.0) / 24.0, 0.05);
}

TEST (Opto_Mode_Detector, StretchedTimesOfTheReductionSmoother)
{
    struct Case
    {
        float attack, release;
        double attackMs, releaseMs;
    };
    const Case cases[] = {
        {10, 30, 13.0, 104.0},    // defaults
        {0.1f, 1, 8.05, 66.3},    // shortest settings
        {250, 500, 133.0, 715.0}, // longest settings
    };

    for (const auto& c : cases)
    {
        Opto_Mode_Detector detector;
        setUp (detector, {2, 10, c.attack, c.release, 0, 0});
        auto& channel = *detector.left;
        ASSERT_NEAR (channel.attackTime, c.attackMs, 1e-5);
        ASSERT_NEAR (channel.releaseTime, c.releaseMs, 1e-5);

        // -23 dB: no reduction at Threshold 2; settle the RMS stage first.
        const double x = inputForLevel (-23.0);
        feedMono (channel, x, 48000 * 2);
        ASSERT_EQ (channel.reduction, 0.0);

        // Threshold -40 (T -43, knee 12 dB): a 20 dB overshoot wants 18 dB at once.
        detector.setParameters ({-40, 10, c.attack, c.release, 0, 0});
        const double attackSamples = c.attackMs * 48.0;
        feedMono (channel, x, static_cast<int> (attackSamples));
        const double expectedAttack = 18.0 * (1.0 - std::exp (-std::floor (attackSamples) / attackSamples));
        EXPECT_NEAR (channel.reduction, expectedAttack, 1e-4) << "attack " << c.attack;

        feedMono (channel, x, 48000 * 5);
        detector.setParameters ({2, 10, c.attack, c.release, 0, 0});
        const double releaseSamples = c.releaseMs * 48.0;
        feedMono (channel, x, static_cast<int> (releaseSamples));
        const double expectedRelease = 18.0 * std::exp (-std::floor (releaseSamples) / releaseSamples);
        EXPECT_NEAR (channel.reduction, expectedRelease, 1e-4) << "release " << c.release;
    }
}

TEST (Opto_Mode_Detector, ProgramDependentReduction)
{
    // The 25 ms RMS detector lets a short burst through with little reduction, while the same level held
    // longer is compressed fully.
    auto peakReduction = [] (int burstSamples)
    {
        Opto_Mode_Detector detector;
        setUp (detector, {-30, 4, 0.1f, 30, 0, 0});
        double deepest = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const double gain = detector.left->processMono (i < burstSamples ? 1.0 : 0.0);
            deepest = std::max (deepest, -gainToDecibels (gain));
        }
        return deepest;
    };
    const double shortBurst = peakReduction (samplesForMs (2.0));
    const double longBurst = peakReduction (samplesForMs (300.0));
    EXPECT_NEAR (longBurst, 0.75 * (20.0 * std::log10 (0.7) + 33.0), 1e-3);
    EXPECT_LT (shortBurst, 0.6 * longBurst);

    // Linked with identical channels, the mean square advances twice per sample and rises faster.
    Opto_Mode_Detector linked, mono;
    setUp (linked, {-30, 4, 0.1f, 30, 0, 0});
    setUp (mono, {-30, 4, 0.1f, 30, 0, 0});
    const double linkedGain = feedLinked (*linked.left, 1.0, 1.0, samplesForMs (10.0));
    const double monoGain = feedMono (*mono.left, 1.0, samplesForMs (10.0));
    EXPECT_LT (linkedGain, monoGain - 0.01);
}

TEST (Opto_Mode_Detector, GainTableOnTheGluePathAndPrepareClearsTheState)
{
    // Level -20 dB over T -33 dB at ratio 2 settles at 6.5 dB of reduction.
    Opto_Mode_Detector glue, main;
    setUp (glue, {-30, 2, 10, 30, 0, 0});
    setUp (main, {-30, 2, 10, 30, 0, 0});
    glue.setUseGainTable (true);
    const double x = inputForLevel (-20.0);
    EXPECT_NEAR (feedMono (*glue.left, x, 48000 * 2), 0.4739353955, 1e-9);
    EXPECT_NEAR (feedMono (*main.left, x, 48000 * 2), 0.473151259, 1e-9);

    glue.prepare (sampleRate);
    EXPECT_EQ (glue.left->reduction, 0.0);
    EXPECT_EQ (glue.left->rms.meanSquare, 0.0);
    EXPECT_EQ (glue.left->rms.windowMs, 0.0); // the RMS stage waits for the parameters
    EXPECT_EQ (glue.left->processMono (0.0), 1.0);
}

// The block form gives what the per-sample calls give (to the rounding of its level conversions),
// sample for sample, with the gain table on
// and off, mono and linked, across silence, the knee and a loud burst.
TEST (Opto_Mode_Detector, BlockFormMatchesTheSampleCalls)
{
    for (const bool table : {false, true})
        for (const bool linked : {false, true})
        {
            Opto_Mode_Detector stepped, blocked;
            for (auto* d : {&stepped, &blocked})
            {
                setUp (*d, {-24, 6, 2, 60, 40, 5});
                d->setUseGainTable (table);
            }

            std::vector<double> l (1000), r (1000), gains (1000);
            for (size_t i = 0; i < l.size(); ++i)
            {
                const double level = i < 100 ? 0.0 : (i < 600 ? 0.9 : 0.02);
                l[i] = level * std::sin (0.05 * (double) i);
                r[i] = level * std::cos (0.031 * (double) i);
            }
            for (size_t start = 0; start < l.size(); start += 50)
            {
                if (linked)
                    blocked.left->processLinkedBlock (&l[start], &r[start], &gains[start], 50);
                else
                    blocked.left->processMonoBlock (&l[start], &gains[start], 50);
            }
            for (size_t i = 0; i < l.size(); ++i)
            {
                const double g = linked ? stepped.left->processLinked (l[i], r[i]) : stepped.left->processMono (l[i]);
                ASSERT_PRED2 (detector_test::agreesWithBlockForm, gains[i], g)
                    << "table " << table << ", linked " << linked << ", sample " << i;
            }
        }
}
} // namespace Opto_Mode_DetectorTests
