#include "dsp/ClassA_Hot_Saturator.h"
#include "dsp/Curve_Shaper.h"
#include "dsp/Harmonic_Saturator.h"
#include "dsp/Retro_Tape_Saturator.h"
#include "dsp/SinePoly.h"
#include "dsp/Smoggy_Saturator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace SaturatorTests
{
namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<double> sine (double amplitude, double frequency, double sampleRate, int count)
{
    std::vector<double> v ((size_t) count);
    for (int i = 0; i < count; ++i)
        v[(size_t) i] = amplitude * std::sin (2.0 * pi * frequency * i / sampleRate);
    return v;
}

double peak (const std::vector<double>& v, size_t from = 0)
{
    double p = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max (p, std::abs (v[i]));
    return p;
}
} // namespace

//==============================================================================
TEST (SinePoly, ApproximatesSineOverQuarterPeriodAndKnownValues)
{
    for (int i = 0; i <= 1000; ++i)
    {
        const double x = 0.5 * pi * i / 1000.0;
        EXPECT_NEAR (sinePoly11 (x), std::sin (x), 3e-8) << x;
        EXPECT_NEAR (sinePoly5 (x), std::sin (x), 2.5e-4) << x;
    }
    // Values used outside the quarter period by the saturators.
    EXPECT_NEAR (sinePoly11 (4.0), -0.7627345, 5e-7);
    EXPECT_NEAR (sinePoly5 (3.1415926), 0.3218102, 5e-7);
    EXPECT_NEAR (sinePoly5 (1.57079633), 0.9999976, 5e-7);
    EXPECT_EQ (sinePoly5 (-0.3), -sinePoly5 (0.3));
}

//==============================================================================
TEST (HarmonicSaturator, FirstSamplesFromConstruction)
{
    // One sample each from a fresh saturator: gain starts at 1.0; |4x| > 1 switches to the gain-reducing term.
    struct Case
    {
        double x, output, accumulator;
    };
    const Case cases[] = {
        {0.2, 0.268, 1.0 + sinePoly11 (0.8) * 0.0016},
        {-0.2, -0.268, 1.0 + sinePoly11 (0.8) * 0.0016},
        {0.3, 0.402, 1.0 + sinePoly11 (4.0) * 0.0081},
        {0.9, 0.669933, 1.0 + sinePoly11 (4.0) * 0.6561},
        {-5.0, -0.669933, 1.0 + sinePoly11 (4.0) * 625.0},
    };
    for (const auto& c : cases)
    {
        Harmonic_Saturator h;
        double x = c.x;
        h.processMono (&x, 1);
        EXPECT_NEAR (x, c.output, 1e-12) << c.x;
        EXPECT_NEAR (h.gainAccumulator, c.accumulator, 1e-12) << c.x;
    }

    // The accumulator may leave the bounds, but the gain used is clamped: 0.3 after the loud sample above.
    Harmonic_Saturator h;
    double samples[] = {-5.0, 0.1};
    h.processMono (samples, 2);
    EXPECT_NEAR (samples[1], 0.67 * 2.0 * 0.1 * 0.3, 1e-12);
}

TEST (HarmonicSaturator, GainSettlesAtFloorForLoudAndCeilingForQuietSignals)
{
    // Stage input amplitudes 1.0 and 0.05 after the stage's drive of 2.5.
    for (const double amplitude : {2.5, 0.125})
    {
        Harmonic_Saturator h;
        auto v = sine (amplitude, 1000.0, 48000.0, 48000);
        h.processMono (v.data(), (int) v.size());
        if (amplitude > 1.0)
        {
            // Quiet stretches around the zero crossings lift it a little, the peaks pull it back.
            EXPECT_LT (h.gainAccumulator, 0.31);
            EXPECT_NEAR (peak (v, 47000), 0.669933, 1e-9);
        }
        else
        {
            EXPECT_GE (h.gainAccumulator, 2.0);
            EXPECT_NEAR (peak (v, 47000), 0.67 * 2.0 * 0.125 * 2.0, 1e-4);
        }
    }
}

