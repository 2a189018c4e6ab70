/*
 * Delays audio by a whole number of samples through a ring buffer. reserve sizes the ring once,
 * and configure turns seconds and extra samples into a requested delay. apply clamps that request
 * to the reservation and clears the ring; both reserve and configure call it, so they may arrive
 * in either order. process writes each chunk into the ring and reads it back delaySamples behind
 * the write position, while push only writes, keeping writePosition moving.
 */
#include "Latency_Delay.h"

#include <cmath>
#include <limits>

namespace
{
// Truncates toward zero; negative, non-finite or oversized values give 0 or INT_MAX.
int toWholeSamples (double value) noexcept
{
    // Written as a negated test so that NaN also yields 0.
    if (!(value > 0.0))
        return 0;
    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return (int) value;
}
} // namespace

void Latency_Delay::reserve (int maxDelaySamples, int maxBlockSize, int maxChannels)
{
    // A delay of 100 with blocks of 512 gives 612 frames. A block size below 1 still adds one
    // frame, so capacity - 1 always covers maxDelaySamples.
    const auto frames = (juce::int64) juce::jmax (0, maxDelaySamples) + juce::jmax (1, maxBlockSize);
    ring.setSize (juce::jmax (0, maxChannels),
                  (int) juce::jmin (frames, (juce::int64) std::numeric_limits<int>::max()),
                  false,
                  true,
                  false);
    apply();
}

void Latency_Delay::configure (double extra, double seconds, int sampleRate, int, int channels)
{
    if (!std::isfinite (seconds))
        seconds = 0.0;

    if (seconds > 0.0 || extra > 0.0)
    {
        bypassed = false;
        extraSamples = toWholeSamples (extra);
        delaySeconds = juce::jmax (0.0, seconds);
    }
    else
    {
        bypassed = true;
        extraSamples = 0;
        delaySeconds = 0.0;
    }

    // The sample rate is whole, so 1.5 ms at 48000 Hz gives 72 samples; with an extra of 2.7 the
    // request becomes 74.
    const auto timePart = toWholeSamples ((double) juce::jmax (0, sampleRate) * delaySeconds);
    requestedDelay =
        (int) juce::jmin ((juce::int64) extraSamples + timePart, (juce::int64) std::numeric_limits<int>::max());
    requestedChannels = juce::jmax (0, channels);
    apply();
}

void Latency_Delay::apply()
{
    const int capacity = ring.getNumSamples();
    ringLength = capacity;
    // Clamping to capacity - 1 leaves a chunk of at least one frame: a request of 700 against 612
    // frames gives 611 and one-sample chunks.
    delaySamples = capacity > 0 ? juce::jmin (requestedDelay, capacity - 1) : 0;
    activeChannels = juce::jmin (requestedChannels, ring.getNumChannels());
    clear();
}

void Latency_Delay::clear() noexcept
{
    ring.clear();
    writePosition = 0;
}

const double* Latency_Delay::getStorage() const noexcept
{
    return ring.getNumChannels() > 0 ? ring.getReadPointer (0) : nullptr;
}

void Latency_Delay::process (juce::AudioBuffer<double>& buffer)
{
    // Bypassed, unreserved, or a zero delay (which writes and reads back the same samples).
    if (bypassed || delaySamples == 0 || activeChannels == 0)
        return;

    const int channels = juce::jmin (buffer.getNumChannels(), activeChannels);
    const int total = buffer.getNumSamples();
    // A chunk never exceeds ringLength - delaySamples, so writing it cannot overwrite the
    // delaySamples frames before writePosition that the read of the same chunk still needs.
    const int chunk = ringLength - delaySamples;

    for (int start = 0; start < total; start += chunk)
    {
        const int length = juce::jmin (chunk, total - start);
        // Write before read: a delay shorter than the chunk reads samples just written.
        writeChunk (buffer, start, length, channels);
        readChunk (buffer, start, length, channels);
        writePosition = (writePosition + length) % ringLength;
    }
}

void Latency_Delay::push (const juce::AudioBuffer<double>& input)
{
    if (bypassed || delaySamples == 0 || activeChannels == 0)
        return;

    const int channels = juce::jmin (input.getNumChannels(), activeChannels);
    const int total = input.getNumSamples();
    const int chunk = ringLength - delaySamples;

    for (int start = 0; start < total; start += chunk)
    {
        const int length = juce::jmin (chunk, total - start);
        writeChunk (input, start, length, channels);
        writePosition = (writePosition + length) % ringLength;
    }
}

void Latency_Delay::writeChunk (const juce::AudioBuffer<double>& source, int start, int length, int channels) noexcept
{
    const int first = juce::jmin (length, ringLength - writePosition);
    const int second = length - first;

    // Every active channel is written, unlike readChunk, which fills only the channels the target
    // has.
    for (int ch = 0; ch < activeChannels; ++ch)
    {
        auto* dest = ring.getWritePointer (ch);

        // Ring channels without input this block are kept current as silence.
        if (ch >= channels)
        {
            juce::FloatVectorOperations::clear (dest + writePosition, first);
            juce::FloatVectorOperations::clear (dest, second);
            continue;
        }

        const auto* src = source.getReadPointer (ch, start);
        juce::FloatVectorOperations::copy (dest + writePosition, src, first);
        juce::FloatVectorOperations::copy (dest, src + first, second);
    }
}

void Latency_Delay::readChunk (juce::AudioBuffer<double>& target, int start, int length, int channels) const noexcept
{
    // writePosition has not advanced yet, so this is the chunk's start minus the delay. With
    // position 0, delay 100 and 612 frames it is 512: the first 100 samples come from the ring's
    // end, the rest from samples just written.
    int readPosition = writePosition - delaySamples;
    if (readPosition < 0)
        readPosition += ringLength;

    const int first = juce::jmin (length, ringLength - readPosition);
    const int second = length - first;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* src = ring.getReadPointer (ch);
        auto* dest = target.getWritePointer (ch, start);
        juce::FloatVectorOperations::copy (dest, src + readPosition, first);
        juce::FloatVectorOperations::copy (dest + first, src, second);
    }
}
