/*
 * Plays a looped noise recording embedded for each listed sample rate. load picks the recording
 * whose rate matches exactly, decodes it into a reference-counted buffer, makes that buffer
 * current and drops older buffers that only the list still holds. addTo copies a counted pointer
 * to the current buffer and adds it into the block at a gain, wrapping at its end. The playback
 * position lives in the buffer itself, so it follows the buffer and resets when the same recording
 * is loaded again.
 */
#include "Noise_Player.h"

#include "FlavorData.h"

#include <array>

namespace
{
struct Recording
{
    double rate;
    const char* resource;
};

constexpr std::array<Recording, 9> recordings{{
    {22050.0, "Noise_22_wav"},
    {32000.0, "Noise_32_wav"},
    {44100.0, "Noise_44_wav"},
    {48000.0, "Noise_48_wav"},
    {64000.0, "Noise_64_wav"},
    {88200.0, "Noise_88_wav"},
    {96000.0, "Noise_96_wav"},
    {176400.0, "Noise_176_wav"},
    {192000.0, "Noise_192_wav"},
}};

constexpr const char* fallbackRecording = "Noise_48_wav";

// Longer recordings are not meant to be looped here and are ignored.
constexpr double maximumSeconds = 15.0;
} // namespace

ReferenceCountedBuffer::ReferenceCountedBuffer (const juce::String& nameToUse, int numChannels, int numFrames)
    : name (nameToUse)
    , buffer (numChannels, numFrames)
{
}

void Noise_Player::load (double sampleRate, int channels)
{
    channelsToFill = juce::jmax (0, channels);

    const char* resource = fallbackRecording;
    // Rates must match exactly: 44100.0 picks its own recording, while 44099.9 falls back to the
    // 48 kHz one.
    for (const auto& r : recordings)
        if (r.rate == sampleRate)
            resource = r.resource;

    int size = 0;
    const auto* data = FlavorData::getNamedResource (resource, size);
    // A missing resource leaves the current buffer playing; channelsToFill already holds the new
    // count.
    if (data == nullptr || size <= 0)
        return;

    // The same recording is already decoded: play it again from its start.
    if (currentBuffer != nullptr && currentSource == data)
    {
        currentBuffer->position = 0;
        return;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (
        wavFormat.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
    // Length divided by rate must stay under 15 s: 720000 frames at 48 kHz, exactly 15 s, are
    // rejected.
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples <= 0 ||
        (double) reader->lengthInSamples / reader->sampleRate >= maximumSeconds)
        return;

    const auto frames = (int) reader->lengthInSamples;
    ReferenceCountedBuffer::Ptr fresh (new ReferenceCountedBuffer ({}, (int) reader->numChannels, frames));
    reader->read (&fresh->buffer, 0, frames, 0, true, true);

    currentBuffer = fresh;
    currentSource = data;
    loadedBuffers.add (fresh);

    // Release every earlier sample nobody plays any more (only the array still holds it).
    for (int i = loadedBuffers.size(); --i >= 0;)
    {
        auto* b = loadedBuffers.getObjectPointerUnchecked (i);
        if (b != currentBuffer.get() && b->getReferenceCount() == 1)
            loadedBuffers.remove (i);
    }
}

void Noise_Player::addTo (juce::AudioBuffer<float>& block, const double& level)
{
    juce::ScopedNoDenormals noDenormals;

    const ReferenceCountedBuffer::Ptr playing (currentBuffer);
    if (playing == nullptr)
        return;

    const auto& sample = playing->buffer;
    const int frames = sample.getNumSamples();
    const int sampleChannels = sample.getNumChannels();
    if (frames <= 0 || sampleChannels <= 0)
        return;

    const int numSamples = block.getNumSamples();
    const int channels = juce::jmin (channelsToFill, block.getNumChannels());
    const auto gain = (float) level;

    int position = playing->position;
    if (position < 0 || position >= frames)
        position = 0;

    for (int offset = 0; offset < numSamples;)
    {
        // Example: 1000 frames, position 990 and a 64-sample block give 10 samples, a wrap to 0,
        // then 54 more, leaving the position at 54.
        const int chunk = juce::jmin (numSamples - offset, frames - position);
        for (int ch = 0; ch < channels; ++ch)
            block.addFrom (ch, offset, sample, ch % sampleChannels, position, chunk, gain);

        offset += chunk;
        position += chunk;
        if (position >= frames)
            position = 0;
    }

    playing->position = position;
}