TEST (HarmonicSaturator, SilenceAndNaNKeepTheGainDefined)
{
    Harmonic_Saturator h;
    std::vector<double> v (1000, 0.0);
    v[500] = std::numeric_limits<double>::quiet_NaN();
    h.processMono (v.data(), (int) v.size());
    EXPECT_NEAR (h.gainAccumulator, 1.0, 1e-12);
    for (const double y : v)
    {
        EXPECT_GT (y, 0.0);
        EXPECT_LT (y, 3e-42);
    }
}

TEST (HarmonicSaturator, StereoChannelsShareOneGain)
{
    // A loud left channel pulls the shared gain to the floor, which scales the quiet right channel too.
    Harmonic_Saturator stereo, mono;
    auto left = sine (2.5, 1000.0, 48000.0, 48000);
    std::vector<double> right (left.size(), 0.01), rightAlone (left.size(), 0.01);
    stereo.processStereo (left.data(), right.data(), (int) left.size());
    mono.processMono (rightAlone.data(), (int) rightAlone.size());

    const double unityOutput = 0.67 * 2.0 * 0.01;
    EXPECT_NEAR (right.back() / unityOutput, 0.3, 0.01);
    EXPECT_NEAR (rightAlone.back() / unityOutput, 1.0, 1e-3); // alone it rises only slowly from 1.0
}

//==============================================================================
TEST (SmoggySaturator, SingleStepTable)
{
    // previous input, input, output (reference values from a direct evaluation of the law)
    struct Case
    {
        double previous, x, output;
    };
    const Case cases[] = {
        {0.5, 0.5, 0.750342031905114},     // zero slew
        {-0.5, -0.5, -0.7318695035930687}, // zero slew, negative half uses the wider weight
        {1.0, 0.5, 0.5522151120514704},    // falling
        {0.0, 0.5, 0.9371761344646404},    // rising
        {-1.0, 0.8, 1.2518798202474517},   // slew beyond pi/2
        {0.3, -0.2, -0.5358850591507575},
        {0.2, 1.259, 1.2850305984413233},
        {0.2, 7.0, 1.2850305984413233}, // clamped to 1.259 first
    };
    for (const auto& c : cases)
    {
        Smoggy_Saturator s;
        s.previousInput[0] = c.previous;
        double x = c.x;
        s.processMono (&x, 1);
        EXPECT_NEAR (x, c.output, 1e-12) << c.previous << " -> " << c.x;
        EXPECT_EQ (s.previousInput[0], std::min (c.x, 1.259));
    }
}

TEST (SmoggySaturator, FirstSampleSlewIsMeasuredFromOneAndConstantInputGivesConstantOutput)
{
    Smoggy_Saturator s;
    double samples[] = {0.5, 0.5, 0.5, 0.5};
    s.processMono (samples, 4);
    EXPECT_NEAR (samples[0], 0.5522151120514704, 1e-12);
    EXPECT_NEAR (samples[1], 0.750342031905114, 1e-12);
    EXPECT_EQ (samples[2], samples[1]);
    EXPECT_EQ (samples[3], samples[1]);
}

TEST (SmoggySaturator, StereoChannelsAreIndependent)
{
    Smoggy_Saturator stereo, monoLeft, monoRight;
    auto left = sine (0.9, 1000.0, 48000.0, 512);
    auto right = sine (0.4, 3100.0, 48000.0, 512);
    auto expectedLeft = left, expectedRight = right;
    stereo.processStereo (left.data(), right.data(), 512);
    monoLeft.processMono (expectedLeft.data(), 512);
    monoRight.processMono (expectedRight.data(), 512);
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
}

