/*
 * Convolves one or two channels with an impulse response split into equal partitions, adding no
 * delay. The constructor sizes the transform from the block size, transforms every response
 * partition once, and carves all spectra of a channel from one float array. Each processChannel
 * pass copies new samples into the current block and transforms the block so far into the newest
 * input slot. It adds that slot's product with partition 0 to a tail sum of older inputs against
 * later partitions, transforms back and overlap-adds the part covering the new samples. The tail
 * sum is rebuilt only on the first pass of each block, and a completed block shifts the overlap
 * and moves the ring of input slots one step.
 */
#include "Partitioned_Convolver.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
// Eight lanes where the processor has AVX, chosen at run time.
#include <immintrin.h>
#define LUMENITE_CONVOLVER_AVX 1
#endif

namespace
{
// Width of one AVX register of floats; paddedBins is rounded up to a multiple of it so the vector
// loop never reads past a spectrum's arrays.
constexpr size_t lanes = 8;

// Smallest power of two not below n, giving 1 for 0 or 1; 300 gives 512, and 512 stays 512.
size_t nextPowerOfTwo (size_t n)
{
    size_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Smallest order with 2^order >= n, so 1024 gives 10; fftSize is always a power of two, so this is
// its exact exponent.
int orderOf (size_t n)
{
    int order = 0;
    while (((size_t) 1 << order) < n)
        ++order;
    return order;
}

// sum += x[p] * h[p] over the partitions p, bin by bin, in the order of the partitions and, per
// partition, in the order of juce::dsp::Convolution's four vector passes: the real part gains
// xr hr and loses xi hi, the imaginary part gains xr hi and then xi hr.
void accumulateScalar (const float* const* xr,
                       const float* const* xi,
                       const float* const* hr,
                       const float* const* hi,
                       size_t partitions,
                       float* sumRe,
                       float* sumIm,
                       size_t begin,
                       size_t end) noexcept
{
    // Each bin's sum is loaded once, carried through all partitions and stored back, so splitting
    // the partitions over several calls keeps the same order of additions as one call.
    for (size_t b = begin; b < end; ++b)
    {
        float re = sumRe[b], im = sumIm[b];
        for (size_t p = 0; p < partitions; ++p)
        {
            re = re + xr[p][b] * hr[p][b];
            re = re - xi[p][b] * hi[p][b];
            im = im + xr[p][b] * hi[p][b];
            im = im + xi[p][b] * hr[p][b];
        }
        sumRe[b] = re;
        sumIm[b] = im;
    }
}

#if LUMENITE_CONVOLVER_AVX
// The same, eight bins at a time with the sums held in registers through all partitions.
__attribute__ ((target ("avx"))) void accumulateAvx (const float* const* xr,
                                                     const float* const* xi,
                                                     const float* const* hr,
                                                     const float* const* hi,
                                                     size_t partitions,
                                                     float* sumRe,
                                                     float* sumIm,
                                                     size_t bins) noexcept
{
    // bins must be a multiple of eight; callers pass paddedBins, and the padding lanes of every
    // spectrum hold zeros, so they accumulate zero.
    for (size_t b = 0; b < bins; b += lanes)
    {
        __m256 re = _mm256_loadu_ps (sumRe + b), im = _mm256_loadu_ps (sumIm + b);
        for (size_t p = 0; p < partitions; ++p)
        {
            const __m256 a = _mm256_loadu_ps (xr[p] + b), c = _mm256_loadu_ps (xi[p] + b);
            const __m256 d = _mm256_loadu_ps (hr[p] + b), e = _mm256_loadu_ps (hi[p] + b);
            re = _mm256_add_ps (re, _mm256_mul_ps (a, d));
            re = _mm256_sub_ps (re, _mm256_mul_ps (c, e));
            im = _mm256_add_ps (im, _mm256_mul_ps (a, e));
            im = _mm256_add_ps (im, _mm256_mul_ps (c, d));
        }
        _mm256_storeu_ps (sumRe + b, re);
        _mm256_storeu_ps (sumIm + b, im);
    }
}

// Queried once at static initialisation; both accumulation paths keep the same order of operations
// per bin.
const bool cpuHasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
#endif

// Pointers to the parts of a list of spectrum pairs, gathered for the accumulation.
struct Part_Lists
{
    // The tail partitions are gathered in chunks of at most 64, so the pointer lists fit on the
    // stack and processChannel never allocates.
    static constexpr size_t capacity = 64;
    const float* xr[capacity];
    const float* xi[capacity];
    const float* hr[capacity];
    const float* hi[capacity];
};
} // namespace

// Example: maximumBlockSize 512 gives blockSize 512, fftSize 1024, bins 512 and partitions of 512
// samples, so a 48000-sample response takes 48000 / 512 + 1 = 94 partitions and 94 input slots.
// Blocks of 128 or fewer use fftSize 4 x blockSize, partitions three blocks long and three input
// slots per partition.
Partitioned_Convolver::Partitioned_Convolver (const juce::AudioBuffer<float>& response, int maximumBlockSize)
    : responseLength (response.getNumSamples())
    , blockSize (nextPowerOfTwo ((size_t) std::max (1, maximumBlockSize)))
    , fftSize (blockSize > 128 ? 2 * blockSize : 4 * blockSize)
    , bins (fftSize / 2)
    , paddedBins ((bins + lanes - 1) / lanes * lanes)
    , numSegments ((size_t) std::max (0, responseLength) / (fftSize - blockSize) + 1)
    , numInputSegments (blockSize > 128 ? numSegments : 3 * numSegments)
    , fft (orderOf (fftSize))
    , frame (2 * fftSize, 0.0f)
{
    // Real parts, imaginary parts and the Nyquist value lie back to back, so one fill or copy of 2
    // x paddedBins + 1 floats from re covers a whole spectrum.
    const size_t spectrumFloats = 2 * paddedBins + 1;
    const size_t spectra = numInputSegments + numSegments + 2;

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& c = channels[ch];
        c.storage.assign (spectra * spectrumFloats, 0.0f);
        size_t next = 0;
        // Hands out consecutive slices of storage; storage is assigned beforehand and never
        // resized afterwards, so these pointers stay valid.
        const auto carve = [&]
        {
            float* base = c.storage.data() + next;
            next += spectrumFloats;
            return Spectrum{base, base + paddedBins, base + 2 * paddedBins};
        };
        for (size_t i = 0; i < numInputSegments; ++i)
            c.inputs.push_back (carve());
        for (size_t i = 0; i < numSegments; ++i)
            c.responses.push_back (carve());
        c.tailSum = carve();
        c.sum = carve();
        c.inputBlock.assign (fftSize, 0.0f);
        c.overlap.assign (fftSize, 0.0f);
        c.tailInputs.resize (numSegments);
        c.tailResponses.resize (numSegments);

        // The response in partitions of fftSize - blockSize samples, each zero-padded to fftSize;
        // an empty response plays a unit impulse.
        const int source = response.getNumChannels() > 0 ? std::min (ch, response.getNumChannels() - 1) : -1;
        // position advances by fftSize - blockSize; numSegments makes the last partition start at
        // or below responseLength, so available never wraps below zero.
        size_t position = 0;
        for (size_t i = 0; i < numSegments; ++i)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            // The impulse survives only when no response sample is copied over it: no samples, or
            // no channels (source -1).
            if (i == 0)
                frame[0] = 1.0f;
            const size_t available = (size_t) std::max (0, responseLength) - position;
            const size_t count = std::min (fftSize - blockSize, available);
            if (source >= 0 && count > 0)
                std::copy (response.getReadPointer (source) + position,
                           response.getReadPointer (source) + position + count,
                           frame.begin());
            // Passing frame itself lets toSpectrum skip its copy.
            toSpectrum (frame.data(), c.responses[i]);
            position += fftSize - blockSize;
        }
    }
    reset();
}

