#include "dsp/Preamp_Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace PreampStageTests
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 48000.0;

// What the processor hands over per "Preamp Spice" choice.
struct Spice
{
    const char* name;
    int32_t type;
    double wetFactor, dryFactor;
};

const Spice harmonic{"Harmonic", -1, 0.5, 0.5};
const Spice analog{"Analog", 12, 1.0, 1.0};
const Spice smoggy{"Smoggy", -4, 0.8, 0.8};
const Spice retroTape{"Retro Tape", -3, 1.0, 0.5};
const Spice classAHot{"Class A Hot", -2, 0.9, 0.9};
const Spice classACool{"Class A Cool", 6, 1.0, 1.0};
const Spice allSpices[] = {harmonic, analog, smoggy, retroTape, classAHot, classACool};

double driveFor (const Spice& s, double m)
{
    if (s.type == -1)
        return 2.5;
    return s.type == 12 ? (4.0 * m + 1.0) * 0.4 : 1.0;
}

double makeupFor (const Spice& s, double m)
{
    if (s.type != 12 && s.type != 6)
        return 1.0;
    return (double) (float) std::pow (10.0, -0.5 * (4.0 * m + 1.0) * 0.4 / 20.0);
}

void configure (Preamp_Stage& stage, const Spice& s, double m)
{
    stage.wetFactor = s.wetFactor;
    stage.dryFactor = s.dryFactor;
    stage.setType (s.type, driveFor (s, m), m, makeupFor (s, m), s.type > 0);
}

// Ramp start values equal to the targets, so the next block runs at constant gains.
void settle (Preamp_Stage& stage)
{
    stage.driveCurrent = stage.drive;
    stage.wetGainCurrent = (double) stage.mix * stage.wetFactor;
    stage.dryGainCurrent = (double) stage.mix * stage.dryFactor;
}

juce::AudioBuffer<double> sineBlock (int channels, int samples, double amplitude, int startSample = 0)
{
    juce::AudioBuffer<double> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch,
                         i,
                         amplitude * (ch == 0 ? 1.0 : 0.6) *
                             std::sin (2.0 * pi * 1000.0 * (startSample + i) / rate + 0.3 * ch));
    return b;
}

// The saturated block computed outside the stage: the drive, then the same saturator or curve.
struct Reference
{
    Harmonic_Saturator harmonicSat;
    ClassA_Hot_Saturator classAHotSat;
    Retro_Tape_Saturator retroTapeSat;
    Smoggy_Saturator smoggySat;

    Reference()
    {
        classAHotSat.prepare (rate);
        retroTapeSat.prepare (rate);
    }

    void saturate (juce::AudioBuffer<double>& b, const Spice& s, double m)
    {
        b.applyGain (driveFor (s, m));
        auto* l = b.getWritePointer (0);
        auto* r = b.getWritePointer (1);
        const int n = b.getNumSamples();
        switch (s.type)
        {
            case -1:
                harmonicSat.processStereo (l, r, n);
                break;
            case -2:
                classAHotSat.processStereo (l, r, n);
                break;
            case -3:
                retroTapeSat.processStereo (l, r, n);
                break;
            case -4:
                smoggySat.processStereo (l, r, n);
                break;
            default:
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        Curve_Shaper c;
                        c.curveType = s.type;
                        b.setSample (ch, i, c.shape (b.getSample (ch, i)) * makeupFor (s, m));
                    }
                break;
        }
    }
};

double harmonicAmplitude (const std::vector<double>& x, double frequency)
{
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double phase = 2.0 * pi * frequency * (double) i / rate;
        re += x[i] * std::cos (phase);
        im += x[i] * std::sin (phase);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) x.size();
}
} // namespace