//==============================================================================
TEST (RetroTapeSaturator, CoefficientsPerSampleRate)
{
    struct Case
    {
        double rate, highpass, fast, slow, lowSpeed;
    };
    const Case cases[] = {
        {44100.0, 0.0295371, 1.8467304, 1.0123982, 0.3936712},
        {48000.0, 0.0271372, 1.7779336, 1.0113908, 0.4284856},
        {88200.0, 0.0147685, 1.4233652, 1.0061991, 0.7873423},
        {96000.0, 0.0135686, 1.3889668, 1.0056954, 0.8569712},
    };
    for (const auto& c : cases)
    {
        Retro_Tape_Saturator t;
        t.prepare (c.rate);
        EXPECT_NEAR (t.tapeSpeed, 12.7009558335, 1e-9);
        EXPECT_NEAR (t.highpassAmount, c.highpass, 5e-8) << c.rate;
        EXPECT_NEAR (t.fastTaper, c.fast, 5e-8) << c.rate;
        EXPECT_NEAR (t.slowTaper, c.slow, 5e-8) << c.rate;
        EXPECT_NEAR (t.lowSpeedScale, c.lowSpeed, 5e-8) << c.rate;
        EXPECT_DOUBLE_EQ (t.fastTaperReciprocal * t.fastTaper, 1.0);
    }
    Retro_Tape_Saturator t;
    EXPECT_NEAR (t.inputTrim, 0.8128305, 5e-8);
    EXPECT_NEAR (t.outputTrim, 0.3698282, 5e-8);
}

TEST (RetroTapeSaturator, HistoryTapWeights)
{
    // One value planted at distance d, then one silent sample at position 0: the slow integrator takes
    // exactly that tap's weight, which halves per group from the nearest taps outwards.
    const std::vector<std::pair<std::vector<int>, double>> groups{
        {{130, 116, 112, 110, 106, 104, 100, 92, 86}, 1.0 / 2048.0},
        {{82, 76, 74, 70, 64, 62, 56, 50, 46, 44, 40, 34, 32}, 1.0 / 1024.0},
        {{26, 22, 20, 16, 14}, 1.0 / 512.0},
        {{10, 8, 6}, 1.0 / 256.0},
        {{5, 4}, 1.0 / 128.0},
    };
    for (int d = 1; d < Retro_Tape_Saturator::historyLength; ++d)
    {
        double expected = 0.0;
        for (const auto& [distances, weight] : groups)
            for (const int g : distances)
                if (g == d)
                    expected = weight;

        Retro_Tape_Saturator t;
        t.prepare (44100.0);
        t.tapeHistory[d][0] = 1.0;
        double x = 0.0;
        t.processMono (&x, 1);
        EXPECT_EQ (t.left.slowStateA, expected) << "distance " << d;
    }
}

TEST (RetroTapeSaturator, PositionsRunDownwardsAndImpulseReachesSlowIntegratorAfterFourSamples)
{
    // The first sample is written at position 0 and its mirror 131, the second at 131 and 262.
    {
        Retro_Tape_Saturator t;
        t.prepare (44100.0);
        double samples[] = {0.5, -0.25};
        t.processMono (samples, 2);
        EXPECT_NE (t.tapeHistory[0][0], 0.0);
        EXPECT_EQ (t.tapeHistory[131][0], t.tapeHistory[262][0]);
        EXPECT_LT (t.tapeHistory[262][0], 0.0);
        EXPECT_EQ (t.historyPosition, 130); // the next write position
    }

    // Impulse index -> first index at which a slow integrator holds a non-zero value. An impulse at a
    // multiple of 132 lands on position 0, whose slot is overwritten at once, so only the high-pass tail
    // (two samples later) reaches the taps.
    const std::pair<int, int> cases[] = {{1, 5}, {2, 6}, {50, 54}, {0, 6}, {132, 138}};
    for (const auto& [impulseAt, firstSlow] : cases)
    {
        Retro_Tape_Saturator t;
        t.prepare (44100.0);
        std::vector<double> v (300, 0.0);
        v[(size_t) impulseAt] = 1.0;
        int first = -1;
        for (int i = 0; i < (int) v.size() && first < 0; ++i)
        {
            t.processMono (&v[(size_t) i], 1);
            if (t.left.slowStateA != 0.0 || t.left.slowStateB != 0.0)
                first = i;
        }
        EXPECT_EQ (first, firstSlow) << "impulse at " << impulseAt;
        EXPECT_NE (v[(size_t) impulseAt], 0.0) << "fast path responds at once";
    }
}