void Partitioned_Convolver::reset() noexcept
{
    // Response spectra are kept; only the history is cleared: input slots, the partial block, the
    // overlap tail and the ring position.
    for (auto& c : channels)
    {
        std::fill (c.inputBlock.begin(), c.inputBlock.end(), 0.0f);
        std::fill (c.overlap.begin(), c.overlap.end(), 0.0f);
        for (const auto& s : c.inputs)
            std::fill (s.re, s.re + 2 * paddedBins + 1, 0.0f);
        c.currentSegment = 0;
        c.inputPosition = 0;
    }
}

void Partitioned_Convolver::toSpectrum (const float* samples, const Spectrum& spectrum) noexcept
{
    // The block is copied into frame, whose second half is working room for the transform.
    if (samples != frame.data())
        std::copy (samples, samples + fftSize, frame.begin());
    fft.forwardReal (frame.data(), true);
    // frame holds bin k as the pair at 2k and 2k + 1 and the Nyquist real part at fftSize; the DC
    // imaginary part is stored as zero.
    spectrum.re[0] = frame[0];
    spectrum.im[0] = 0.0f;
    for (size_t i = 1; i < bins; ++i)
    {
        spectrum.re[i] = frame[2 * i];
        spectrum.im[i] = frame[2 * i + 1];
    }
    *spectrum.nyquist = frame[fftSize];
}