//==============================================================================
// The make-up gain of the curve types scales the saturated part only while it is enabled, and a
// new setting reaches the audio through a one-block ramp from the old one.
TEST (PreampStage, MakeUpGainAppliesOnlyWhenEnabledAndChangesRamp)
{
    auto runBlocks = [] (double makeupGain, bool makeupEnabled, int blocks)
    {
        Preamp_Stage stage;
        stage.prepare (rate, 2);
        stage.wetFactor = 1.0;
        stage.dryFactor = 1.0; // out = saturated only at full mix
        stage.setType (6, 1.0, 1.0, makeupGain, makeupEnabled);
        settle (stage);
        juce::AudioBuffer<double> out;
        for (int block = 0; block < blocks; ++block)
        {
            out = sineBlock (2, 256, 0.5, block * 256);
            stage.process (out);
        }
        return out;
    };

    const auto unity = runBlocks (1.0, true, 2);
    const auto disabled = runBlocks (0.5, false, 2);
    const auto halved = runBlocks (0.5, true, 2);
    ASSERT_GT (unity.getMagnitude (0, 0, 256), 0.1);
    for (int i = 0; i < 256; i += 17)
    {
        EXPECT_EQ (disabled.getSample (0, i), unity.getSample (0, i)) << i;
        EXPECT_NEAR (halved.getSample (0, i), 0.5 * unity.getSample (0, i), 1.0e-12) << i;
    }

    // From full mix to none between blocks: the next block starts at the old mix and ramps to the
    // new one, after which the input passes untouched.
    Preamp_Stage stage;
    stage.prepare (rate, 2);
    stage.wetFactor = 1.0;
    stage.dryFactor = 1.0;
    stage.setType (6, 1.0, 1.0, 1.0, true);
    settle (stage);
    auto first = sineBlock (2, 256, 0.5, 0);
    stage.process (first);
    stage.setType (6, 1.0, 0.0, 1.0, true);
    auto ramped = sineBlock (2, 256, 0.5, 256);
    stage.process (ramped);
    auto settled = sineBlock (2, 256, 0.5, 512);
    const auto input = settled;
    stage.process (settled);

    const auto fullMix = runBlocks (1.0, true, 2); // the same input at full mix in its second block
    EXPECT_NEAR (ramped.getSample (0, 0), fullMix.getSample (0, 0), 1.0e-9);
    EXPECT_NE (ramped.getSample (0, 200), fullMix.getSample (0, 200));
    for (int i = 0; i < 256; i += 17)
        EXPECT_NEAR (settled.getSample (0, i), input.getSample (0, i), 1.0e-12) << i;
}

TEST (PreampStage, SteadyStateMixLaw)
{
    // out = saturated x (m x wetFactor) + input x (1 - m x dryFactor), over two consecutive blocks.
    const std::pair<Spice, double> cases[] = {
        {harmonic, 1.0},
        {retroTape, 1.0},
        {retroTape, 0.5},
        {analog, 1.0},
        {analog, 0.3},
        {classACool, 1.0},
        {smoggy, 0.5},
        {classAHot, 0.7},
    };
    for (const auto& [spice, m] : cases)
    {
        Preamp_Stage stage;
        stage.prepare (rate, 2);
        configure (stage, spice, m);
        settle (stage);
        Reference reference;

        for (int block = 0; block < 2; ++block)
        {
            auto buffer = sineBlock (2, 256, 0.8, block * 256);
            auto saturated = buffer;
            reference.saturate (saturated, spice, m);
            const auto input = buffer;
            stage.process (buffer);

            const double mix = (double) (float) m; // the stage keeps the mix in single precision
            const double wet = mix * spice.wetFactor, dry = 1.0 - mix * spice.dryFactor;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_NEAR (buffer.getSample (ch, i),
                                 saturated.getSample (ch, i) * wet + input.getSample (ch, i) * dry,
                                 1e-12)
                        << spice.name << " mix " << m << " block " << block << " ch " << ch << " i " << i;
        }
    }

    // "Analog" at full mix: drive 2.0, make-up -1 dB, no dry signal.
    Preamp_Stage stage;
    stage.prepare (rate, 2);
    configure (stage, analog, 1.0);
    settle (stage);
    juce::AudioBuffer<double> b (2, 1);
    b.setSample (0, 0, 0.5);
    b.setSample (1, 0, -0.5);
    stage.process (b);
    EXPECT_NEAR (b.getSample (0, 0), 0.8912509 * 0.78 * std::tanh (0.95), 1e-7);
    EXPECT_NEAR (b.getSample (1, 0), -0.8912509 * 0.78 * std::tanh (0.95), 1e-7);
}

