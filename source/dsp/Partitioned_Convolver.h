#pragma once

#include "Real_FFT.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Zero-latency convolution of one or two channels with an impulse response in uniform partitions
// (overlap-add; every call transforms the samples of the current block so far, so nothing is
// delayed). The partitioning, the order of the arithmetic and so the results are those of
// juce::dsp::Convolution's engine with the same transform; the spectra are kept as split real and
// imaginary arrays, so the multiply-accumulate over all partitions runs as one pass with the sums
// in registers (eight lanes with AVX where the processor has it, chosen at run time).
//
// Threads: construct anywhere (allocates and transforms the response); reset and process on one
// thread at a time, neither allocating nor locking.
class Partitioned_Convolver
{
public:
    // A response of one channel serves both channels. maximumBlockSize: the most samples a
    // process call passes (longer calls are cut into blocks).
    Partitioned_Convolver (const juce::AudioBuffer<float>& response, int maximumBlockSize);

    // Clears the history: the next sample convolves as if preceded by silence.
    void reset() noexcept;

    // Convolves numChannels (1 or 2) channels; input and output may be the same arrays.
    void process (const float* const* input, float* const* output, int numChannels, int numSamples) noexcept;

    int getResponseLength() const noexcept { return responseLength; }

private:
    // Half a spectrum: bins 0..fftSize/2-1 as split real and imaginary parts (padded to whole
    // vectors), the Nyquist bin's real part apart.
    struct Spectrum
    {
        float* re = nullptr;
        float* im = nullptr;
        float* nyquist = nullptr;
    };

    struct Channel
    {
        std::vector<float> storage; // every spectrum of the channel, in one block
        std::vector<Spectrum> inputs, responses;
        Spectrum tailSum, sum;
        std::vector<float> inputBlock, overlap;
        std::vector<const Spectrum*> tailInputs, tailResponses;
        size_t currentSegment = 0, inputPosition = 0;
    };

    void processChannel (Channel& channel, const float* input, float* output, int numSamples) noexcept;
    void toSpectrum (const float* frame, const Spectrum& spectrum) noexcept;
    void fromSpectrum (const Spectrum& spectrum) noexcept;

    const int responseLength;
    const size_t blockSize, fftSize, bins, paddedBins, numSegments, numInputSegments;
    Real_FFT fft;
    std::vector<float> frame; // the transform's working array (2 * fftSize floats)
    Channel channels[2];
};
