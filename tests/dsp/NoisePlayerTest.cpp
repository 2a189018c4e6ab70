#include "dsp/Noise_Player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace NoisePlayerTests
{
namespace
{
const ReferenceCountedBuffer& loaded (const Noise_Player& p)
{
    const auto* b = p.getCurrentBuffer();
    EXPECT_NE (b, nullptr);
    return *b;
}

juce::AudioBuffer<float> silentBlock (int channels, int length)
{
    juce::AudioBuffer<float> b (channels, length);
    b.clear();
    return b;
}
} // namespace

// Each supported rate plays its own recording (about 6 s, mono, at the documented -34 dBFS RMS
// hiss level); any other rate falls back to the 48 kHz one.
TEST (NoisePlayer, PicksTheRecordingForTheRate)
{
    const std::vector<std::pair<double, int>> cases{{22050.0, 132287},
                                                    {32000.0, 191982},
                                                    {44100.0, 264575},
                                                    {48000.0, 287973},
                                                    {64000.0, 383964},
                                                    {88200.0, 529150},
                                                    {96000.0, 575946},
                                                    {176400.0, 1058300},
                                                    {192000.0, 1151892},
                                                    {50000.0, 287973},
                                                    {8000.0, 287973}};
    for (const auto& [rate, frames] : cases)
    {
        SCOPED_TRACE (rate);
        Noise_Player p;
        p.load (rate, 2);
        const auto& b = loaded (p).buffer;
        EXPECT_EQ (b.getNumChannels(), 1);
        EXPECT_EQ (b.getNumSamples(), frames);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (b.getRMSLevel (0, 0, frames)), -34.0, 0.5);
    }
}

// A block that crosses the end of the recording continues with its start, with no gap.
TEST (NoisePlayer, WrapsWithinABlockWithoutAGap)
{
    Noise_Player p;
    p.load (48000.0, 2);
    const auto& sample = loaded (p).buffer;
    const int frames = sample.getNumSamples();

    auto first = silentBlock (2, frames - 300);
    p.addTo (first, 1.0);

    auto crossing = silentBlock (2, 1000);
    p.addTo (crossing, 1.0);
    for (int i = 0; i < 1000; ++i)
    {
        const float expected = sample.getSample (0, i < 300 ? frames - 300 + i : i - 300);
        ASSERT_EQ (crossing.getSample (0, i), expected) << i;
        ASSERT_EQ (crossing.getSample (1, i), expected) << i; // both channels get the same noise
    }
    EXPECT_EQ (loaded (p).position, 700);
}

// Every recording loops without a click: the step across the loop point is an ordinary one.
TEST (NoisePlayer, LoopPointIsSeamless)
{
    for (const double rate : {22050.0, 32000.0, 44100.0, 48000.0, 64000.0, 88200.0, 96000.0, 176400.0, 192000.0})
    {
        SCOPED_TRACE (rate);
        Noise_Player p;
        p.load (rate, 1);
        const auto* x = loaded (p).buffer.getReadPointer (0);
        const int n = loaded (p).buffer.getNumSamples();
        double sum = 0;
        for (int i = 1; i < n; ++i)
            sum += (double) (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        const double typicalStep = std::sqrt (sum / (n - 1));
        EXPECT_LT (std::abs (x[0] - x[n - 1]), 4.0 * typicalStep);
    }
}

TEST (NoisePlayer, LevelScalesAndZeroStillAdvances)
{
    Noise_Player p;
    p.load (44100.0, 1);
    const auto& sample = loaded (p).buffer;

    auto quiet = silentBlock (1, 100);
    p.addTo (quiet, 0.0);
    EXPECT_EQ (quiet.getMagnitude (0, 0, 100), 0.0f);
    EXPECT_EQ (loaded (p).position, 100);

    auto block = silentBlock (1, 100);
    for (int i = 0; i < 100; ++i)
        block.setSample (0, i, 0.25f);
    const double level = 0.05;
    p.addTo (block, level);
    for (int i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ (block.getSample (0, i), 0.25f + sample.getSample (0, 100 + i) * 0.05f);
}

// Only the channels that both the layout and the block have are filled.
TEST (NoisePlayer, FillsOnlyChannelsTheBlockHas)
{
    Noise_Player mono;
    mono.load (48000.0, 1);
    auto stereoBlock = silentBlock (2, 64);
    mono.addTo (stereoBlock, 1.0);
    EXPECT_GT (stereoBlock.getMagnitude (0, 0, 64), 0.0f);
    EXPECT_EQ (stereoBlock.getMagnitude (1, 0, 64), 0.0f);

    Noise_Player stereo;
    stereo.load (48000.0, 2);
    auto monoBlock = silentBlock (1, 64);
    stereo.addTo (monoBlock, 1.0); // must not write past the block's only channel
    EXPECT_GT (monoBlock.getMagnitude (0, 0, 64), 0.0f);
}

TEST (NoisePlayer, NothingLoadedLeavesTheOutputUnchanged)
{
    Noise_Player p;
    auto b = silentBlock (2, 32);
    b.setSample (0, 5, 0.5f);
    p.addTo (b, 1.0);
    EXPECT_EQ (b.getSample (0, 5), 0.5f);
    EXPECT_EQ (b.getMagnitude (1, 0, 32), 0.0f);
}

// Hosts prepare often; each prepare restarts the noise, and the player holds one buffer only.
TEST (NoisePlayer, RepeatedPreparesDoNotGrowMemory)
{
    Noise_Player p;
    for (int i = 0; i < 12; ++i)
    {
        p.load (i % 3 == 0 ? 96000.0 : (i % 3 == 1 ? 50000.0 : 48000.0), 2);
        EXPECT_EQ (p.getNumLoadedBuffers(), 1);
        EXPECT_EQ (loaded (p).position, 0);
        auto b = silentBlock (2, 500);
        p.addTo (b, 1.0);
    }
}
} // namespace NoisePlayerTests
