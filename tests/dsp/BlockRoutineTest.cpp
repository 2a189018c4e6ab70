// The block routine through the processor: routing, ramps, latency alignment, allocation.
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace BlockRoutineTests
{
using Set = juce::AudioChannelSet;

// Which signal keys the compressor for each bus layout: a quiet main signal is compressed only when
// the detector hears a loud side chain, and a loud one only when the detector hears the main input.
TEST (BlockRoutine, BusRoutingPicksTheDetectorInput)
{
    // The levels index amplitudes[] below: silent is 0, quiet is 0.001 and loud is 0.5.
    enum Level
    {
        silent,
        quiet,
        loud
    };
    // external sets "EXT SideChain". sidechainFirst and sidechainSecond are the levels of
    // side-chain channel 0 and of any later channel, and compressed is the expected result.
    struct Case
    {
        const char* name;
        Set main, sidechain;
        bool external;
        Level mainLevel, sidechainFirst, sidechainSecond;
        bool compressed;
    };
    const Case cases[] = {
        {"stereo, internal key ignores the side chain", Set::stereo(), Set::stereo(), false, quiet, loud, loud, false},
        {"stereo, internal key hears the main input", Set::stereo(), Set::stereo(), false, loud, silent, silent, true},
        {"stereo, external key", Set::stereo(), Set::stereo(), true, quiet, loud, loud, true},
        {"stereo, silent external key", Set::stereo(), Set::stereo(), true, loud, silent, silent, false},
        {"stereo, mono side chain keys both sides", Set::stereo(), Set::mono(), true, quiet, loud, silent, true},
        {"stereo, no side chain falls back to the main input",
         Set::stereo(),
         Set::disabled(),
         true,
         loud,
         silent,
         silent,
         true},
        {"mono, external key", Set::mono(), Set::mono(), true, quiet, loud, silent, true},
        {"mono, internal key ignores the side chain", Set::mono(), Set::mono(), false, quiet, loud, silent, false},
        {"mono, stereo side chain keys from its second channel",
         Set::mono(),
         Set::stereo(),
         true,
         quiet,
         silent,
         loud,
         true},
        {"mono, stereo side chain ignores its first channel",
         Set::mono(),
         Set::stereo(),
         true,
         quiet,
         loud,
         silent,
         false},
        {"mono, no side chain falls back to the main input",
         Set::mono(),
         Set::disabled(),
         true,
         loud,
         silent,
         silent,
         true},
    };

    const double amplitudes[] = {0.0, 0.001, 0.5};
    for (const auto& c : cases)
    {
        // The harness is built with this case's main and side-chain layouts. A disabled side chain
        // gives the buffer no side-chain channels.
        ProcessorHarness h (c.main, c.sidechain);
        h.set ("EXT SideChain", c.external ? 1.0f : 0.0f);
        // A -20 threshold with a 20:1 ratio turns a loud key into heavy gain reduction, while a
        // quiet one at 0.001 stays under the threshold.
        h.set ("Threshold", -20.0f);
        h.set ("Ratio", 20.0f);
        h.prepare();

        const int mainChannels = c.main.size();
        // A disabled side chain counts as zero channels, so the loop below writes no side-chain
        // samples.
        const int sidechainChannels = c.sidechain.isDisabled() ? 0 : c.sidechain.size();
        double inPower = 0.0, outPower = 0.0;
        for (int block = 0; block < 100; ++block)
        {
            auto buffer = h.makeBuffer();
            h.fillSine (buffer, block * h.blockSize);
            // The harness sine is rescaled by the main level divided by 0.065.
            buffer.applyGain (amplitudes[c.mainLevel] / 0.065);
            // Side-chain channels come after the main channels in the buffer. Channel 0 gets the
            // first level and any further channel gets the second, at a different frequency from
            // the main sine.
            for (int ch = 0; ch < sidechainChannels; ++ch)
                for (int i = 0; i < h.blockSize; ++i)
                    buffer.setSample (mainChannels + ch,
                                      i,
                                      amplitudes[ch == 0 ? c.sidechainFirst : c.sidechainSecond] *
                                          std::sin (0.05 * (block * h.blockSize + i)));
            // The input is kept before processing so that input and output power can be compared.
            const auto input = buffer;
            h.process (buffer);
            // Only blocks 80 to 99 are counted, so the attack has settled before anything is
            // measured.
            if (block >= 80)
                for (int ch = 0; ch < mainChannels; ++ch)
                {
                    inPower += std::pow (input.getRMSLevel (ch, 0, h.blockSize), 2.0);
                    outPower += std::pow (buffer.getRMSLevel (ch, 0, h.blockSize), 2.0);
                }
        }
        // Summed power over all main channels, as dB. Compression must take off more than 6 dB,
        // and no compression must stay within 0.5 dB of unity.
        const double gainDb = 10.0 * std::log10 (outPower / inPower);
        if (c.compressed)
            EXPECT_LT (gainDb, -6.0) << c.name;
        else
            EXPECT_NEAR (gainDb, 0.0, 0.5) << c.name;
    }
}

// A gain set after prepare must ramp linearly from unity over the first block and be flat from the
// second block on.
TEST (BlockRoutine, InputAndOutputGainsRampOverExactlyOneBlock)
{
    for (const char* id : {"Input", "Output"})
    {
        ProcessorHarness h;
        h.prepare();
        h.set (id, 6.0f);

        // +6 dB is a factor of about 1.995.
        const double target = std::pow (10.0, 6.0 / 20.0);
        for (int block = 0; block < 2; ++block)
        {
            juce::AudioBuffer<double> buffer (2, h.blockSize);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.001, h.blockSize);
            h.process (buffer);

            for (int i : {0, 1, h.blockSize / 2, h.blockSize - 1})
            {
                // In block 0 the expected gain is 1 + (target - 1) · i / blockSize, so halfway
                // through it is about 1.4976. In block 1 it is the target throughout.
                const double expected = block == 0 ? 1.0 + (target - 1.0) * i / h.blockSize : target;
                EXPECT_NEAR (buffer.getSample (0, i) / 0.001, expected, 1.0e-9)
                    << id << " block " << block << " i " << i;
            }
        }
    }
}

