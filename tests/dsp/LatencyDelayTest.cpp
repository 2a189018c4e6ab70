/*
 * Tests Latency_Delay, a multichannel delay applied in place to buffers, whose length is an extra
 * sample count plus a time at a sample rate. A helper streams position-numbered samples through
 * the line in blocks of cycling lengths and checks each output against the input a fixed number of
 * samples earlier. The parameterised cases cover how the delay is derived and truncated. The
 * single tests cover bypass, configure before reserve, clearing, keeping memory within a
 * reservation, clamping beyond it, channel mismatch, push without read, and invalid requests.
 */
#include "dsp/Latency_Delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace LatencyDelayTests
{
namespace
{
// A distinct, never-zero value for every channel and stream position.
double sampleAt (int channel, long position) { return 1.0 + channel * 100000.0 + (double) position; }

// Streams blocks of the given lengths (cycled) through the line and checks every output sample
// against the input `expectedDelay` samples earlier (zeros before the stream began).
// Channels beyond `delayedChannels` must come out unchanged.
void expectDelayedStream (Latency_Delay& line,
                          const std::vector<int>& blockLengths,
                          int bufferChannels,
                          int expectedDelay,
                          long totalSamples,
                          int delayedChannels = -1)
{
    // The default of -1 means every buffer channel is expected to be delayed.
    if (delayedChannels < 0)
        delayedChannels = bufferChannels;

    // The buffer is allocated once at the longest length; the setSize call below passes
    // avoidReallocating, so shorter blocks reuse that memory.
    const int longest = *std::max_element (blockLengths.begin(), blockLengths.end());
    juce::AudioBuffer<double> block (bufferChannels, longest);
    long position = 0;

    // Runs until the position reaches totalSamples, so the last block may run past it; b cycles
    // through the lengths.
    for (size_t b = 0; position < totalSamples; ++b)
    {
        const int n = blockLengths[b % blockLengths.size()];
        block.setSize (bufferChannels, n, false, false, true);
        for (int ch = 0; ch < bufferChannels; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, sampleAt (ch, position + i));

        line.process (block);

        for (int ch = 0; ch < bufferChannels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                // Delayed channels read expectedDelay samples back, other channels the same
                // position. For example, with a delay of 240 at position 100, source is -140 and
                // the expected value is 0.
                const long source = ch < delayedChannels ? position + i - expectedDelay : position + i;
                const double expected = source < 0 ? 0.0 : sampleAt (ch, source);
                ASSERT_EQ (block.getSample (ch, i), expected)
                    << "channel " << ch << ", stream position " << position + i << ", block length " << n;
            }

        position += n;
    }
}

// extraSamples plus seconds times sampleRate gives the request; expectedDelay is the whole-sample
// result.
struct DelayCase
{
    const char* name;
    double extraSamples;
    double seconds;
    int sampleRate;
    int channels;
    std::vector<int> blockLengths;
    int expectedDelay;
};

// Makes GoogleTest print only the case name when it reports a parameter.
void PrintTo (const DelayCase& c, std::ostream* os) { *os << c.name; }

class LatencyDelayExactness : public ::testing::TestWithParam<DelayCase>
{
};
} // namespace

TEST_P (LatencyDelayExactness, OutputIsInputDelayedAcrossBlocks)
{
    const auto& c = GetParam();
    Latency_Delay line;
    // The same reservation for every case: up to 2048 samples of delay, 512-sample blocks, two
    // channels.
    line.reserve (2048, 512, 2);
    line.configure (c.extraSamples, c.seconds, c.sampleRate, 512, c.channels);

    EXPECT_EQ (line.getDelaySamples(), c.expectedDelay);
    expectDelayedStream (line, c.blockLengths, c.channels, c.expectedDelay, 6000);
}

INSTANTIATE_TEST_SUITE_P (
    Cases,
    LatencyDelayExactness,
    ::testing::Values (DelayCase{"oneSample", 1.0, 0.0, 48000, 2, {64}, 1},
                       DelayCase{"lookahead5msAt48k", 0.0, 0.005, 48000, 2, {512}, 240},
                       DelayCase{"lookahead20msLongerThanBlock", 0.0, 0.020, 48000, 2, {64}, 960},
                       DelayCase{"extraPlusLookahead", 100.0, 0.005, 48000, 2, {1, 7, 64, 512, 3, 480, 200}, 340},
                       DelayCase{"fractionalExtraTruncated", 10.7, 0.0, 44100, 1, {33, 1, 100}, 10},
                       DelayCase{"mono", 0.0, 0.001, 44100, 1, {128, 17}, 44},
                       DelayCase{"timeTruncatingToZero", 0.0, 1.0e-6, 48000, 2, {64, 5}, 0},
                       DelayCase{"zeroLookaheadIsBypassed", 0.0, 0.0, 48000, 2, {64}, 0},
                       DelayCase{"blocksLongerThanReserved", 0.0, 0.01, 48000, 2, {1500, 3000, 7}, 480},
                       DelayCase{"longestReservedDelay", 2048.0, 0.0, 48000, 2, {512, 100}, 2048}),
    [] (const ::testing::TestParamInfo<DelayCase>& p) { return std::string (p.param.name); });

TEST (LatencyDelay, NewLineAndZeroDelayPassAudioThrough)
{
    Latency_Delay fresh;
    // A default-constructed line with nothing reserved is bypassed and passes audio unchanged.
    EXPECT_TRUE (fresh.isBypassed());
    expectDelayedStream (fresh, {64}, 2, 0, 256);

    Latency_Delay configuredFirst;
    configuredFirst.configure (0.0, 0.0, 48000, 64, 2);
    EXPECT_TRUE (configuredFirst.isBypassed());
    expectDelayedStream (configuredFirst, {64}, 2, 0, 256);
}

TEST (LatencyDelay, RequestBeforeReservationTakesEffectOnReserve)
{
    Latency_Delay line;
    // Configured before any reserve: the request is stored but the line passes audio through.
    line.configure (0.0, 0.005, 48000, 256, 2);
    EXPECT_EQ (line.getDelaySamples(), 0); // nothing reserved yet: passes through
    expectDelayedStream (line, {256}, 2, 0, 512);

    // Reserving applies the stored request: 0.005 × 48000 = 240 samples.
    line.reserve (960, 256, 2);
    EXPECT_EQ (line.getDelaySamples(), 240);
    expectDelayedStream (line, {256, 31}, 2, 240, 2000);
}

TEST (LatencyDelay, ReconfigureClearsTheRing)
{
    Latency_Delay line;
    line.reserve (960, 128, 2);
    line.configure (0.0, 0.002, 48000, 128, 2);
    expectDelayedStream (line, {128}, 2, 96, 1000);

    // Same delay again: the stream restarts from silence, no old samples come out.
    line.configure (0.0, 0.002, 48000, 128, 2);
    // A fresh stream from position 0 expects zeros for the first 96 samples (0.002 × 48000), which
    // holds only if configure emptied the ring.
    expectDelayedStream (line, {128, 50}, 2, 96, 1000);

    line.configure (7.0, 0.0, 48000, 128, 2);
    expectDelayedStream (line, {3, 128}, 2, 7, 1000);

    // clear empties the ring but keeps the delay of 7.
    line.clear();
    expectDelayedStream (line, {128}, 2, 7, 500);
}

TEST (LatencyDelay, ConfigureWithinReservationKeepsItsMemory)
{
    Latency_Delay line;
    line.reserve (1000, 512, 2);
    // Storage and capacity are captured after reserve; each configure below must leave both as
    // they are.
    const double* storage = line.getStorage();
    const int capacity = line.getCapacity();
    ASSERT_NE (storage, nullptr);

    for (double seconds : {0.0, 0.001, 0.02, 0.005})
        for (int channels : {1, 2})
        {
            // The largest request here is 40 + 0.02 × 48000 = 1000 samples, exactly the reserved
            // delay.
            line.configure (40.0, seconds, 48000, 512, channels);
            EXPECT_EQ (line.getStorage(), storage);
            EXPECT_EQ (line.getCapacity(), capacity);
        }
}

TEST (LatencyDelay, RequestsBeyondTheReservationAreClamped)
{
    Latency_Delay line;
    line.reserve (100, 64, 2);
    const double* storage = line.getStorage();

    // 500 samples do not fit 100 + 64: the largest delay the ring holds is applied, exactly.
    line.configure (500.0, 0.0, 48000, 64, 4);
    EXPECT_EQ (line.getStorage(), storage);
    // The delay is clamped to one less than the ring's capacity.
    EXPECT_EQ (line.getDelaySamples(), line.getCapacity() - 1);
    // Four requested channels are cut to the two reserved.
    EXPECT_EQ (line.getNumChannels(), 2);

    // Four channels in the buffer: the two reserved ones are delayed, the rest left untouched.
    expectDelayedStream (line, {64, 10}, 4, line.getDelaySamples(), 1000, 2);
}

TEST (LatencyDelay, FewerChannelsThanConfiguredDelaysThoseAndKeepsTheRestSilent)
{
    Latency_Delay line;
    line.reserve (64, 64, 2);
    // A 10-sample delay in a ring reserved for 64 + 64.
    line.configure (10.0, 0.0, 48000, 64, 2);

    // Fill the whole ring with old audio, then a mono block: channel 1 of the ring receives
    // silence meanwhile, so a later stereo block reads zeros there rather than old audio.
    juce::AudioBuffer<double> stereo (2, 64);
    for (int i = 0; i < 64; ++i)
        stereo.setSample (1, i, 5.0);
    // Two full stereo blocks, with channel 1 at 5.0, pass through copies so that stereo itself
    // stays unchanged.
    for (int b = 0; b < 2; ++b)
    {
        juce::AudioBuffer<double> copy (stereo);
        line.process (copy);
    }

    juce::AudioBuffer<double> mono (1, 64);
    line.process (mono);

    stereo.clear();
    line.process (stereo);
    // With a 10-sample delay, the first 10 outputs come from the last 10 samples written during
    // the mono block, so they must be 0 rather than 5.0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (stereo.getSample (1, i), 0.0) << i;
}

TEST (LatencyDelay, PushKeepsTheLineCurrentBetweenReads)
{
    // Pushed blocks and processed blocks form one stream: a processed block is the stream
    // delayed, whatever was only pushed before it.
    Latency_Delay line;
    line.reserve (960, 128, 2);
    line.configure (0.0, 0.005, 48000, 128, 2); // 240 samples

    const int delay = line.getDelaySamples();
    juce::AudioBuffer<double> block (2, 128);
    long position = 0;
    const int lengths[] = {128, 100, 128, 7, 128, 128, 64, 128, 128, 1, 128};

    for (size_t b = 0; b < std::size (lengths); ++b)
    {
        const int n = lengths[b];
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, sampleAt (ch, position + i));

        // Blocks 2, 5 and 8 are processed and checked; the other eight are only pushed into the
        // line.
        const bool read = b % 3 == 2;
        if (!read)
        {
            line.push (block);
            // push never touches its input
            EXPECT_EQ (block.getSample (1, n - 1), sampleAt (1, position + n - 1));
        }
        else
        {
            line.process (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    // Positions count every block, pushed or processed, so a processed block reads
                    // back into audio that was only pushed.
                    const long source = position + i - delay;
                    ASSERT_EQ (block.getSample (ch, i), source < 0 ? 0.0 : sampleAt (ch, source))
                        << "block " << b << ", sample " << i;
                }
        }
        position += n;
    }
}

