// How the processor tells the host about a latency that changes during playback.
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace LatencyReportTests
{
namespace
{
// Records the host's latency notifications and whether any came from another thread than the
// message thread.
struct LatencyListener : juce::AudioProcessorListener
{
    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        if (!details.latencyChanged)
            return;
        if (!juce::MessageManager::existsAndIsCurrentThread())
            offMessageThread = true;
        latency = processor->getLatencySamples();
        ++calls;
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    std::atomic<int> calls{0}, latency{-1};
    std::atomic<bool> offMessageThread{false};
};
} // namespace

// The lookahead is automated and the change takes effect in a block processed on an audio thread:
// the host hears of the new latency from the message thread afterwards, not from inside that block
// (telling the host takes its listener lock and posts messages).
TEST (LatencyReport, ChangesMadeOnTheAudioThreadReachTheHostFromTheMessageThread)
{
    ProcessorHarness h;
    h.prepare();
    ASSERT_EQ (h.processor.getLatencySamples(), 0);

    LatencyListener listener;
    h.processor.addListener (&listener);
    h.set ("LookAhead Time", 5.0f);

    std::thread audio (
        [&h]
        {
            auto buffer = h.makeBuffer();
            h.process (buffer);
        });
    audio.join();
    EXPECT_EQ (listener.calls.load(), 0) << "the host was told from the audio thread";

    pumpUntil ([&listener] { return listener.calls > 0; });

    EXPECT_EQ (listener.calls.load(), 1);
    EXPECT_EQ (listener.latency.load(), 240);
    EXPECT_FALSE (listener.offMessageThread.load());
    EXPECT_EQ (h.processor.getLatencySamples(), 240);
    h.processor.removeListener (&listener);
}
} // namespace LatencyReportTests
