/*
 * Runs a convolution engine on the audio thread while a loader thread builds replacement engines
 * from in-memory WAV responses. Three atomic pointers carry the hand-over: requested holds the
 * response to build, waiting holds a built engine for the audio thread, and retired holds an old
 * engine for the loader to delete, so the audio thread never allocates or frees. processBlock
 * installs a waiting engine only when no previous engine exists, fades previous out and current
 * in, and then retires previous; parked keeps a retired engine while the retired slot is still
 * full. prepare stops the loader, builds the first engine on the calling thread and restarts the
 * loader.
 */
#include "Background_Convolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>

namespace
{
// Seconds of the cross-fade from the old engine to the new one.
constexpr double fadeSeconds = 0.05;
// How often the loader looks for work, in milliseconds.
constexpr int loaderPollMs = 10;

// A single sample of 1.0: convolving with it passes the input through unchanged.
juce::AudioBuffer<float> unitImpulse()
{
    juce::AudioBuffer<float> b (1, 1);
    b.setSample (0, 0, 1.0f);
    return b;
}

// The response at the processing rate, as juce::dsp::Convolution converts it: its resampler, and
// a gain of source rate / processing rate, so that the response keeps its gain with more or fewer
// taps.
juce::AudioBuffer<float> atRate (const juce::AudioBuffer<float>& response, double sourceRate, double rate)
{
    if (sourceRate == rate)
        return response;

    // A ratio above 1 means fewer taps: a 48000 Hz response at 44100 Hz gives a ratio of about
    // 1.088, so 4800 frames become about 4410 and are scaled by about 1.088.
    const double ratio = sourceRate / rate;
    // MemoryAudioSource takes a non-const buffer, so the response is copied first.
    juce::AudioBuffer<float> original = response;
    juce::MemoryAudioSource memorySource (original, false);
    juce::ResamplingAudioSource resampler (&memorySource, false, response.getNumChannels());
    // jmax keeps at least one frame for a very short response taken to a much lower rate.
    const int length = juce::roundToInt (juce::jmax (1.0, response.getNumSamples() / ratio));
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (length, sourceRate);

    juce::AudioBuffer<float> result (response.getNumChannels(), length);
    resampler.getNextAudioBlock ({&result, 0, length});
    result.applyGain ((float) ratio);
    return result;
}
} // namespace

//==============================================================================
class Background_Convolution::Loader : public juce::Thread
{
public:
    explicit Loader (Background_Convolution& o)
        : juce::Thread ("Convolution loader")
        , owner (o)
    {
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            delete owner.retired.exchange (nullptr, std::memory_order_acquire);
            // The exchange takes the request, so only the latest pointer survives, and a request
            // posted during a build is picked up on the next pass.
            if (const auto* response = owner.requested.exchange (nullptr, std::memory_order_acquire))
            {
                // build reads sampleRate, maximumBlock and decoded, which prepare changes only
                // while this thread is stopped.
                auto engine = owner.build (*response);
                // A newer engine replaces one the audio thread has not taken yet.
                delete owner.waiting.exchange (engine.release(), std::memory_order_acq_rel);
            }
            // Sleeps up to loaderPollMs or until the thread is signalled.
            wait (loaderPollMs);
        }
    }

private:
    Background_Convolution& owner;
};

//==============================================================================
Background_Convolution::Background_Convolution()
    : decoded (unitImpulse())
    , loader (std::make_unique<Loader> (*this))
{
    // With the fade at 1 and not smoothing, the first blocks run the current engine on its own.
    fade.setCurrentAndTargetValue (1.0f);
}

Background_Convolution::~Background_Convolution()
{
    // Waits with no timeout for run to return, so no other thread touches the atomics while the
    // remaining engines are deleted.
    loader->stopThread (-1);
    delete waiting.exchange (nullptr);
    delete retired.exchange (nullptr);
}

std::unique_ptr<Partitioned_Convolver> Background_Convolution::build (const Response& response)
{
    // Up to two channels of the whole file; a file that does not decode plays the unit impulse.
    decoded = unitImpulse();
    // The impulse is paired with the processing rate, so atRate leaves it as it is when the file
    // does not decode.
    decodedRate = sampleRate;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (response.data, response.size, false), true));
    // lengthInSamples is 64-bit; the bound against the int maximum keeps the casts to int below
    // exact.
    if (reader != nullptr && reader->lengthInSamples > 0 && reader->numChannels > 0 && reader->sampleRate > 0.0 &&
        reader->lengthInSamples <= std::numeric_limits<int>::max())
    {
        // A file with more than two channels reads only its first two.
        decoded.setSize (juce::jlimit (1, 2, (int) reader->numChannels), (int) reader->lengthInSamples);
        reader->read (decoded.getArrayOfWritePointers(), decoded.getNumChannels(), 0, decoded.getNumSamples());
        decodedRate = reader->sampleRate;
    }
    return std::make_unique<Partitioned_Convolver> (atRate (decoded, decodedRate, sampleRate), maximumBlock);
}

void Background_Convolution::stopLoading() { loader->stopThread (-1); }

