#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the host about a new latency. A latency change takes effect on the audio thread, but
// AudioProcessor::setLatencySamples calls the host's listeners under a lock, and the format
// wrappers post messages from there, which the audio thread must not do. So report() only stores
// the value, and a message-thread timer hands it to the host. A report made on the message thread
// (or where there is no message thread) reaches the host at once, and handOver() passes the value
// on at once from any thread that is not the audio thread, such as prepareToPlay's.
class LatencyReporter : private juce::Timer
{
public:
    explicit LatencyReporter (juce::AudioProcessor& processorToReportFor)
        : processor (processorToReportFor)
    {
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;
        if (juce::MessageManager::existsAndIsCurrentThread())
            messageThread.store (juce::Thread::getCurrentThreadId());
        deferring = true;
        startTimer (intervalMs);
    }

    ~LatencyReporter() override { stopTimer(); }

    // Lock-free and allocation-free: safe on the audio thread.
    void report (int samples) noexcept
    {
        pending.store (samples, std::memory_order_release);
        if (!deferring || messageThread.load (std::memory_order_acquire) == juce::Thread::getCurrentThreadId())
            handOver();
    }

    void handOver()
    {
        const int samples = pending.load (std::memory_order_acquire);
        if (samples >= 0 && samples != processor.getLatencySamples())
            processor.setLatencySamples (samples);
    }

private:
    static constexpr int intervalMs = 10;

    void timerCallback() override
    {
        // The message thread can change (a Linux plug-in's is the host's while its editor is open).
        messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
        handOver();
    }

    juce::AudioProcessor& processor;
    bool deferring = false; // false without a message thread: nothing would ever run the timer
    std::atomic<int> pending{-1};
    std::atomic<juce::Thread::ThreadID> messageThread{nullptr};
};
