#pragma once

#include <atomic>
#include <complex>
#include <vector>

// Power-of-two FFTs in single precision with precomputed twiddles and bit-reversal tables: a
// complex transform of the full size, and a real transform that runs a complex one of half the
// size and splits its result. Both follow juce::dsp::FFT's layouts and scaling: the real forward
// transform leaves size interleaved complex bins (the negative frequencies as conjugates unless
// only the non-negative ones are asked for), the real inverse reads bins 0..size/2 and writes size
// reals scaled by 1/size, and the complex inverse is scaled by 1/size.
//
// JUCE's own engine for builds without FFTW or IPP computes every real transform as a complex one
// of the full size, recursively and through the stack; registerWithJuce makes every juce::dsp::FFT
// created afterwards use this one instead (the flavour convolution calls this class directly).
//
// Threads: construct anywhere (allocates); a transform may run on any thread and never allocates.
// Concurrent transforms on one object take turns (a spin lock guards the scratch space).
class Real_FFT
{
public:
    // Orders from minimumOrder to maximumOrder (4 to 2^24 points).
    static constexpr int minimumOrder = 2;
    static constexpr int maximumOrder = 24;

    explicit Real_FFT (int order);

    int getSize() const noexcept { return size; }

    // data holds size reals and room for 2 * size floats.
    void forwardReal (float* data, bool nonNegativeOnly) const noexcept;
    // data holds bins 0..size/2 as interleaved complex values; the first size floats receive the reals.
    void inverseReal (float* data) const noexcept;
    // Out of place or in place.
    void perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept;

    // Registers the engine with juce::dsp::FFT once per process, ranked above JUCE's fallback and
    // below FFTW and IPP should a build enable them. Any thread; cheap after the first call.
    static void registerWithJuce();

    // For tests and benchmarks: false makes transforms started afterwards use the four-lane (SSE2)
    // passes even where the processor has AVX. Any thread.
    static void allowWideVectors (bool allowed) noexcept;

private:
    // A complex transform of `points` points.
    struct Plan
    {
        explicit Plan (int points);

        int points = 1;
        int bits = 0;
        std::vector<int> reversed; // bit-reversed index of each index
        // Fewer than 16 points: each radix-2 stage with half-length h has its twiddles at [h, 2h)
        // (real parts) and [points + h, points + 2h) (imaginary parts). Otherwise the radix-4
        // passes' twiddles, pass after pass.
        std::vector<float> twiddles;
    };

    void lock() const noexcept;
    void unlock() const noexcept;

    int size = 4;
    Plan half, full;
    // exp(-2 pi i k / size) for k < size / 2: the split of the real transform. These, the plans'
    // twiddles and the scratch space are used from their first cache line boundary on.
    std::vector<float> splitRe, splitIm;
    mutable std::vector<float> scratchRe, scratchIm;
    mutable std::atomic_flag busy = ATOMIC_FLAG_INIT;
};