TEST (PreampStage, GainsRampOverOneBlockThenHold)
{
    // Type 0 passes the driven block, so a constant input of 1 shows drive x wet + dry per sample.
    struct Case
    {
        const char* what;
        double driveFrom, driveTo, wetFrom, wetTo, dryFrom, dryTo;
    };
    const Case cases[] = {
        // After a preparation at Smoggy 50 %, the ramps start from the mix itself.
        {"after preparation", 1.0, 1.0, 0.5, 0.4, 0.5, 0.4},
        // Harmonic (drive 2.5) to Smoggy (drive 1.0), mix 50 %.
        {"spice switch", 2.5, 1.0, 0.25, 0.4, 0.25, 0.4},
        {"unchanged", 1.0, 1.0, 0.4, 0.4, 0.4, 0.4},
    };
    constexpr int n = 480;
    for (const auto& c : cases)
    {
        Preamp_Stage stage;
        stage.prepare (rate, 2);
        stage.setType (0, c.driveTo, 0.5, 1.0, false);
        stage.wetFactor = stage.dryFactor = c.wetTo / 0.5;
        stage.driveCurrent = c.driveFrom;
        stage.wetGainCurrent = c.wetFrom;
        stage.dryGainCurrent = c.dryFrom;

        for (int block = 0; block < 2; ++block)
        {
            juce::AudioBuffer<double> b (2, n);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0, n);
            stage.process (b);

            for (int i = 0; i < n; ++i)
            {
                const double t = block == 0 ? (double) i / n : 1.0;
                const double drive = c.driveFrom + t * (c.driveTo - c.driveFrom);
                const double wet = c.wetFrom + t * (c.wetTo - c.wetFrom);
                const double dry = 1.0 - (c.dryFrom + t * (c.dryTo - c.dryFrom));
                ASSERT_NEAR (b.getSample (1, i), drive * wet + dry, 1e-12)
                    << c.what << " block " << block << " i " << i;
                ASSERT_EQ (b.getSample (0, i), b.getSample (1, i));
            }
        }
        EXPECT_EQ (stage.driveCurrent, c.driveTo);
        EXPECT_EQ (stage.wetGainCurrent, c.wetTo);
        EXPECT_EQ (stage.dryGainCurrent, c.dryTo);
    }
}

TEST (PreampStage, BlockLongerThanReservedMatchesOneWholeBlock)
{
    // A small dry-copy capacity forces chunked processing; ramps and saturator state must carry across.
    Preamp_Stage whole, chunked;
    whole.reserve (2, 4096);
    chunked.inputCopy.setSize (2, 100);
    for (auto* stage : {&whole, &chunked})
    {
        stage->prepare (rate, 2);
        configure (*stage, harmonic, 0.5);
        stage->driveCurrent = 1.0; // ramps in the first block
        stage->wetGainCurrent = stage->dryGainCurrent = 0.5;
    }

    for (int block = 0; block < 3; ++block)
    {
        if (block == 2)
            for (auto* stage : {&whole, &chunked})
                configure (*stage, retroTape, 0.9);
        auto a = sineBlock (2, 1000, 0.9, block * 1000);
        auto b = a;
        whole.process (a);
        chunked.process (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "block " << block << " ch " << ch << " i " << i;
    }
    EXPECT_EQ (chunked.inputCopy.getNumSamples(), 100); // nothing grew
}

TEST (PreampStage, EmptyAndClearedBlocks)
{
    Preamp_Stage stage;
    stage.prepare (rate, 2);
    configure (stage, smoggy, 0.5);

    // No samples: the ramps apply nothing but their start values still take the targets.
    juce::AudioBuffer<double> empty (2, 0);
    stage.process (empty);
    EXPECT_EQ (stage.driveCurrent, 1.0);
    EXPECT_DOUBLE_EQ (stage.wetGainCurrent, 0.4);

    // A block flagged clear is processed as silence.
    Preamp_Stage other;
    other.prepare (rate, 2);
    configure (other, smoggy, 0.5);
    other.process (empty);

    juce::AudioBuffer<double> cleared (2, 64), zeros (2, 64);
    cleared.clear();
    zeros.clear();
    zeros.setNotClear();
    stage.process (cleared);
    other.process (zeros);
    EXPECT_FALSE (cleared.hasBeenCleared());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (cleared.getSample (ch, i), zeros.getSample (ch, i));
}

TEST (PreampStage, MonoUsesOnlyLeftStatesAndLeavesOtherChannels)
{
    Preamp_Stage mono, stereo;
    mono.prepare (rate, 1);
    stereo.prepare (rate, 2);
    for (const auto& spice : {retroTape, classAHot, analog})
    {
        configure (mono, spice, 0.8);
        configure (stereo, spice, 0.8);
        settle (mono);
        settle (stereo);

        auto m = sineBlock (2, 512, 0.7);
        auto s = m;
        const auto untouched = m;
        mono.process (m);
        stereo.process (s);
        for (int i = 0; i < 512; ++i)
        {
            // These saturators keep the channels apart, so mono equals the stereo left channel.
            ASSERT_EQ (m.getSample (0, i), s.getSample (0, i)) << spice.name << " " << i;
            ASSERT_EQ (m.getSample (1, i), untouched.getSample (1, i)) << spice.name << " " << i;
        }
    }
    EXPECT_EQ (mono.retroTape.right.highpassStateA, 0.0);
    EXPECT_EQ (mono.retroTape.right.fastStateB, 0.0);
    EXPECT_EQ (mono.classAHot.previousOutput[1], 0.0);
    EXPECT_EQ (mono.curveShapers[1].curveType, 0);
    EXPECT_EQ (stereo.curveShapers[1].curveType, 12);
}

TEST (PreampStage, NonFiniteInputEntersTheSaturatorsAsSilence)
{
    // A stage fed one bad sample matches, everywhere else, a stage fed 0 there: no state is poisoned.
    // The bad sample itself reaches the output only through the dry path.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<Spice, double> cases[] = {
        {harmonic, nan},
        {analog, nan},
        {smoggy, nan},
        {retroTape, nan},
        {classAHot, nan},
        {classACool, nan},
        {harmonic, inf},
        {retroTape, -inf},
        {classAHot, inf},
        {classACool, -inf},
        {harmonic, 1e308}, // finite, but overflows in the drive of 2.5
    };
    constexpr int bad = 100;
    for (const auto& [spice, value] : cases)
    {
        Preamp_Stage poisoned, clean;
        for (auto* stage : {&poisoned, &clean})
        {
            stage->prepare (rate, 2);
            configure (*stage, spice, 0.7);
            settle (*stage);
        }
        for (int block = 0; block < 3; ++block)
        {
            auto a = sineBlock (2, 512, 0.9, block * 512);
            if (block == 0)
            {
                a.setSample (0, bad, 0.0);
                a.setSample (1, bad, 0.0);
            }
            auto b = a;
            if (block == 0)
                b.setSample (0, bad, value);
            clean.process (a);
            poisoned.process (b);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    if (block == 0 && ch == 0 && i == bad)
                        continue;
                    ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                        << spice.name << " " << value << " block " << block << " ch " << ch << " i " << i;
                }
        }
    }
}

