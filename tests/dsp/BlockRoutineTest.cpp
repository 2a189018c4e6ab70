// The block routine through the processor: routing, ramps, latency alignment, allocation.
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using Set = juce::AudioChannelSet;

TEST (BlockRoutine, RoutingCodes)
{
    struct Case
    {
        Set main, sidechain;
        bool external;
        int code;
    };
    const Case cases[] = {
        {Set::mono(), Set::mono(), false, 1},
        {Set::mono(), Set::mono(), true, 2},
        {Set::mono(), Set::stereo(), false, 4},
        {Set::mono(), Set::stereo(), true, 5},
        {Set::mono(), Set::disabled(), true, 6},
        {Set::stereo(), Set::stereo(), false, 11},
        {Set::stereo(), Set::stereo(), true, 22},
        {Set::stereo(), Set::disabled(), false, 44},
        {Set::stereo(), Set::mono(), true, 55},
        {Set::stereo(), Set::disabled(), true, 66},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (c.main, c.sidechain);
        h.set ("EXT SideChain", c.external ? 1.0f : 0.0f);
        h.prepare();
        auto buffer = h.makeBuffer();
        h.process (buffer);
        EXPECT_EQ (h.processor.diagnosticsCode.load(), c.code)
            << c.main.getDescription() << " sc " << c.sidechain.getDescription() << " ext " << c.external;
    }
}

TEST (BlockRoutine, InputAndOutputGainsRampOverExactlyOneBlock)
{
    for (const char* id : {"Input", "Output"})
    {
        ProcessorHarness h;
        h.prepare();
        h.set (id, 6.0f);

        const double target = std::pow (10.0, 6.0 / 20.0);
        for (int block = 0; block < 2; ++block)
        {
            juce::AudioBuffer<double> buffer (2, h.blockSize);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.001, h.blockSize);
            h.process (buffer);

            for (int i : {0, 1, h.blockSize / 2, h.blockSize - 1})
            {
                const double expected = block == 0 ? 1.0 + (target - 1.0) * i / h.blockSize : target;
                EXPECT_NEAR (buffer.getSample (0, i) / 0.001, expected, 1.0e-9)
                    << id << " block " << block << " i " << i;
            }
        }
    }
}

TEST (BlockRoutine, ZeroLengthBlockStillTakesTheNewGain)
{
    ProcessorHarness h;
    h.prepare();
    h.set ("Output", -6.0f);
    juce::AudioBuffer<double> empty (2, 0);
    h.process (empty);

    juce::AudioBuffer<double> buffer (2, h.blockSize);
    buffer.clear();
    buffer.setSample (0, 0, 0.001);
    h.process (buffer);
    EXPECT_NEAR (buffer.getSample (0, 0), 0.001 * std::pow (10.0, -6.0 / 20.0), 1.0e-12);
}

TEST (BlockRoutine, OversamplingLatencyComesFromJuceAndMatchesTheAudio)
{
    ProcessorHarness h;
    h.set ("OverSampling", 1.0f);
    h.prepare();

    const int fromJuce = (int) std::lround (h.processor.mainOversampler->getLatencyInSamples());
    EXPECT_GT (fromJuce, 0);
    EXPECT_EQ (h.processor.getLatencySamples(), fromJuce);
    EXPECT_EQ (h.processor.latencySamples.load(), fromJuce);

    const auto delay = h.measureDelay();
    EXPECT_EQ (delay.lag, fromJuce);
    EXPECT_LT (delay.relativeError, 0.01);
    EXPECT_NEAR (delay.gain, std::pow (10.0, 0.2 / 20.0), 1.0e-3); // +0.2 dB make-up

    // Switching it off again (through automation) removes the latency at the next block.
    h.set ("OverSampling", 0.0f);
    auto buffer = h.makeBuffer();
    h.process (buffer);
    EXPECT_EQ (h.processor.getLatencySamples(), 0);
}

TEST (BlockRoutine, NoAllocationOnTheAudioThreadAfterPreparation)
{
    if (!ScopedAllocationCount::isSupported())
        GTEST_SKIP() << "allocation counting needs glibc without sanitizers";

    {
        // The counter sees both operator new and JUCE's own heap blocks.
        ScopedAllocationCount probe;
        juce::StringArray strings { "a string long enough to live on the heap" };
        juce::HeapBlock<float> block (16);
        EXPECT_GE (probe.count(), 2u);
    }

    struct Case
    {
        const char* name;
        Set main, sidechain;
        std::vector<std::pair<const char*, float>> settings;
    };
    const Case cases[] = {
        {"defaults", Set::stereo(), Set::disabled(), {}},
        {"mono", Set::mono(), Set::disabled(), {}},
        {"oversampling", Set::stereo(), Set::disabled(), {{"OverSampling", 1.0f}}},
        {"lookahead", Set::stereo(), Set::disabled(), {{"LookAhead Time", 20.0f}}},
        {"external sidechain", Set::stereo(), Set::stereo(), {{"EXT SideChain", 1.0f}, {"SC Listen", 1.0f}}},
        {"flavour and noise", Set::stereo(), Set::disabled(), {{"Analog Flavor", 3.0f}, {"Noise", 50.0f}}},
        {"everything",
         Set::stereo(),
         Set::stereo(),
         {{"OverSampling", 1.0f},
          {"LookAhead Time", 7.0f},
          {"Preamp Mix", 60.0f},
          {"Glue MIX", 50.0f},
          {"Master Mix", 50.0f},
          {"Comp Mode", 3.0f}}},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (c.main, c.sidechain);
        h.prepare();
        auto buffer = h.makeBuffer();
        juce::AudioBuffer<float> floats (buffer.getNumChannels(), h.blockSize);
        juce::MidiBuffer midi;
        h.process (buffer); // first block of the largest size

        // Changes requested between blocks are applied by the audio thread without allocating.
        for (const auto& [id, value] : c.settings)
            h.set (id, value);
        h.processor.editorShowing = 1;

        ScopedAllocationCount allocations;
        for (int block = 0; block < 4; ++block)
        {
            h.fillSine (buffer, block * h.blockSize);
            h.processor.processBlock (buffer, midi);
            floats.makeCopyOf (buffer, true);
            h.processor.processBlock (floats, midi);
            h.processor.processBlockBypassed (floats, midi);
            h.set ("Bypass", block % 2 == 0 ? 1.0f : 0.0f);
            h.set ("Threshold", -10.0f - (float) block);
        }
        EXPECT_EQ (allocations.count(), 0u) << c.name;
    }
}