TEST (RetroTapeSaturator, SilenceStaysSilentDcDecaysAndOutputIsBounded)
{
    Retro_Tape_Saturator t;
    t.prepare (44100.0);
    std::vector<double> silence (1000, 0.0);
    t.processMono (silence.data(), (int) silence.size());
    for (const double y : silence)
        EXPECT_EQ (y, 0.0);

    std::vector<double> dc (44100, 1.0);
    t.processMono (dc.data(), (int) dc.size());
    EXPECT_NEAR (t.left.highpassStateA, 1.0, 1e-9);
    EXPECT_LT (std::abs (dc.back()), 1e-6);

    Retro_Tape_Saturator hot;
    hot.prepare (48000.0);
    std::vector<double> loud ((size_t) 48000);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i / 7) % 2 == 0 ? 50.0 : -50.0;
    hot.processMono (loud.data(), (int) loud.size());
    EXPECT_LE (peak (loud), 0.3698282 * sinePoly5 (1.57079633) + 1e-12);
    EXPECT_GT (peak (loud), 0.36);
}

TEST (RetroTapeSaturator, DcStepMovesTheHighpassStateByItsCoefficientEverySecondSample)
{
    Retro_Tape_Saturator t;
    t.prepare (44100.0);
    double samples[] = {1.0, 1.0, 1.0};
    t.processMono (samples, 3);
    const double k = t.highpassAmount;
    EXPECT_DOUBLE_EQ (t.left.highpassStateB, k);
    EXPECT_DOUBLE_EQ (t.left.highpassStateA, (1.0 - k) * k + k);
}

TEST (RetroTapeSaturator, StereoMatchesMonoPerChannel)
{
    // Different signals on the two channels, cut into blocks of these sizes in turn, so the stereo step's
    // groups of samples start anywhere against the history's wrap and the blocks' ends.
    const std::vector<int> blockCycles[] = {{2000}, {1, 2, 3, 5, 7, 131, 4, 133, 9}, {4, 4, 6, 3}};
    for (const auto& blocks : blockCycles)
    {
        Retro_Tape_Saturator stereo, monoLeft, monoRight;
        for (auto* t : {&stereo, &monoLeft, &monoRight})
            t->prepare (48000.0);
        auto left = sine (0.8, 1000.0, 48000.0, 2000);
        std::vector<double> right (left.size());
        std::mt19937 random (11);
        std::uniform_real_distribution<double> noise (-1.5, 1.5);
        for (auto& x : right)
            x = noise (random);
        right[700] = 0.0;
        auto expectedLeft = left, expectedRight = right;
        monoLeft.processMono (expectedLeft.data(), (int) expectedLeft.size());
        monoRight.processMono (expectedRight.data(), (int) expectedRight.size());

        size_t start = 0;
        for (size_t b = 0; start < left.size(); ++b)
        {
            const int n = std::min (blocks[b % blocks.size()], (int) (left.size() - start));
            stereo.processStereo (left.data() + start, right.data() + start, n);
            start += (size_t) n;
        }
        EXPECT_EQ (left, expectedLeft) << blocks.size();
        EXPECT_EQ (right, expectedRight) << blocks.size();
        EXPECT_EQ (stereo.historyPosition, monoLeft.historyPosition);
        EXPECT_EQ (stereo.alternate, monoLeft.alternate);
    }
}