TEST (LatencyDelay, BadRequestsGiveNoDelay)
{
    Latency_Delay line;
    line.reserve (100, 64, 2);

    struct Request
    {
        double extra, seconds;
        int sampleRate;
    };
    // A negative extra, a negative time, a NaN time, a NaN extra and a zero sample rate must each
    // give no delay.
    for (const auto& r : {Request{-50.0, 0.0, 48000},
                          Request{0.0, -0.01, 48000},
                          Request{0.0, std::numeric_limits<double>::quiet_NaN(), 48000},
                          Request{std::numeric_limits<double>::quiet_NaN(), 0.0, 48000},
                          Request{0.0, 0.01, 0}})
    {
        line.configure (r.extra, r.seconds, r.sampleRate, 64, 2);
        EXPECT_EQ (line.getDelaySamples(), 0) << r.extra << " " << r.seconds << " " << r.sampleRate;
        // With no delay, the audio must pass through unchanged after each bad request.
        expectDelayedStream (line, {64}, 2, 0, 128);
    }

    // A negative extra part does not shorten the time part.
    line.configure (-50.0, 0.001, 48000, 64, 2);
    // The extra part counts as zero here, and 0.001 × 48000 = 48.
    EXPECT_EQ (line.getDelaySamples(), 48);
}
} // namespace LatencyDelayTests