// An empty block must still use up the gain ramp, so sample 0 of the next block already carries
// the full -6 dB: 0.001 × 0.501, about 0.000501.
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

    // The oversampling latency must be positive and must be reported both to the host and through
    // latencySamples.
    const int fromJuce = h.processor.signalPath.getOversamplingLatency();
    EXPECT_GT (fromJuce, 0);
    EXPECT_EQ (h.processor.getLatencySamples(), fromJuce);
    EXPECT_EQ (h.processor.latencySamples.load(), fromJuce);

    // The measured lag of the processed audio must equal the oversampling latency, with under 1%
    // relative error.
    const auto delay = h.measureDelay();
    EXPECT_EQ (delay.lag, fromJuce);
    EXPECT_LT (delay.relativeError, 0.01);
    EXPECT_NEAR (delay.gain, std::pow (10.0, 0.2 / 20.0), 1.0e-3); // +0.2 dB make-up

    // Switching it off again (through automation) removes the latency at the next block.
    h.set ("OverSampling", 0.0f);
    // One block after switching oversampling off, the reported latency must drop to zero.
    auto buffer = h.makeBuffer();
    h.process (buffer);
    EXPECT_EQ (h.processor.getLatencySamples(), 0);
}

TEST (BlockRoutine, NoAllocationOnTheAudioThreadAfterPreparation)
{
    // The test is skipped where the counter cannot hook allocations.
    if (!ScopedAllocationCount::isSupported())
        GTEST_SKIP() << "allocation counting needs glibc without sanitizers";

    {
        // The counter sees both operator new and JUCE's own heap blocks.
        ScopedAllocationCount probe;
        // Both a heap string and a HeapBlock must be counted, which shows that the probe sees both
        // kinds of allocation.
        juce::StringArray strings{"a string long enough to live on the heap"};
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
        // One block runs before the counter starts, so any setup done on the first block is not
        // counted.
        h.process (buffer); // first block of the largest size

        // Changes requested between blocks are applied by the audio thread without allocating.
        for (const auto& [id, value] : c.settings)
            h.set (id, value);
        // The editor is marked as showing so that the meter updates also run inside the counted
        // blocks.
        h.processor.editorShowing = 1;

        // Each counted block runs double processing, float processing and host bypass, then
        // changes Bypass and Threshold. Not one allocation may happen during these blocks.
        ScopedAllocationCount allocations;
        for (int block = 0; block < 4; ++block)
        {
            h.fillSine (buffer, block * h.blockSize);
            h.processor.processBlock (buffer, midi);
            floats.makeCopyOf (buffer, true);
            h.processor.processBlock (floats, midi);
            h.processor.processBlockBypassed (floats, midi);
            // Bypass toggles on every block, so both directions of the switch are counted.
            h.set ("Bypass", block % 2 == 0 ? 1.0f : 0.0f);
            h.set ("Threshold", -10.0f - (float) block);
        }
        EXPECT_EQ (allocations.count(), 0u) << c.name;
    }
}