//==============================================================================
TEST (ClassAHotSaturator, LawWithoutHighpass)
{
    // A zero rate factor turns the high-pass off, so each input is shaped as it is; repeating the sample
    // lets the slew limiter settle.
    struct Case
    {
        double x, shaped;
    };
    const Case cases[] = {
        {0.5, 1.0304976},
        {-0.5, -1.0304976},
        {1.0, 0.9999938},
        {0.746, 1.19513},
        {2.0, -0.56},
        {-2.0, 0.56},
        {2.56 / 1.56, 0.0},
        {0.0, 0.0},
    };
    for (const auto& c : cases)
    {
        ClassA_Hot_Saturator s;
        s.rateFactor = 0.0;
        double v[12];
        std::fill (std::begin (v), std::end (v), c.x);
        s.processMono (v, 12);
        EXPECT_NEAR (v[11], 0.54 * c.shaped, 2e-5) << c.x;
        EXPECT_NEAR (s.previousOutput[0], c.shaped, 4e-5) << c.x;
    }
}

TEST (ClassAHotSaturator, StepIsSlewLimitedAndHighpassFollowsRate)
{
    ClassA_Hot_Saturator s;
    s.prepare (44100.0);
    double v[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    s.processMono (v, 6);
    EXPECT_NEAR (v[0], 0.18015575, 1e-8);
    EXPECT_NEAR (v[1], 2.0 * 0.18015575, 1e-8);
    EXPECT_NEAR (v[2], 3.0 * 0.18015575, 1e-8);
    EXPECT_NEAR (v[3], 0.54 * 1.0, 0.01); // reached the shaped value
    EXPECT_NEAR (v[4], v[3], 0.01);

    // Falling step is limited the same way.
    double down[2] = {-1.0, -1.0};
    s.processMono (down, 2);
    EXPECT_NEAR (down[0], v[5] - 0.18015575, 1e-8);

    ClassA_Hot_Saturator at48;
    at48.prepare (48000.0);
    double x = 1.0;
    at48.processMono (&x, 1);
    EXPECT_NEAR (at48.highpassStateA[0], 0.00535815, 1e-8);
    EXPECT_TRUE (!at48.alternate);
}

TEST (ClassAHotSaturator, StereoChannelsKeepTheirOwnStates)
{
    ClassA_Hot_Saturator stereo, mono;
    stereo.prepare (48000.0);
    mono.prepare (48000.0);
    auto left = sine (0.7, 440.0, 48000.0, 1000);
    auto right = sine (1.3, 1200.0, 48000.0, 1000);
    auto expected = left;
    stereo.processStereo (left.data(), right.data(), 1000);
    mono.processMono (expected.data(), 1000);
    EXPECT_EQ (left, expected);
    EXPECT_NE (stereo.previousOutput[1], 0.0);
}

//==============================================================================
TEST (CurveShaper, CurveValues)
{
    struct Case
    {
        int32_t type;
        double x, y, tolerance;
    };
    const Case cases[] = {
        {12, 1.0, 0.577031, 1e-6},
        {12, -1.0, -0.577031, 1e-6},
        {12, 100.0, 0.78, 1e-12},
        {6, 0.0, 0.0, 0.0},
        {6, 1.0, 0.497781, 1e-6},
        {6, -1.0, -1.004297, 1e-6},
        {6, -3.454, -1.3351, 1e-4},
        {6, 40.0, 0.51, 1e-12},
        {6, -300.0, -0.5100025, 1e-7},
        {6, -344.0, -0.5100025, 1e-7}, // held at -300: no overflow to NaN
        {6, -1.0e6, -0.5100025, 1e-7},
        {6, 1.0e300, 0.51, 1e-12},
        {0, 0.3, 0.3, 0.0},
    };
    for (const auto& c : cases)
    {
        Curve_Shaper s;
        s.curveType = c.type;
        EXPECT_NEAR (s.shape (c.x), c.y, c.tolerance) << c.type << " at " << c.x;
    }

    // Slopes at zero: 0.78 x 0.95 and 0.51 x 1.5 x 2.058918.
    const double e = 1e-9;
    EXPECT_NEAR (Curve_Shaper::analog (e) / e, 0.741, 1e-9);
    EXPECT_NEAR (Curve_Shaper::classACool (e) / e, 1.57507, 1e-4);
}
} // namespace SaturatorTests