void Partitioned_Convolver::fromSpectrum (const Spectrum& spectrum) noexcept
{
    // Rebuilds the interleaved layout toSpectrum reads, with zero DC and Nyquist imaginary parts;
    // the time-domain result is left in frame for processChannel.
    frame[0] = spectrum.re[0];
    frame[1] = 0.0f;
    for (size_t i = 1; i < bins; ++i)
    {
        frame[2 * i] = spectrum.re[i];
        frame[2 * i + 1] = spectrum.im[i];
    }
    frame[fftSize] = *spectrum.nyquist;
    frame[fftSize + 1] = 0.0f;
    fft.inverseReal (frame.data());
}

void Partitioned_Convolver::process (const float* const* input,
                                     float* const* output,
                                     int numChannels,
                                     int numSamples) noexcept
{
    // At most two channels are convolved, and channel index ch always uses the state in
    // channels[ch].
    for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
        processChannel (channels[ch], input[ch], output[ch], numSamples);
}

void Partitioned_Convolver::processChannel (Channel& c, const float* input, float* output, int numSamples) noexcept
{
    const size_t total = (size_t) std::max (0, numSamples);
    // 1 for large blocks, 3 for blocks of 128 or fewer: how many slots apart the inputs for
    // neighbouring partitions lie.
    const size_t indexStep = numInputSegments / numSegments;
    size_t done = 0;

    while (done < total)
    {
        const bool blockWasEmpty = c.inputPosition == 0;
        // Takes no more than fills the current block, so one pass never crosses a block boundary;
        // with blockSize 64, inputPosition 40 and 100 samples left, 24 are taken now.
        const size_t count = std::min (total - done, blockSize - c.inputPosition);
        std::copy (input + done, input + done + count, c.inputBlock.begin() + (std::ptrdiff_t) c.inputPosition);

        // The current block so far, zero-padded, as the newest input spectrum.
        const Spectrum& current = c.inputs[c.currentSegment];
        // The block so far is transformed on every pass, its unfilled part still zero from the
        // last clear.
        toSpectrum (c.inputBlock.data(), current);

        // The older inputs against the later partitions change only when a block begins.
        if (blockWasEmpty)
        {
            std::fill (c.tailSum.re, c.tailSum.re + 2 * paddedBins + 1, 0.0f);
            // Slots move downward as blocks complete, so stepping upward by indexStep reaches
            // older inputs: partition i meets the input from i x indexStep blocks ago.
            size_t index = c.currentSegment;
            for (size_t i = 1; i < numSegments; ++i)
            {
                index += indexStep;
                if (index >= numInputSegments)
                    index -= numInputSegments;
                c.tailInputs[i - 1] = &c.inputs[index];
                c.tailResponses[i - 1] = &c.responses[i];
            }
            // With a single partition tail is zero and tailSum stays cleared.
            const size_t tail = numSegments - 1;
            for (size_t first = 0; first < tail; first += Part_Lists::capacity)
            {
                Part_Lists lists;
                const size_t n = std::min (Part_Lists::capacity, tail - first);
                for (size_t p = 0; p < n; ++p)
                {
                    lists.xr[p] = c.tailInputs[first + p]->re;
                    lists.xi[p] = c.tailInputs[first + p]->im;
                    lists.hr[p] = c.tailResponses[first + p]->re;
                    lists.hi[p] = c.tailResponses[first + p]->im;
                    *c.tailSum.nyquist =
                        *c.tailSum.nyquist + *c.tailInputs[first + p]->nyquist * *c.tailResponses[first + p]->nyquist;
                }
#if LUMENITE_CONVOLVER_AVX
                // The AVX path runs over paddedBins and the scalar one over bins; the extra lanes
                // add only zeros.
                if (cpuHasAvx)
                    accumulateAvx (lists.xr, lists.xi, lists.hr, lists.hi, n, c.tailSum.re, c.tailSum.im, paddedBins);
                else
#endif
                    accumulateScalar (lists.xr, lists.xi, lists.hr, lists.hi, n, c.tailSum.re, c.tailSum.im, 0, bins);
            }
        }

        // The sum with the current input against the first partition.
        std::copy (c.tailSum.re, c.tailSum.re + 2 * paddedBins + 1, c.sum.re);
        {
            // One-element lists let the same routines add the first partition's product, in the
            // same order as the tail's.
            const float* xr[1]{current.re};
            const float* xi[1]{current.im};
            const float* hr[1]{c.responses[0].re};
            const float* hi[1]{c.responses[0].im};
#if LUMENITE_CONVOLVER_AVX
            if (cpuHasAvx)
                accumulateAvx (xr, xi, hr, hi, 1, c.sum.re, c.sum.im, paddedBins);
            else
#endif
                accumulateScalar (xr, xi, hr, hi, 1, c.sum.re, c.sum.im, 0, bins);
            *c.sum.nyquist = *c.sum.nyquist + *current.nyquist * *c.responses[0].nyquist;
        }
        // frame now holds the block so far convolved with the whole response, starting at the
        // block's first sample.
        fromSpectrum (c.sum);

        // Overlap-add.
        for (size_t i = 0; i < count; ++i)
            output[done + i] = frame[c.inputPosition + i] + c.overlap[c.inputPosition + i];

        c.inputPosition += count;
        // Only a complete block advances the state; a partial block is transformed again,
        // extended, on the next pass.
        if (c.inputPosition == blockSize)
        {
            std::fill (c.inputBlock.begin(), c.inputBlock.end(), 0.0f);
            c.inputPosition = 0;

            // Partitions longer than a block leave more than one block of tail.
            for (size_t i = blockSize; i < fftSize - blockSize; ++i)
                frame[i] = frame[i] + c.overlap[i];
            // For small blocks, partitions span three blocks, so the older tail in overlap is
            // added in first; overlap then holds everything past this block.
            std::copy (frame.begin() + (std::ptrdiff_t) blockSize,
                       frame.begin() + (std::ptrdiff_t) fftSize,
                       c.overlap.begin());

            // Steps the ring down one slot, wrapping from 0 to numInputSegments - 1, so the next
            // block overwrites the oldest input.
            c.currentSegment = c.currentSegment > 0 ? c.currentSegment - 1 : numInputSegments - 1;
        }
        done += count;
    }
}
