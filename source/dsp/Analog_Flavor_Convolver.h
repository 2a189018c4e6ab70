#pragma once

#include "Background_Convolution.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// Convolves the output with the impulse response of the chosen "Analog Flavor" (1 to 8; 0 is
// off), picking the set of responses made for the current sample rate.
//
// Threads: loadImpulseResponses runs in prepareToPlay (no block runs meanwhile) and may allocate.
// prepareBlock and process run on the audio thread and neither allocate nor lock: a switch only
// posts a load request to the convolution's background loader, which decodes the embedded file
// and hands the new engine over (cross-faded over 50 ms) a few blocks later. requestedFlavour is
// written from any thread.
class Analog_Flavor_Convolver
{
public:
    static constexpr int numFlavours = 8;

    // Upper bound of any flavour's latency in samples, at every supported rate.
    static constexpr int maxLatencySamples = 128;

    Analog_Flavor_Convolver();

    // Selects the responses for the rate (at a rate without its own set the last matching set
    // stays in force), prepares the convolution for min (inputChannels, outputChannels) channels and
    // loads the response of requestedFlavour right away, so the first block already uses it.
    void loadImpulseResponses (double sampleRate, int inputChannels, int outputChannels, int maximumBlockSize);

    // Once per block, before process. Takes over a changed requestedFlavour (or the reload that
    // reloadPending asks for). Returns true when the latency this stage adds changed, so the
    // caller must recompute the latency it reports.
    bool prepareBlock();

    // Convolves the first channels of the block in place and applies the rate's make-up gain.
    // Does nothing while the current flavour is 0 or no response set exists yet.
    void process (juce::AudioBuffer<float>& block);

    // True once a set of responses was selected (after a prepare at one of the supported rates).
    bool hasResponses() const noexcept { return responsesAvailable; }
    float getMakeUpGain() const noexcept { return makeUpGain; }
    int getPreparedChannels() const noexcept { return preparedChannels; }
    // Length in frames of the response the convolution currently plays (1 for its placeholder).
    // Audio thread only (or while no block runs).
    int getCurrentResponseLength() const { return convolution.getCurrentResponseLength(); }

    // Latency in samples of the stage at the prepared rate; 0 until a response set exists.
    std::atomic<int> irLatency{0};
    // Flavour whose response is loaded or being loaded (0 = none).
    std::atomic<int> currentFlavour{0};
    // Forces the next prepareBlock to take the flavour over again.
    std::atomic<bool> reloadPending{false};
    // The "Analog Flavor" choice; values outside 0..8 count as 0.
    std::atomic<int> requestedFlavour{0};

private:
    void requestLoad (int flavour);
    int latencyFor (int flavour) const noexcept;
    static int sanitise (int flavour) noexcept;

    Background_Convolution convolution;
    std::array<Background_Convolution::Response, numFlavours> impulseResponses{};
    bool responsesAvailable = false;
    float makeUpGain = 1.0f;
    int processChannels = 2;
    int inputChannels = 1;
    int outputChannels = 1;
    int preparedChannels = 0;
    int maximumBlock = 0;
    bool prepared = false;

    // Flavour whose response the convolution holds or is loading (0 = none yet).
    int loadedFlavour = 0;
    // Whether process ran since the previous prepareBlock. While the stage is not running its
    // engine keeps stale history, which is cleared before it runs again.
    bool processedThisBlock = false;
    bool running = false;

    // The make-up applies only while a real response plays (not the one-sample placeholder),
    // ramped over the same 50 ms as the convolution's own engine cross-fade.
    juce::LinearSmoothedValue<float> makeUpRamp;
};