TEST (BlockRoutine, BypassesDelayByExactlyTheReportedLatency)
{
    struct Case
    {
        const char* name;
        float lookaheadMs;
        bool oversampling;
        float flavour;
        bool hostBypass;
        int expectedLatency; // -1: computed from JUCE and the flavour
    };
    const Case cases[] = {
        {"host bypass, 5 ms lookahead", 5.0f, false, 0.0f, true, 240},
        {"Bypass parameter, 5 ms lookahead", 5.0f, false, 0.0f, false, 240},
        {"host bypass, 20 ms, oversampling, flavour", 20.0f, true, 4.0f, true, -1},
        {"Bypass parameter, 7 ms, oversampling, flavour", 7.0f, true, 2.0f, false, -1},
        {"host bypass, nothing", 0.0f, false, 0.0f, true, 0},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.set ("LookAhead Time", c.lookaheadMs);
        h.set ("OverSampling", c.oversampling ? 1.0f : 0.0f);
        h.set ("Analog Flavor", c.flavour);
        // None of these gains, nor the noise, may reach bypassed audio. The checks below require
        // unity gain and near-zero error.
        h.set ("Input", 12.0f); // none of these gains may reach the bypassed audio
        h.set ("Output", -12.0f);
        h.set ("Noise", 100.0f);
        h.prepare();
        if (!c.hostBypass)
            h.set ("Bypass", 1.0f);

        auto& p = h.processor;
        // Without a fixed value, the expected latency is the lookahead at 48 samples per ms plus
        // the flavour and oversampling latencies; 5 ms gives 240 samples.
        const int expected = c.expectedLatency >= 0 ? c.expectedLatency
                                                    : (int) (c.lookaheadMs * 48) + p.signalPath.getFlavourLatency() +
                                                          p.signalPath.getOversamplingLatency();
        // The reported latency is checked first, then the measured lag of the bypassed audio must
        // match it exactly.
        EXPECT_EQ (p.getLatencySamples(), expected) << c.name;

        const auto delay = h.measureDelay (c.hostBypass);
        EXPECT_EQ (delay.lag, expected) << c.name;
        EXPECT_NEAR (delay.gain, 1.0, 1.0e-9) << c.name;
        EXPECT_LT (delay.relativeError, 1.0e-9) << c.name;
    }
}

TEST (BlockRoutine, ActivePathIsDelayedByTheReportedLatency)
{
    // Every combination of lookahead and oversampling must delay the active path by exactly the
    // latency it reports.
    for (float lookahead : {0.0f, 5.0f, 13.0f})
        for (bool oversampling : {false, true})
        {
            ProcessorHarness h;
            h.set ("LookAhead Time", lookahead);
            h.set ("OverSampling", oversampling ? 1.0f : 0.0f);
            h.set ("Threshold", 2.0f);
            h.prepare();
            const auto delay = h.measureDelay();
            EXPECT_EQ (delay.lag, h.processor.getLatencySamples()) << lookahead << " ms, OS " << oversampling;
            EXPECT_LT (delay.relativeError, 0.01) << lookahead << " ms, OS " << oversampling;
        }
}

