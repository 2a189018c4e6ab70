// One block with a NaN, both infinities and a huge finite value, through the signal path with and
// without oversampling and Analog Flavor: nothing non-finite may stick in a filter's state.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

namespace NonFiniteInputTests
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int badBlock = 188;    // about 1 s in
constexpr int totalBlocks = 750; // 4 s

struct BadSample
{
    int position;
    double value;
};
const BadSample badSamples[]{{10, std::numeric_limits<double>::quiet_NaN()},
                             {50, std::numeric_limits<double>::infinity()},
                             {90, -std::numeric_limits<double>::infinity()},
                             {130, 1.0e30}};

struct Run
{
    std::vector<std::vector<double>> output{2};
    int latency = 0;
};

Run run (bool overSampling, float flavour, bool withBadBlock)
{
    ProcessorHarness h (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), rate, blockSize);
    h.set ("OverSampling", overSampling ? 1.0f : 0.0f);
    h.set ("Analog Flavor", flavour);
    h.set ("Threshold", -20.0f);
    h.prepare();

    Run result;
    result.latency = h.processor.getLatencySamples();
    for (int block = 0; block < totalBlocks; ++block)
    {
        auto buffer = h.makeBuffer();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (
                    ch,
                    i,
                    0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (block * blockSize + i) / rate));
        if (withBadBlock && block == badBlock)
            for (const auto& bad : badSamples)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, bad.position, bad.value);
        h.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                result.output[(size_t) ch].push_back (buffer.getSample (ch, i));
        // Let the flavour's background loader install its response during the first second.
        if (block < badBlock / 2)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return result;
}

double rmsDb (const std::vector<double>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += x[i] * x[i];
    return 10.0 * std::log10 (sum / (double) (x.size() - from));
}
} // namespace

// The output stays finite, except that the dry path may carry a non-finite input sample to its own
// position shifted by the latency, and within three seconds it is back at the level of a run that
// never saw the bad block.
TEST (NonFiniteInput, OneBadBlockLeavesNoTrace)
{
    struct Case
    {
        bool overSampling;
        float flavour;
        const char* name;
    };
    for (const Case c : {Case{false, 0.0f, "plain"},
                         Case{true, 0.0f, "OverSampling"},
                         Case{false, 1.0f, "Analog Flavor"},
                         Case{true, 1.0f, "OverSampling and Analog Flavor"}})
    {
        SCOPED_TRACE (c.name);
        const auto clean = run (c.overSampling, c.flavour, false);
        const auto bad = run (c.overSampling, c.flavour, true);

        std::set<size_t> carried;
        for (const auto& sample : badSamples)
            if (!std::isfinite (sample.value))
                carried.insert ((size_t) (badBlock * blockSize + sample.position + bad.latency));

        for (size_t ch = 0; ch < 2; ++ch)
        {
            int nonFinite = 0;
            for (size_t i = 0; i < bad.output[ch].size(); ++i)
                if (!std::isfinite (bad.output[ch][i]) && carried.count (i) == 0)
                    ++nonFinite;
            EXPECT_EQ (nonFinite, 0) << "channel " << ch;

            const size_t lastHalfSecond = bad.output[ch].size() - (size_t) (rate / 2);
            EXPECT_NEAR (rmsDb (bad.output[ch], lastHalfSecond), rmsDb (clean.output[ch], lastHalfSecond), 0.1)
                << "channel " << ch;
        }
    }
}
} // namespace NonFiniteInputTests
