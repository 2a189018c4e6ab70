#include "Analog_Flavor_Convolver.h"

#include "FlavorData.h"
#include "Sample_Guard.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// The rates that have their own set of responses, with the latency of the responses' main tap
// and the exponent k of the make-up gain 10^k that brings their passband back to unity.
struct RateSet
{
    double rate;
    int code;
    int latency;
    double k;
};

constexpr std::array<RateSet, 9> rateSets{{
    {22050.0, 22, 10, 0.80365},
    {32000.0, 32, 14, 0.59},
    {44100.0, 44, 19, 0.5035},
    {48000.0, 48, 21, 0.465475},
    {64000.0, 64, 28, 0.29},
    {88200.0, 88, 38, 0.20535},
    {96000.0, 96, 41, 0.16425},
    {176400.0, 176, 74, -0.1},
    {192000.0, 192, 81, -0.1371},
}};

constexpr bool latenciesWithinBound()
{
    for (const auto& set : rateSets)
        if (set.latency > Analog_Flavor_Convolver::maxLatencySamples)
            return false;
    return true;
}
static_assert (latenciesWithinBound(), "the delay lines are reserved for maxLatencySamples");

constexpr std::array<const char*, Analog_Flavor_Convolver::numFlavours> flavourTypes{
    "Rich_Buffer", "N_Type", "S_Type", "USA_M", "Green", "Cheep", "Surf", "Analog"};

// Seconds over which the make-up follows a change of the playing response; matches the
// cross-fade the convolution uses when it installs a new engine.
constexpr double handOverSeconds = 0.05;

// Every embedded response has thousands of frames; the convolution's placeholder (a unit impulse held until
// the first response is loaded) has one, or a few after resampling to a high rate.
constexpr int placeholderMaximumLength = 64;
} // namespace

Analog_Flavor_Convolver::Analog_Flavor_Convolver() { makeUpRamp.setCurrentAndTargetValue (1.0f); }

int Analog_Flavor_Convolver::sanitise (int flavour) noexcept
{
    return flavour >= 1 && flavour <= numFlavours ? flavour : 0;
}

int Analog_Flavor_Convolver::latencyFor (int flavour) const noexcept
{
    return flavour >= 1 && responsesAvailable ? irLatency.load (relaxed) : 0;
}

void Analog_Flavor_Convolver::loadImpulseResponses (double sampleRate,
                                                    int numInputChannels,
                                                    int numOutputChannels,
                                                    int maximumBlockSize)
{
    // The loader may be reading a response a request points at: it waits until prepare below.
    convolution.stopLoading();
    inputChannels = numInputChannels;
    outputChannels = numOutputChannels;

    for (const auto& set : rateSets)
    {
        if (sampleRate != set.rate)
            continue;

        std::array<Background_Convolution::Response, numFlavours> views{};
        bool complete = true;
        for (int i = 0; i < numFlavours; ++i)
        {
            const auto name =
                "IR_" + juce::String (set.code) + "_" + juce::String (i + 1) + "_" + flavourTypes[(size_t) i] + "_wav";
            int size = 0;
            const auto* data = FlavorData::getNamedResource (name.toRawUTF8(), size);
            complete = complete && data != nullptr && size > 0;
            views[(size_t) i] = {data, (size_t) juce::jmax (0, size)};
        }

        if (complete)
        {
            impulseResponses = views;
            responsesAvailable = true;
            irLatency.store (set.latency, relaxed);
            makeUpGain = (float) std::pow (10.0, set.k);
        }
        break;
    }

    preparedChannels = juce::jlimit (0, 2, juce::jmin (inputChannels, outputChannels));
    maximumBlock = juce::jmax (1, maximumBlockSize);

    // Queue the response before preparing: prepare runs the queued load on this thread, so the
    // engine holds a real response from the first block on. With flavour 0 the last (or first)
    // flavour is loaded anyway, so switching a flavour on never starts from a placeholder.
    if (responsesAvailable)
    {
        const int wanted = sanitise (requestedFlavour.load (relaxed));
        requestLoad (wanted >= 1 ? wanted : (loadedFlavour >= 1 ? loadedFlavour : 1));
    }

    convolution.prepare (sampleRate, maximumBlock);
    prepared = true;

    makeUpRamp.reset (sampleRate, handOverSeconds);
    makeUpRamp.setCurrentAndTargetValue (convolution.getCurrentResponseLength() > placeholderMaximumLength ? makeUpGain
                                                                                                           : 1.0f);

    currentFlavour.store (sanitise (requestedFlavour.load (relaxed)), relaxed);
    processedThisBlock = false;
    running = false;
}

void Analog_Flavor_Convolver::requestLoad (int flavour)
{
    const auto& view = impulseResponses[(size_t) (flavour - 1)];
    // From memory: the request only stores a pointer the loader picks up; the decoding and engine
    // set-up run on the convolution's background thread.
    convolution.requestResponse (view);
    loadedFlavour = flavour;
}

bool Analog_Flavor_Convolver::prepareBlock()
{
    running = processedThisBlock;
    processedThisBlock = false;

    const bool reload = reloadPending.exchange (false, relaxed);
    const int requested = sanitise (requestedFlavour.load (relaxed));
    const int current = currentFlavour.load (relaxed);
    if (requested == current && !reload)
        return false;

    const int latencyBefore = latencyFor (current);
    currentFlavour.store (requested, relaxed);

    // Flavour 0 keeps the last response loaded (the stage does not run), so turning a flavour on
    // again cross-fades between two real responses or needs no load at all.
    if (requested >= 1 && responsesAvailable && prepared && requested != loadedFlavour)
        requestLoad (requested);

    return latencyFor (requested) != latencyBefore;
}

void Analog_Flavor_Convolver::process (juce::AudioBuffer<float>& block)
{
    if (outputChannels == 1 || outputChannels == 2)
        processChannels = outputChannels;

    const int flavour = currentFlavour.load (relaxed);
    if (flavour < 1 || flavour > numFlavours || !responsesAvailable || !prepared)
        return;

    const int channels = juce::jmin (processChannels, preparedChannels, block.getNumChannels());
    const int numSamples = block.getNumSamples();
    if (channels <= 0 || numSamples <= 0)
        return;

    // Resuming after blocks without this stage (flavour 0, bypass, SC Listen): drop the history
    // of the audio it heard before, which would otherwise ring out now.
    if (!running)
    {
        convolution.reset();
        running = true;
    }
    processedThisBlock = true;

    auto* const* data = block.getArrayOfWritePointers();
    zeroNonFinite (data, channels, numSamples);
    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        const int length = juce::jmin (maximumBlock, numSamples - start);
        float* slice[2]{};
        for (int ch = 0; ch < channels; ++ch)
            slice[ch] = data[ch] + start;
        convolution.process (slice, channels, length);

        makeUpRamp.setTargetValue (convolution.getCurrentResponseLength() > placeholderMaximumLength ? makeUpGain
                                                                                                     : 1.0f);
        if (makeUpRamp.isSmoothing())
        {
            for (int i = start; i < start + length; ++i)
            {
                const float gain = makeUpRamp.getNextValue();
                for (int ch = 0; ch < channels; ++ch)
                    data[ch][i] *= gain;
            }
        }
        else
        {
            const float gain = makeUpRamp.getTargetValue();
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::multiply (data[ch] + start, gain, length);
        }
    }
}
