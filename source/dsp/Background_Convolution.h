#pragma once

#include "Partitioned_Convolver.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// A zero-latency convolution whose impulse response (an audio file held in memory) can change
// while audio runs, as juce::dsp::Convolution does it: a change only posts a request; a background
// thread decodes the file, converts it to the processing rate and builds the new engine; the
// audio thread installs it at the start of a block and cross-fades from the old engine to the new
// one over 50 ms. Until a first response is loaded a one-sample unit impulse plays.
//
// Threads: prepare and the destructor while no block runs (they allocate and wait for the
// loader); requestResponse, process, reset and getCurrentResponseLength on the audio thread,
// where nothing allocates, locks or frees memory (retired engines go back to the loader).
class Background_Convolution
{
public:
    // An audio file (WAV) in memory. Must outlive every request for it.
    struct Response
    {
        const void* data = nullptr;
        size_t size = 0;
    };

    Background_Convolution();
    ~Background_Convolution();

    // Builds the engine for the rate and block size right away (from the response requested last,
    // if a request is still waiting, else from the current one) and ends any cross-fade.
    void prepare (double sampleRate, int maximumBlockSize);

    // Stops the loader until the next prepare (it finishes a load under way first): call before
    // changing a Response that a request may point at.
    void stopLoading();

    // Asks the loader for this response; a later request replaces one not yet taken.
    void requestResponse (const Response& response) noexcept;

    // Convolves numChannels (1 or 2) channels in place.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // Clears the engine's history and ends a cross-fade (the new response plays on its own).
    void reset() noexcept;

    // Frames of the response now playing (1 for the unit impulse).
    int getCurrentResponseLength() const noexcept;

private:
    class Loader;

    std::unique_ptr<Partitioned_Convolver> build (const Response& response);
    void processBlock (float* const* channels, int numChannels, int numSamples) noexcept;
    void installWaitingEngine() noexcept;
    void retire (std::unique_ptr<Partitioned_Convolver>& engine) noexcept;

    // Set in prepare while the loader is stopped; read by the loader.
    double sampleRate = 44100.0;
    int maximumBlock = 128;
    // The decoded response at its own rate (loader side; prepare rebuilds from it).
    juce::AudioBuffer<float> decoded;
    double decodedRate = 44100.0;

    // Audio side.
    std::unique_ptr<Partitioned_Convolver> current, previous, parked;
    juce::LinearSmoothedValue<float> fade;
    juce::AudioBuffer<float> fadeGains, previousOutput;

    // Hand-over between the two sides.
    std::atomic<const Response*> requested{nullptr};
    std::atomic<Partitioned_Convolver*> waiting{nullptr};
    std::atomic<Partitioned_Convolver*> retired{nullptr};

    std::unique_ptr<Loader> loader;
};
