#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

// A decoded sample held by counted references, so the audio thread can keep the one it plays
// alive while another is loaded.
class ReferenceCountedBuffer : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ReferenceCountedBuffer>;

    ReferenceCountedBuffer (const juce::String& nameToUse, int numChannels, int numFrames);
    ~ReferenceCountedBuffer() override = default;

    int position = 0; // playback position in frames, wraps to 0 at the end
    juce::String name;
    juce::AudioBuffer<float> buffer;

    JUCE_DECLARE_NON_COPYABLE (ReferenceCountedBuffer)
};

// Loops a recorded analog noise floor into the output. load runs in prepareToPlay (no block
// runs meanwhile); addTo runs on the audio thread and never allocates.
class Noise_Player
{
public:
    // Decodes the recording made for the rate (the 48 kHz one at other rates) and plays it from
    // its start. Buffers no longer playing are released, so memory stays bounded.
    void load (double sampleRate, int channels);

    // Adds the noise at the linear level into the first channels of the block (as many as the
    // main bus had at load time, at most the block's own count), carrying the position on.
    void addTo (juce::AudioBuffer<float>& block, const double& level);

    // The sample addTo plays, or null before the first successful load.
    const ReferenceCountedBuffer* getCurrentBuffer() const noexcept { return currentBuffer.get(); }
    int getNumLoadedBuffers() const noexcept { return loadedBuffers.size(); }

private:
    juce::ReferenceCountedArray<ReferenceCountedBuffer> loadedBuffers;
    ReferenceCountedBuffer::Ptr currentBuffer;
    int channelsToFill = 1;
    const void* currentSource = nullptr; // embedded file the current buffer was decoded from
    juce::WavAudioFormat wavFormat;
};
