#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Two-times oversampling of one or two channels in double precision through half-band polyphase
// allpass IIR filters: the same filters, results and latency as juce::dsp::Oversampling<double>
// (2x, filterHalfBandPolyphaseIIR, not maximum quality), with its optional fractional delay that
// makes the latency a whole number of samples. JUCE's version runs one channel after the other
// with its filter states in memory; this one runs both channels in one pass with the states held
// locally, which keeps several independent allpass chains in flight per sample.
//
// Threads: construct anywhere; prepare while no block runs (allocates); reset, processSamplesUp and
// processSamplesDown on the audio thread (never allocate).
class Half_Band_Oversampler
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int maxStages = 16;

    explicit Half_Band_Oversampler (bool useIntegerLatency);

    // Room for blocks of up to maximumBlockSize samples at the host rate; also resets.
    void initProcessing (size_t maximumBlockSize);
    void reset() noexcept;

    // Upsamples the block (at most maxChannels channels, at most the prepared size) into the
    // internal buffer and returns a view of it: twice the samples.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept;
    // Downsamples the internal buffer into the block (its channels and samples as the last up call had).
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

    double getLatencyInSamples() const noexcept { return latency; }
    size_t getOversamplingFactor() const noexcept { return 2; }

private:
    struct Filter
    {
        int directStages = 0, delayedStages = 0;
        std::array<double, maxStages> coefficients{};
    };

    static Filter design (double transitionWidth, double stopbandDb);

    Filter up, down;
    bool integerLatency = false;
    double latency = 0.0;
    double fractionalDelay = 0.0, thiranAlpha = 0.0;

    juce::AudioBuffer<double> buffer;
    double upStates[maxChannels][maxStages]{};
    double downStates[maxChannels][maxStages]{};
    double downDelay[maxChannels]{};
    double thiranInput[maxChannels]{}, thiranOutput[maxChannels]{};
};
