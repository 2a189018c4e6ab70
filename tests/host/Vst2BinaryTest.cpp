// The built VST2 loaded by hand and driven with the VST 2.4 numbers themselves, not through the
// names of the header it was built with: a header that gets a value wrong builds a plug-in that
// JUCE's own host (built on the same header) still understands, but no other host does.
#include "host/Vst2Abi.h"
#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Vst2BinaryTests
{
namespace
{
using namespace Vst2Abi;

constexpr float rate = 48000.0f;
constexpr int blockSize = 480;

// What the plug-in told the host.
std::atomic<int> ioChangedCalls{0};
std::atomic<bool> ioChangedOnAudioThread{false};
std::atomic<std::thread::id> audioThread{};

intptr_t hostCallback (Effect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetSampleRate:
            return (intptr_t) rate;
        case audioMasterGetBlockSize:
            return blockSize;
        case audioMasterIOChanged:
            if (std::this_thread::get_id() == audioThread.load())
                ioChangedOnAudioThread = true;
            ++ioChangedCalls;
            return 1;
        default:
            return 0;
    }
}

class Vst2Binary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (library.open (LUMENITE_VST2_LIBRARY)) << LUMENITE_VST2_LIBRARY;
        auto entry = (EntryPoint) library.getFunction ("VSTPluginMain");
        ASSERT_NE (entry, nullptr);
        effect = entry (&hostCallback);
        ASSERT_NE (effect, nullptr);
        ASSERT_EQ (effect->magic, effectMagic);
        dispatch (effOpen);
        dispatch (effSetSampleRate, 0, 0, nullptr, rate);
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
    }

    void TearDown() override
    {
        if (effect != nullptr)
        {
            dispatch (effMainsChanged, 0, 0);
            dispatch (effClose);
        }
        library.close();
    }

    intptr_t dispatch (int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    // The parameter with this name, by the index the plug-in lists it at.
    int32_t parameterIndex (const char* name)
    {
        for (int32_t i = 0; i < effect->numParams; ++i)
        {
            char text[256]{};
            dispatch (effGetParamName, i, 0, text);
            if (std::strcmp (text, name) == 0)
                return i;
        }
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }

    // Runs a loud stereo square wave through one block and returns the output's peak.
    float processLoudBlock()
    {
        std::vector<std::vector<float>> in ((size_t) effect->numInputs, std::vector<float> (blockSize));
        std::vector<std::vector<float>> out ((size_t) effect->numOutputs, std::vector<float> (blockSize));
        for (int i = 0; i < blockSize; ++i)
            in[0][(size_t) i] = in[1][(size_t) i] = (i / 24) % 2 == 0 ? 0.5f : -0.5f;
        std::vector<float*> inputs, outputs;
        for (auto& channel : in)
            inputs.push_back (channel.data());
        for (auto& channel : out)
            outputs.push_back (channel.data());
        effect->processReplacing (effect, inputs.data(), outputs.data(), blockSize);
        float peak = 0.0f;
        for (auto& channel : out)
            for (float x : channel)
                peak = std::max (peak, std::abs (x));
        return peak;
    }

    juce::DynamicLibrary library;
    Effect* effect = nullptr;
};
} // namespace

// A stereo main input and a stereo side chain (four input pins), a stereo output: each pin active,
// described by a stereo speaker arrangement, and the first of each pair marked as such.
TEST_F (Vst2Binary, PinsDescribeStereoBuses)
{
    ASSERT_EQ (effect->numInputs, 4);
    ASSERT_EQ (effect->numOutputs, 2);
    for (const bool input : {true, false})
        for (int32_t pin = 0; pin < (input ? 4 : 2); ++pin)
        {
            SCOPED_TRACE ((input ? "input pin " : "output pin ") + std::to_string (pin));
            PinProperties properties{};
            ASSERT_EQ (dispatch (input ? effGetInputProperties : effGetOutputProperties, pin, 0, &properties), 1);
            const int32_t expected = pinIsActive | pinUseSpeaker | (pin % 2 == 0 ? pinIsStereo : 0);
            EXPECT_EQ (properties.flags, expected);
            EXPECT_EQ (properties.arrangementType, speakerArrangementStereo);
        }
}

// The host's bypass switch: the plug-in says it can do it, and while it is on the audio passes
// unchanged (no latency at the defaults) instead of being compressed.
TEST_F (Vst2Binary, HostBypassPassesTheAudio)
{
    EXPECT_EQ (dispatch (effCanDo, 0, 0, (void*) "bypass"), 1);
    effect->setParameter (effect, parameterIndex ("Threshold"), 0.0f); // -60 dB

    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
        peak = processLoudBlock();
    EXPECT_LT (peak, 0.4f) << "not compressed";

    EXPECT_EQ (dispatch (effSetBypass, 0, 1), 1);
    for (int block = 0; block < 2; ++block)
        peak = processLoudBlock();
    EXPECT_NEAR (peak, 0.5f, 1.0e-6f);

    dispatch (effSetBypass, 0, 0);
    for (int block = 0; block < 20; ++block)
        peak = processLoudBlock();
    EXPECT_LT (peak, 0.4f) << "still bypassed";
}

// A latency change made during playback (5 ms of lookahead automated while the audio thread runs)
// reaches the host as a latency-change call with the new delay, and never from the audio thread.
TEST_F (Vst2Binary, LatencyChangeReachesTheHostOffTheAudioThread)
{
    ioChangedCalls = 0;
    ioChangedOnAudioThread = false;
    ASSERT_EQ (effect->initialDelay, 0);
    effect->setParameter (effect, parameterIndex ("LookAhead Time"), 0.25f); // 5 ms

    std::thread audio (
        [this]
        {
            audioThread = std::this_thread::get_id();
            for (int block = 0; block < 4; ++block)
                processLoudBlock();
        });
    audio.join();

    // On Linux the plug-in's own message thread delivers the call; elsewhere the host's message
    // loop, which this one pumps, does.
    pumpUntil ([this] { return ioChangedCalls > 0; });

    EXPECT_GE (ioChangedCalls.load(), 1);
    EXPECT_FALSE (ioChangedOnAudioThread.load());
    EXPECT_EQ (effect->initialDelay, 240);
}
} // namespace Vst2BinaryTests
