#include "dsp/Background_Convolution.h"
#include "dsp/Real_FFT.h"
#include "support/Patience.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <thread>
#include <vector>

namespace BackgroundConvolutionTests
{
namespace
{
// A decaying noise response as a 32-bit float WAV file in memory.
juce::MemoryBlock responseFile (int channels, int length, double rate, int seed)
{
    juce::AudioBuffer<float> response (channels, length);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            response.setSample (
                ch, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-4.0f * (float) i / (float) length));
    response.setSample (0, 0, 1.0f);

    juce::MemoryBlock file;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (file, false), rate, (unsigned int) channels, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (response, 0, length);
    }
    return file;
}

juce::AudioBuffer<float> programme (int channels, int length)
{
    juce::AudioBuffer<float> b (channels, length);
    juce::Random random (11);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            b.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    return b;
}

// Runs the programme through in calls of the given lengths (cycled), resetting before one call.
template <typename Process, typename Reset>
juce::AudioBuffer<float> runInCalls (
    juce::AudioBuffer<float> audio, const std::vector<int>& calls, int resetAt, Process&& process, Reset&& reset)
{
    int start = 0;
    bool wasReset = false;
    for (size_t k = 0; start < audio.getNumSamples(); ++k)
    {
        if (start >= resetAt && !wasReset)
        {
            reset();
            wasReset = true;
        }
        const int n = std::min (calls[k % calls.size()], audio.getNumSamples() - start);
        float* slice[2]{};
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            slice[ch] = audio.getWritePointer (ch) + start;
        process (slice, audio.getNumChannels(), n);
        start += n;
    }
    return audio;
}
} // namespace

// The convolution gives exactly what juce::dsp::Convolution gives with the same transform: block
// sizes above and below its partitioning switch at 128 samples, a size that is no power of two,
// calls shorter than a block, mono and stereo responses and processing, a response whose length
// fills its partitions exactly, one that must be converted to the processing rate, and a reset in
// the middle of a block.
TEST (BackgroundConvolution, MatchesJuceConvolution)
{
    Real_FFT::registerWithJuce();
    struct Case
    {
        const char* name;
        int maximumBlock;
        std::vector<int> calls;
        int channels, responseChannels, responseLength;
        double fileRate, rate;
    };
    const Case cases[]{
        {"block 512, stereo", 512, {512}, 2, 2, 5244, 48000.0, 48000.0},
        {"block 512, short calls", 512, {37, 200, 512, 275}, 2, 2, 5244, 48000.0, 48000.0},
        {"block 64 (long partitions)", 64, {64, 13, 51}, 2, 2, 5244, 48000.0, 48000.0},
        {"block 100", 100, {100, 7}, 2, 2, 3000, 48000.0, 48000.0},
        {"mono response, stereo audio", 256, {256}, 2, 1, 2000, 48000.0, 48000.0},
        {"mono audio", 256, {256, 99}, 1, 2, 2000, 48000.0, 48000.0},
        {"response filling its partitions", 512, {512}, 2, 2, 2048, 48000.0, 48000.0},
        {"one-sample response", 512, {300}, 2, 1, 1, 48000.0, 48000.0},
        {"response converted to 44.1 kHz", 512, {512, 128}, 2, 2, 5244, 48000.0, 44100.0},
    };

    for (const auto& c : cases)
    {
        const auto file = responseFile (c.responseChannels, c.responseLength, c.fileRate, 5);
        const auto input = programme (c.channels, 20000);
        const int resetAt = 9000;

        Background_Convolution ours;
        const Background_Convolution::Response response{file.getData(), file.getSize()};
        ours.requestResponse (response);
        ours.prepare (c.rate, c.maximumBlock);
        EXPECT_EQ (ours.getCurrentResponseLength(), juce::roundToInt (c.responseLength * c.rate / c.fileRate))
            << c.name;

        juce::dsp::Convolution theirs;
        theirs.loadImpulseResponse (file.getData(),
                                    file.getSize(),
                                    juce::dsp::Convolution::Stereo::yes,
                                    juce::dsp::Convolution::Trim::no,
                                    0,
                                    juce::dsp::Convolution::Normalise::no);
        theirs.prepare ({c.rate, (juce::uint32) c.maximumBlock, (juce::uint32) c.channels});

        const auto mine = runInCalls (
            input,
            c.calls,
            resetAt,
            [&] (float* const* d, int ch, int n) { ours.process (d, ch, n); },
            [&] { ours.reset(); });
        const auto reference = runInCalls (
            input,
            c.calls,
            resetAt,
            [&] (float* const* d, int ch, int n)
            {
                juce::dsp::AudioBlock<float> block (d, (size_t) ch, (size_t) n);
                theirs.process (juce::dsp::ProcessContextReplacing<float> (block));
            },
            [&] { theirs.reset(); });

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (mine.getSample (ch, i), reference.getSample (ch, i))
                    << c.name << ", channel " << ch << ", sample " << i;
    }
}

