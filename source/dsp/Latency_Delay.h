#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Delays every channel of a block by the same whole number of samples through a circular
// buffer (lookahead, and the latency-matching delay of the bypassed signal).
//
// Memory is taken once by reserve() (prepareToPlay); configure() runs on the audio thread
// and never allocates: it only sets the delay and clears the ring. A request that does not
// fit the reservation is clamped to it (at most getCapacity() - 1 samples of delay, at most
// the reserved channel count); getDelaySamples() always reports the delay actually applied.
// Until reserve() has been called the line passes audio through unchanged.
//
// Blocks of any length are handled: the ring is used in chunks of (capacity - delay)
// samples, so a block longer than the reserved block size costs more copies but stays exact.
// Channels beyond the configured count are left untouched.
class Latency_Delay
{
public:
    // Allocates the ring for delays of up to maxDelaySamples with blocks of up to maxBlockSize
    // samples and up to maxChannels channels. Not for the audio thread. The last configured
    // request is applied again within the new reservation, and the ring is cleared.
    void reserve (int maxDelaySamples, int maxBlockSize, int maxChannels);

    // Sets the delay to extraSamples (truncated) plus the whole samples of seconds at sampleRate
    // and clears the ring. No positive part gives a bypassed line that passes audio through.
    // blockSize is accepted for the callers' convenience: the ring always uses the whole
    // reservation. Safe on the audio thread.
    void configure (double extraSamples, double seconds, int sampleRate, int blockSize, int channels);

    // Replaces each channel's samples by the same channel's samples getDelaySamples() earlier
    // (zeros before the first written sample).
    void process (juce::AudioBuffer<double>& buffer);

    // Writes a block into the ring without reading, so a line that is only listened to now and
    // then (e.g. while bypassed) stays current and never replays old audio when read again.
    void push (const juce::AudioBuffer<double>& input);

    // Forgets the delayed audio: the next getDelaySamples() output samples are zeros.
    void clear() noexcept;

    int getDelaySamples() const noexcept { return delaySamples; }
    bool isBypassed() const noexcept { return bypassed; }
    int getCapacity() const noexcept { return ring.getNumSamples(); }
    int getNumChannels() const noexcept { return activeChannels; }

    // Start of the ring's memory (for checks that configuring does not reallocate).
    const double* getStorage() const noexcept;

private:
    void apply();
    void writeChunk (const juce::AudioBuffer<double>& source, int start, int length, int channels) noexcept;
    void readChunk (juce::AudioBuffer<double>& target, int start, int length, int channels) const noexcept;

    juce::AudioBuffer<double> ring;
    int ringLength = 0;
    int delaySamples = 0;
    double delaySeconds = 0.0;
    int writePosition = 0;
    bool bypassed = true;
    int extraSamples = 0;
    int activeChannels = 0;

    // The last request, kept so reserve() can apply it again.
    int requestedDelay = 0;
    int requestedChannels = 0;
};