void Background_Convolution::prepare (double newSampleRate, int maximumBlockSize)
{
    // The loader reads sampleRate and maximumBlock, so it must be stopped before they change.
    stopLoading();

    sampleRate = newSampleRate;
    maximumBlock = juce::jmax (1, maximumBlockSize);

    // With the loader stopped, any built engine not yet installed and any retired engine are freed
    // here.
    delete waiting.exchange (nullptr);
    delete retired.exchange (nullptr);
    previous.reset();
    parked.reset();

    // A pending request is built now; otherwise the last decoded response is resampled again for
    // the new rate, for example after a change from 44100 to 96000 Hz.
    if (const auto* response = requested.exchange (nullptr))
        current = build (*response);
    else
        current = std::make_unique<Partitioned_Convolver> (atRate (decoded, decodedRate, sampleRate), maximumBlock);

    fade.reset (sampleRate, fadeSeconds);
    fade.setCurrentAndTargetValue (1.0f);
    // The buffers hold maximumBlock samples, which is why process splits its input into slices no
    // longer than that.
    fadeGains.setSize (1, maximumBlock);
    previousOutput.setSize (2, maximumBlock);

    loader->startThread();
}

void Background_Convolution::requestResponse (const Response& response) noexcept
{
    // The release store pairs with the loader's acquire exchange; only the pointer is stored, so
    // the Response must stay alive until it is built.
    requested.store (&response, std::memory_order_release);
}

void Background_Convolution::retire (std::unique_ptr<Partitioned_Convolver>& engine) noexcept
{
    if (engine == nullptr)
        return;
    Partitioned_Convolver* expected = nullptr;
    // Succeeds only when retired is empty; the loader empties it on its next pass.
    if (retired.compare_exchange_strong (expected, engine.get(), std::memory_order_release))
        engine.release();
    else
    {
        // The loader has not collected the last one yet: keep this one until it has (no new engine
        // is installed meanwhile, so this slot is free whenever an engine retires).
        jassert (parked == nullptr);
        parked = std::move (engine);
    }
}

void Background_Convolution::installWaitingEngine() noexcept
{
    // While retired is still full, this returns before taking a new engine, so parked never has to
    // hold two engines.
    if (parked != nullptr)
    {
        Partitioned_Convolver* expected = nullptr;
        if (!retired.compare_exchange_strong (expected, parked.get(), std::memory_order_release))
            return;
        parked.release();
    }

    auto* engine = waiting.exchange (nullptr, std::memory_order_acquire);
    if (engine == nullptr)
        return;
    // The old engine keeps running as previous while the fade weights it from 1 down to 0.
    previous = std::move (current);
    current.reset (engine);
    fade.setCurrentAndTargetValue (1.0f);
    fade.setTargetValue (0.0f);
}

void Background_Convolution::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    numChannels = juce::jlimit (0, 2, numChannels);
    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        float* slice[2]{};
        for (int ch = 0; ch < numChannels; ++ch)
            slice[ch] = channels[ch] + start;
        // For 300 samples and a maximumBlock of 128, the slices are 128, 128 and 44 samples.
        processBlock (slice, numChannels, juce::jmin (maximumBlock, numSamples - start));
    }
}

void Background_Convolution::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (current == nullptr)
        return;

    // Installing only while no engine fades out keeps at most two engines running at once.
    if (previous == nullptr)
        installWaitingEngine();

    if (!fade.isSmoothing())
    {
        current->process (channels, channels, numChannels, numSamples);
        return;
    }

    // The old engine's output weighted by the fade, the new one's by its complement.
    float* gains = fadeGains.getWritePointer (0);
    for (int i = 0; i < numSamples; ++i)
        gains[i] = fade.getNextValue();

    float* const* old = previousOutput.getArrayOfWritePointers();
    // previous writes into previousOutput, so channels still hold the dry input when current
    // processes it below.
    if (previous != nullptr)
        previous->process (channels, old, numChannels, numSamples);
    else
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (old[ch], channels[ch], numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (old[ch], gains, numSamples);

    // These two steps turn each weight g into 1 - g, the new engine's share.
    juce::FloatVectorOperations::multiply (gains, -1.0f, numSamples);
    juce::FloatVectorOperations::add (gains, 1.0f, numSamples);

    current->process (channels, channels, numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        juce::FloatVectorOperations::multiply (channels[ch], gains, numSamples);
        juce::FloatVectorOperations::add (channels[ch], old[ch], numSamples);
    }

    // Once the fade has reached 0, the old engine is handed to the loader for deletion.
    if (!fade.isSmoothing())
        retire (previous);
}

void Background_Convolution::reset() noexcept
{
    // Ending the fade and retiring previous lets current play alone from the next block on.
    fade.setCurrentAndTargetValue (1.0f);
    if (current != nullptr)
        current->reset();
    retire (previous);
}

int Background_Convolution::getCurrentResponseLength() const noexcept
{
    // 0 only before the first prepare creates an engine.
    return current != nullptr ? current->getResponseLength() : 0;
}