TEST (PreampStage, NonFiniteSaturatorOutputLeavesTheDryContributionAlone)
{
    // A saturator state forced to infinity yields an infinite wet sample, which is dropped before the mix.
    Preamp_Stage stage;
    stage.prepare (rate, 1);
    configure (stage, classAHot, 0.5);
    settle (stage);
    stage.classAHot.previousOutput[0] = std::numeric_limits<double>::infinity();
    juce::AudioBuffer<double> b (1, 4);
    for (int i = 0; i < 4; ++i)
        b.setSample (0, i, -0.25);
    stage.process (b);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (b.getSample (0, i), -0.25 * (1.0 - 0.5 * 0.9)) << i;
}

TEST (PreampStage, HarmonicSignaturePerSpice)
{
    // A 1 kHz sine of amplitude 0.5 through the stage at full mix, measured after a second of settling:
    // harmonics 2..9 relative to the fundamental. The odd-symmetric laws add odd harmonics only; Smoggy's
    // wider weight on the negative half adds a little even content; "Class A Cool" is strongly asymmetric.
    struct Case
    {
        Spice spice;
        double minOdd, minEven, maxEven;
    };
    const Case cases[] = {
        {harmonic, 3e-3, 0.0, 1e-9},
        {analog, 3e-2, 0.0, 1e-9},
        {smoggy, 5e-2, 2e-3, 2e-2},
        {retroTape, 1.5e-2, 0.0, 1e-4},
        {classAHot, 2e-2, 0.0, 1e-9},
        {classACool, 3e-2, 6e-2, 1.0},
    };
    constexpr int blockSize = 480;
    constexpr int analysed = 4800; // 100 whole periods: the harmonics fall on exact bins
    for (const auto& c : cases)
    {
        Preamp_Stage stage;
        stage.prepare (rate, 2);
        configure (stage, c.spice, 1.0);
        settle (stage);

        std::vector<double> out;
        for (int start = 0; start < 48000 + analysed; start += blockSize)
        {
            auto b = sineBlock (2, blockSize, 0.5, start);
            stage.process (b);
            if (start >= 48000)
                out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + blockSize);
        }

        const double h1 = harmonicAmplitude (out, 1000.0);
        double odd = 0.0, even = 0.0;
        for (int k = 2; k <= 9; ++k)
            (k % 2 == 0 ? even : odd) += harmonicAmplitude (out, 1000.0 * k) / h1;
        EXPECT_GT (h1, 0.4) << c.spice.name;
        EXPECT_GE (odd, c.minOdd) << c.spice.name;
        EXPECT_GE (even, c.minEven) << c.spice.name;
        EXPECT_LE (even, c.maxEven) << c.spice.name;
    }

    // With "Preamp Mix" at 0 the stage returns its input untouched, whatever the choice.
    for (const auto& spice : allSpices)
    {
        Preamp_Stage stage;
        stage.prepare (rate, 2);
        configure (stage, spice, 0.0);
        settle (stage);
        auto b = sineBlock (2, 480, 0.5);
        const auto input = b;
        stage.process (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 480; ++i)
                ASSERT_EQ (b.getSample (ch, i), input.getSample (ch, i)) << spice.name;
    }
}
} // namespace PreampStageTests