TEST (BlockRoutine, SwitchingBypassReplaysNoStaleAudio)
{
    // Loud audio goes through one path, then silence through the other for long enough to
    // flush any delay line, then the first path again: it must start silent, not replay the
    // loud passage it saw last time it ran.
    enum class Path
    {
        active,
        bypassParameter,
        hostBypass
    };
    // Each pair is the path that carries the loud audio first, then the path that carries the
    // silence.
    const std::pair<Path, Path> cases[] = {{Path::bypassParameter, Path::active},
                                           {Path::hostBypass, Path::active},
                                           {Path::active, Path::hostBypass},
                                           {Path::active, Path::bypassParameter}};

    for (const auto& [first, second] : cases)
    {
        ProcessorHarness h;
        h.set ("LookAhead Time", 10.0f);
        h.set ("Threshold", 2.0f);
        h.prepare();
        juce::MidiBuffer midi;
        // Sets the Bypass parameter for the chosen path, runs one block of sine or silence, and
        // returns the peak of channel 0.
        auto run = [&] (Path path, bool loud)
        {
            h.set ("Bypass", path == Path::bypassParameter ? 1.0f : 0.0f);
            auto buffer = h.makeBuffer();
            if (loud)
                h.fillSine (buffer, 0);
            if (path == Path::hostBypass)
                h.processor.processBlockBypassed (buffer, midi);
            else
                h.process (buffer);
            return buffer.getMagnitude (0, 0, h.blockSize);
        };

        // Four loud blocks through the first path, then eight silent ones through the other.
        for (int block = 0; block < 4; ++block)
            run (first, true);
        for (int block = 0; block < 8; ++block)
            run (second, false);
        // When the first path runs again on silence, its output must be exactly zero.
        EXPECT_EQ (run (first, false), 0.0) << (int) first << " after " << (int) second;
    }
}

TEST (BlockRoutine, MasterMixCrossfadesWetAndDry)
{
    // A heavily compressed wet path against the dry input: out = m * wet + (1 - m) * dry.
    auto run = [] (float mix, bool rampFrom100)
    {
        ProcessorHarness h;
        h.set ("Threshold", -40.0f);
        h.set ("Ratio", 20.0f);
        // For the ramp run, the mix starts at 100 and changes only before block 39, the last
        // block.
        h.set ("Master Mix", rampFrom100 ? 100.0f : mix);
        h.prepare();
        std::vector<double> out;
        for (int block = 0; block < 40; ++block)
        {
            if (rampFrom100 && block == 39)
                h.set ("Master Mix", mix);
            auto buffer = h.makeBuffer();
            h.fillSine (buffer, block * h.blockSize);
            h.process (buffer);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + h.blockSize);
        }
        return out;
    };

    const auto wet = run (100.0f, false);
    const auto dry = run (0.0f, false);
    const auto half = run (50.0f, false);
    const size_t last = wet.size() - 1;
    // Over the last 256 samples, a mix of 50 must give the average of the wet and dry runs.
    for (size_t i = last - 255; i <= last; ++i)
        EXPECT_NEAR (half[i], 0.5 * wet[i] + 0.5 * dry[i], 1.0e-9);

    // The input alone at Master Mix 0.
    ProcessorHarness reference;
    auto input = reference.makeBuffer();
    reference.fillSine (input, 39 * reference.blockSize);
    // At a mix of 0 with default settings, the output must equal the harness input at the same
    // position, with no delay.
    EXPECT_NEAR (dry[last], input.getSample (0, 255), 1.0e-12);

    // A change ramps over one block from the old mix to the new one.
    const auto ramped = run (0.0f, true);
    for (int i : {0, 64, 128, 255})
    {
        const size_t k = wet.size() - 256 + (size_t) i;
        // The mix falls from 1 at i = 0 toward 0 across the block; at i = 128 it is 0.5.
        const double m = 1.0 - (double) i / 256.0;
        EXPECT_NEAR (ramped[k], m * wet[k] + (1.0 - m) * dry[k], 1.0e-6) << i;
    }
}

