/*
 * Checks the block oversampler against JUCE's two-times half-band polyphase IIR oversampler and
 * against itself. The first test feeds both the same random blocks of varying length and compares
 * latency, upsampled output and in-place downsampled output, then resets both and compares their
 * impulse responses. The second test runs one stereo instance beside two mono instances that are
 * fed the separate channels, and demands bit-identical samples. Each block goes through
 * processSamplesUp and then processSamplesDown on the same block, in that order, so filter state
 * carries from one block to the next.
 */
#include "dsp/Half_Band_Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace HalfBandOversamplerTests
{
namespace
{
// One configuration: a label for failure messages, the channel count, and whether the latency is
// rounded to whole samples, which is passed to both oversamplers.
struct Case
{
    const char* name;
    int channels;
    bool integerLatency;
};

// The block routine's oversampler against JUCE's with the same filters, block after block of
// varying sizes (a full one, short ones, a single sample): the same latency, the same upsampled
// and downsampled samples. Tolerance: 1e-12 of full scale (the arithmetic is the same; only the
// order in which the channels run differs).
TEST (HalfBandOversampler, MatchesJucesOversampler)
{
    const Case cases[]{{"stereo, whole-sample latency", 2, true},
                       {"stereo", 2, false},
                       {"mono, whole-sample latency", 1, true},
                       {"mono", 1, false}};
    constexpr int maxBlock = 256;
    const int blockSizes[]{256, 100, 1, 37, 256, 200};

    for (const auto& c : cases)
    {
        using OS = juce::dsp::Oversampling<double>;
        // Two channels, one stage (a factor of 2^1, that is two times), half-band polyphase IIR
        // filters, max quality off, and this case's integer-latency choice.
        OS reference (2, 1, OS::filterHalfBandPolyphaseIIR, false, c.integerLatency);
        Half_Band_Oversampler own (c.integerLatency);
        reference.initProcessing (maxBlock);
        own.initProcessing (maxBlock);
        // Latency is compared right after initProcessing, before any audio has run.
        EXPECT_EQ (own.getLatencyInSamples(), reference.getLatencyInSamples()) << c.name;

        juce::AudioBuffer<double> a (c.channels, maxBlock), b (c.channels, maxBlock);
        // Both buffers receive the same values from this fixed seed, so a failure reproduces.
        juce::Random random (5);
        // Three rounds of six sizes make 18 blocks in a row. Sizes range from one sample up to
        // maxBlock, the largest that initProcessing allows.
        for (int round = 0; round < 3; ++round)
            for (const int n : blockSizes)
            {
                for (int ch = 0; ch < c.channels; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const double x = random.nextDouble() * 2.0 - 1.0;
                        a.setSample (ch, i, x);
                        b.setSample (ch, i, x);
                    }
                juce::dsp::AudioBlock<double> blockA (a), blockB (b);
                // Restricts each view to the first n samples, so both processors see a block of
                // exactly n.
                blockA = blockA.getSubBlock (0, (size_t) n);
                blockB = blockB.getSubBlock (0, (size_t) n);

                auto upA = reference.processSamplesUp (blockA);
                auto upB = own.processSamplesUp (blockB);
                // Each processor returns its own upsampled block, which should hold 2n samples;
                // the lengths must agree before any sample is read.
                ASSERT_EQ (upB.getNumSamples(), upA.getNumSamples());
                for (int ch = 0; ch < c.channels; ++ch)
                    for (size_t i = 0; i < upA.getNumSamples(); ++i)
                        ASSERT_NEAR (upB.getSample (ch, (int) i), upA.getSample (ch, (int) i), 1e-12)
                            << c.name << ", up, channel " << ch << ", sample " << i;

                // Downsampling writes back through blockA and blockB into a and b, so the check
                // below reads the buffers themselves.
                reference.processSamplesDown (blockA);
                own.processSamplesDown (blockB);
                for (int ch = 0; ch < c.channels; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_NEAR (b.getSample (ch, i), a.getSample (ch, i), 1e-12)
                            << c.name << ", down, channel " << ch << ", sample " << i;
            }

        // After a reset both start again from silence.
        reference.reset();
        own.reset();
        a.clear();
        b.clear();
        // A unit impulse on channel 0 with all else cleared; the full 256-sample blocks below then
        // compare the impulse responses after reset.
        a.setSample (0, 0, 1.0);
        b.setSample (0, 0, 1.0);
        juce::dsp::AudioBlock<double> blockA (a), blockB (b);
        reference.processSamplesUp (blockA);
        own.processSamplesUp (blockB);
        reference.processSamplesDown (blockA);
        own.processSamplesDown (blockB);
        // Only channel 0 is compared, since it carries the impulse.
        for (int i = 0; i < maxBlock; ++i)
            ASSERT_NEAR (b.getSample (0, i), a.getSample (0, i), 1e-12) << c.name << ", after reset, sample " << i;
    }
}

// The stereo loops (both channels in one register, section counts fixed at compile time) do each
// channel's arithmetic exactly as the mono loop does: the same samples to the last bit, up and down,
// across blocks of varying sizes.
TEST (HalfBandOversampler, StereoMatchesMonoExactly)
{
    // Both latency modes; in each, the stereo instance must equal two mono ones fed left and right
    // separately.
    for (const bool integerLatency : {true, false})
    {
        constexpr int maxBlock = 256;
        Half_Band_Oversampler stereo (integerLatency), left (integerLatency), right (integerLatency);
        for (auto* os : {&stereo, &left, &right})
            os->initProcessing (maxBlock);

        juce::AudioBuffer<double> both (2, maxBlock), one (1, maxBlock), other (1, maxBlock);
        juce::Random random (9);
        for (const int n : {256, 3, 1, 100, 256, 64})
        {
            for (int i = 0; i < n; ++i)
            {
                both.setSample (0, i, random.nextDouble() * 2.0 - 1.0);
                // The right channel is drawn from ±0.25 rather than ±1, so a swap of channels
                // would show.
                both.setSample (1, i, random.nextDouble() * 0.5 - 0.25);
                one.setSample (0, i, both.getSample (0, i));
                other.setSample (0, i, both.getSample (1, i));
            }
            auto blockBoth = juce::dsp::AudioBlock<double> (both).getSubBlock (0, (size_t) n);
            auto blockOne = juce::dsp::AudioBlock<double> (one).getSubBlock (0, (size_t) n);
            auto blockOther = juce::dsp::AudioBlock<double> (other).getSubBlock (0, (size_t) n);

            const auto upBoth = stereo.processSamplesUp (blockBoth);
            const auto upOne = left.processSamplesUp (blockOne);
            const auto upOther = right.processSamplesUp (blockOther);
            // Upsampled blocks hold 2n samples; ASSERT_EQ demands exact equality, with no
            // tolerance.
            for (int i = 0; i < 2 * n; ++i)
            {
                ASSERT_EQ (upBoth.getSample (0, i), upOne.getSample (0, i)) << "up, left, sample " << i;
                ASSERT_EQ (upBoth.getSample (1, i), upOther.getSample (0, i)) << "up, right, sample " << i;
            }
            stereo.processSamplesDown (blockBoth);
            left.processSamplesDown (blockOne);
            right.processSamplesDown (blockOther);
            // Downsampling returned n samples per channel in place into both, one and other.
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (both.getSample (0, i), one.getSample (0, i)) << "down, left, sample " << i;
                ASSERT_EQ (both.getSample (1, i), other.getSample (0, i)) << "down, right, sample " << i;
            }
        }
    }
}
} // namespace
} // namespace HalfBandOversamplerTests