// A new response requested while audio runs is built by the loader and installed at the start of
// a block; from there the output fades from the old engine's to the new one's (which starts with
// no history) over 50 ms, and then the new one plays alone.
TEST (BackgroundConvolution, CrossFadesToANewResponse)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    const auto fileA = responseFile (2, 3000, rate, 1);
    const auto fileB = responseFile (2, 4000, rate, 2);
    const Background_Convolution::Response a{fileA.getData(), fileA.getSize()}, b{fileB.getData(), fileB.getSize()};

    Background_Convolution convolution;
    convolution.requestResponse (a);
    convolution.prepare (rate, block);

    // References: the old engine all along, and the new one from the switch on.
    Background_Convolution onlyA, onlyB;
    onlyA.requestResponse (a);
    onlyA.prepare (rate, block);
    onlyB.requestResponse (b);
    onlyB.prepare (rate, block);

    // Blocks at about the pace of real time until the loader has installed the new engine (however
    // long it takes on this machine today), then enough of them for the fade and a stretch after.
    constexpr int pace = 20, blocksAfterSwitch = 20;
    constexpr int maxBlocks = 3 + testPatienceMs / pace + blocksAfterSwitch;
    const auto input = programme (2, maxBlocks * block);
    auto output = input, expectedA = input, expectedB = input;
    int switchBlock = -1, blocks = 0;
    const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) testPatienceMs;
    for (int k = 0; k < maxBlocks; ++k)
    {
        const bool switched = switchBlock >= 0;
        if (switched ? k == switchBlock + blocksAfterSwitch : k > 2 && juce::Time::getMillisecondCounter() > giveUp)
            break;
        if (k == 2)
            convolution.requestResponse (b);
        if (k >= 2 && switchBlock < 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (pace));
        blocks = k + 1;

        float* out[2]{output.getWritePointer (0) + k * block, output.getWritePointer (1) + k * block};
        convolution.process (out, 2, block);
        float* refA[2]{expectedA.getWritePointer (0) + k * block, expectedA.getWritePointer (1) + k * block};
        onlyA.process (refA, 2, block);
        if (switchBlock < 0 && convolution.getCurrentResponseLength() == 4000)
            switchBlock = k;
        if (switchBlock >= 0)
        {
            float* refB[2]{expectedB.getWritePointer (0) + k * block, expectedB.getWritePointer (1) + k * block};
            onlyB.process (refB, 2, block);
        }
    }
    ASSERT_GE (switchBlock, 2);
    ASSERT_EQ (blocks, switchBlock + blocksAfterSwitch) << "the fade and a stretch after it";

    juce::LinearSmoothedValue<float> fade;
    fade.reset (rate, 0.05);
    fade.setCurrentAndTargetValue (1.0f);
    fade.setTargetValue (0.0f);
    const int fadeStart = switchBlock * block, fadeLength = (int) (0.05 * rate);
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < fadeStart; ++i)
            ASSERT_EQ (output.getSample (ch, i), expectedA.getSample (ch, i)) << "before the switch, sample " << i;
        juce::LinearSmoothedValue<float> g = fade;
        for (int i = fadeStart; i < fadeStart + fadeLength; ++i)
        {
            const float w = g.getNextValue();
            const float expected = expectedB.getSample (ch, i) * (w * -1.0f + 1.0f) + expectedA.getSample (ch, i) * w;
            ASSERT_NEAR (output.getSample (ch, i), expected, 1e-6f) << "during the fade, sample " << i;
        }
        for (int i = fadeStart + fadeLength; i < blocks * block; ++i)
            ASSERT_EQ (output.getSample (ch, i), expectedB.getSample (ch, i)) << "after the fade, sample " << i;
    }
}
} // namespace BackgroundConvolutionTests