TEST (BlockRoutine, MetersFallWhileTheHostBypassesWithAnEditorOpen)
{
    for (bool editorOpen : {true, false})
    {
        ProcessorHarness h;
        h.prepare();
        auto& p = h.processor;
        p.editorShowing = 1;
        juce::MidiBuffer midi;

        auto buffer = h.makeBuffer();
        for (int block = 0; block < 20; ++block)
        {
            h.fillSine (buffer, block * h.blockSize);
            buffer.applyGain (10.0);
            h.process (buffer);
        }
        // The level is recorded after loud processing. gainLeft on meterBallistics[7] is set to
        // 0.5 so the test can see whether bypassed blocks overwrite it.
        const double before = p.meterBallistics[1]->getMaxLevel();
        p.meterBallistics[7]->gainLeft = 0.5;
        ASSERT_GT (before, 0.1);

        p.editorShowing = editorOpen ? 1 : 0;
        for (int block = 0; block < 200; ++block)
        {
            h.fillSine (buffer, block * h.blockSize);
            p.processBlockBypassed (buffer, midi);
        }
        const double after = p.meterBallistics[1]->getMaxLevel();
        // With the editor open, bypassed blocks must let the level fall below half and reset both
        // gains to 1. With it closed, the meters must not move.
        if (editorOpen)
        {
            EXPECT_LT (after, before * 0.5);
            EXPECT_EQ (p.meterBallistics[7]->gainLeft.load(), 1.0);
            EXPECT_EQ (p.meterBallistics[7]->gainRight.load(), 1.0);
        }
        else
        {
            EXPECT_NEAR (after, before, 1.0e-6);
            EXPECT_EQ (p.meterBallistics[7]->gainLeft.load(), 0.5);
        }
    }
}

TEST (BlockRoutine, AaxFeedsTheHostMeterOthersDoNot)
{
    // The wrapper type is global state, so it is saved here and restored after the loop.
    const auto saved = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    for (auto type : {juce::AudioProcessor::wrapperType_AAX, juce::AudioProcessor::wrapperType_VST3})
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        ProcessorHarness h;
        h.set ("Threshold", -40.0f);
        h.prepare();
        for (int block = 0; block < 20; ++block)
        {
            auto buffer = h.makeBuffer();
            h.fillSine (buffer, block * h.blockSize);
            h.process (buffer);
        }
        // Under AAX the host parameter must follow the signal path's gain reduction. Under VST3 it
        // must stay at 0.
        const float meter = h.processor.hostGainReductionParameter->get();
        if (type == juce::AudioProcessor::wrapperType_AAX)
        {
            EXPECT_GT (meter, 0.3f);
            EXPECT_NEAR (meter, h.processor.signalPath.getGainReduction(), 1.0e-6);
        }
        else
        {
            EXPECT_EQ (meter, 0.0f);
        }
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved;
}

// Every parameter set to random values during playback (fixed seed): the output stays finite and bounded
// on every bus layout, in both sample types, with host bypass now and then.
TEST (BlockRoutine, RandomAutomationKeepsTheOutputFiniteAndBounded)
{
    struct Case
    {
        const char* name;
        Set main, sidechain;
        juce::int64 seed;
    };
    const Case cases[] = {
        {"stereo", Set::stereo(), Set::disabled(), 1},
        {"stereo with side chain", Set::stereo(), Set::stereo(), 2},
        {"mono with stereo side chain", Set::mono(), Set::stereo(), 3},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h (c.main, c.sidechain);
        h.prepare();
        h.processor.editorShowing = 1;
        // A fixed seed makes the random automation and input the same on every run.
        juce::Random random (c.seed);
        juce::MidiBuffer midi;
        double peak = 0.0;
        bool finite = true;

        for (int block = 0; block < 600; ++block)
        {
            // Every parameter gets a new random normalised value before each block.
            for (const auto& id : ParamIds::all())
                h.processor.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());

            auto buffer = h.makeBuffer();
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < h.blockSize; ++i)
                    buffer.setSample (ch, i, 0.5 * (random.nextDouble() - 0.5));

            // Every 50th block uses host bypass. Otherwise, even blocks are processed as doubles
            // and odd blocks as floats copied back.
            if (block % 50 == 49)
                h.processor.processBlockBypassed (buffer, midi);
            else if (block % 2 == 0)
                h.process (buffer);
            else
            {
                juce::AudioBuffer<float> floats;
                floats.makeCopyOf (buffer);
                h.processor.processBlock (floats, midi);
                buffer.makeCopyOf (floats);
            }

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < h.blockSize; ++i)
                {
                    const double x = buffer.getSample (ch, i);
                    finite = finite && std::isfinite (x);
                    // The peak is taken only over finite samples, so a non-finite value fails the
                    // finite check without also hiding the peak.
                    peak = std::isfinite (x) ? juce::jmax (peak, std::abs (x)) : peak;
                }
        }
        EXPECT_TRUE (finite) << c.name;
        // +30 dB in, +30 dB out and the make-up of the most extreme settings stay far below this.
        EXPECT_LT (peak, 1.0e4) << c.name;
    }
}
} // namespace BlockRoutineTests
