/*
 * Implements Real_FFT. Each Plan builds a bit-reversal table and twiddle tables for a complex
 * transform. The constructor builds a plan of size/2 points for the real transforms, a plan of
 * size points for the complex one, and the split factors. Each transform reads a Layout from its
 * plan, takes a spin lock that guards the shared scratch space, and runs either the four-lane
 * passes (base) or, when the processor has AVX and it is allowed, the eight-lane passes (wide).
 * The rest of the file defines JUCE's engine types and registers an Instance that forwards to a
 * Real_FFT.
 */
#include "Real_FFT.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdint>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Set whenever SSE2 is available at compile time, which an _M_X64 target always has.
#define LUMENITE_FFT_SSE 1
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
// Eight-lane passes where the processor has AVX, chosen at run time.
#include <immintrin.h>
#define LUMENITE_FFT_AVX 1
#endif
#endif

namespace
{
// What the passes need of a Plan.
struct Layout
{
    int points;
    int bits;
    // Points into the Plan's vectors, so a Layout is valid only while its Plan lives unchanged.
    const int* reversed;
    const float* twiddles;
};

namespace base
{
// The pass code is included twice: here with the four-lane type Quad, and below inside the AVX
// target region with Oct. This gives base:: and wide:: functions with the same signatures.
#define LUMENITE_FFT_WIDE Quad
#include "Real_FFT_Passes.inc"
#undef LUMENITE_FFT_WIDE
} // namespace base

#if LUMENITE_FFT_AVX
#pragma GCC push_options
#pragma GCC target("avx")
namespace wide
{
// Eight floats in one 256-bit register, loaded and stored unaligned: the lane type of the wide
// passes.
struct Oct
{
    static constexpr int lanes = 8;
    __m256 v;
    static Oct load (const float* p) noexcept { return {_mm256_loadu_ps (p)}; }
    static Oct fill (float x) noexcept { return {_mm256_set1_ps (x)}; }
    void store (float* p) const noexcept { _mm256_storeu_ps (p, v); }
};

// Free functions rather than friends: GCC gives a friend defined in its class no target options.
inline Oct operator+ (Oct a, Oct b) noexcept { return {_mm256_add_ps (a.v, b.v)}; }
inline Oct operator- (Oct a, Oct b) noexcept { return {_mm256_sub_ps (a.v, b.v)}; }
inline Oct operator* (Oct a, Oct b) noexcept { return {_mm256_mul_ps (a.v, b.v)}; }

// XOR with the sign bit negates every lane, so a zero becomes -0.
inline Oct negate (Oct a) noexcept { return {_mm256_xor_ps (a.v, _mm256_set1_ps (-0.0f))}; }

// The in-lane permute turns a0..a3 | a4..a7 into a3..a0 | a7..a4, and swapping the 128-bit halves
// then gives a7..a0.
inline Oct reverse (Oct a) noexcept
{
    const __m256 inHalves = _mm256_permute_ps (a.v, _MM_SHUFFLE (0, 1, 2, 3));
    return {_mm256_permute2f128_ps (inHalves, inHalves, 1)};
}

// Splits 16 interleaved floats into eight reals and eight imaginaries. In the lower half, low
// holds re0 im0 re1 im1 and high holds re2 im2 re3 im3, so the even picks give re0 re1 re2 re3.
// The upper half gives re4..re7 the same way.
inline void loadInterleaved (const float* p, Oct& re, Oct& im) noexcept
{
    const __m256 a = _mm256_loadu_ps (p), b = _mm256_loadu_ps (p + 8);
    // Points 0, 1, 4, 5 and 2, 3, 6, 7.
    const __m256 low = _mm256_permute2f128_ps (a, b, 0x20), high = _mm256_permute2f128_ps (a, b, 0x31);
    re.v = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    im.v = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
}

// unpacklo gives re0 im0 re1 im1 | re4 im4 re5 im5, and unpackhi gives the 2, 3, 6, 7 pairs.
// Joining the low halves writes points 0-3 in order, and joining the high halves writes points
// 4-7.
inline void storeInterleaved (float* p, Oct re, Oct im) noexcept
{
    // Points 0, 1, 4, 5 and 2, 3, 6, 7.
    const __m256 low = _mm256_unpacklo_ps (re.v, im.v), high = _mm256_unpackhi_ps (re.v, im.v);
    _mm256_storeu_ps (p, _mm256_permute2f128_ps (low, high, 0x20));
    _mm256_storeu_ps (p + 8, _mm256_permute2f128_ps (low, high, 0x31));
}

// Row t, lane l to base[to[l] + t], four rows: each half of the lanes as a 4 x 4 transpose.
inline void scatterRows (Oct (&rows)[4], float* base, const int* to) noexcept
{
    // Lanes 0-3 go to destinations to[0..3] and lanes 4-7 to to[4..7], each receiving four
    // consecutive floats. The stores are unaligned.
    for (int half = 0; half < 2; ++half)
    {
        __m128 a = half == 0 ? _mm256_castps256_ps128 (rows[0].v) : _mm256_extractf128_ps (rows[0].v, 1);
        __m128 b = half == 0 ? _mm256_castps256_ps128 (rows[1].v) : _mm256_extractf128_ps (rows[1].v, 1);
        __m128 c = half == 0 ? _mm256_castps256_ps128 (rows[2].v) : _mm256_extractf128_ps (rows[2].v, 1);
        __m128 d = half == 0 ? _mm256_castps256_ps128 (rows[3].v) : _mm256_extractf128_ps (rows[3].v, 1);
        _MM_TRANSPOSE4_PS (a, b, c, d);
        const int* t = to + 4 * half;
        _mm_storeu_ps (base + t[0], a);
        _mm_storeu_ps (base + t[1], b);
        _mm_storeu_ps (base + t[2], c);
        _mm_storeu_ps (base + t[3], d);
    }
}

// Eight rows: an 8 x 8 transpose.
inline void scatterRows (Oct (&rows)[8], float* base, const int* to) noexcept
{
    // The unpacks pair rows, the shuffles gather quads of rows, and the final cross-half permutes
    // complete an 8 x 8 transpose. Each to[l] then receives eight consecutive floats.
    __m256 t[8], u[8];
    for (int i = 0; i < 8; i += 2)
    {
        t[i] = _mm256_unpacklo_ps (rows[i].v, rows[i + 1].v);
        t[i + 1] = _mm256_unpackhi_ps (rows[i].v, rows[i + 1].v);
    }
    // Lanes 0 and 4 of rows 0-3 in u[0], of rows 4-7 in u[4]; 1 and 5 in u[1] and u[5], and so on.
    for (int i = 0; i < 8; i += 4)
    {
        u[i] = _mm256_shuffle_ps (t[i], t[i + 2], _MM_SHUFFLE (1, 0, 1, 0));
        u[i + 1] = _mm256_shuffle_ps (t[i], t[i + 2], _MM_SHUFFLE (3, 2, 3, 2));
        u[i + 2] = _mm256_shuffle_ps (t[i + 1], t[i + 3], _MM_SHUFFLE (1, 0, 1, 0));
        u[i + 3] = _mm256_shuffle_ps (t[i + 1], t[i + 3], _MM_SHUFFLE (3, 2, 3, 2));
    }
    for (int l = 0; l < 4; ++l)
    {
        // u[l] holds lane l of rows 0-3 low and lane l + 4 high, and u[l + 4] holds the same for
        // rows 4-7. So 0x20 yields lane l of all eight rows, and 0x31 yields lane l + 4.
        _mm256_storeu_ps (base + to[l], _mm256_permute2f128_ps (u[l], u[l + 4], 0x20));
        _mm256_storeu_ps (base + to[l + 4], _mm256_permute2f128_ps (u[l], u[l + 4], 0x31));
    }
}

#define LUMENITE_FFT_WIDE Oct
#include "Real_FFT_Passes.inc"
#undef LUMENITE_FFT_WIDE
} // namespace wide
#pragma GCC pop_options

// Evaluated once during static initialization, which is why __builtin_cpu_init is called before
// the query.
const bool cpuHasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
#endif

// Process-wide. It is read with relaxed order on every transform, so a change affects only
// transforms that start afterwards.
std::atomic<bool> wideVectorsAllowed{true};

#if LUMENITE_FFT_AVX
bool useWideVectors() noexcept { return cpuHasAvx && wideVectorsAllowed.load (std::memory_order_relaxed); }
#endif

// Tables and scratch start at a cache line (their vectors hold padding floats for it), so that the
// vector loads of the passes do not straddle two lines.
constexpr size_t padding = 16;

// Skips to the first 64-byte boundary. With data at an address of 40 mod 64, (64 - 40) % 64 = 24
// bytes gives 6 floats. The skip is at most 15 floats, within the 16 floats of padding. It is
// recomputed on each call, so it does not matter where a copy or move leaves the buffer.
const float* alignedStart (const std::vector<float>& v) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (v.data());
    return v.data() + ((64 - address % 64) % 64) / sizeof (float);
}

float* alignedStart (std::vector<float>& v) noexcept
{
    return const_cast<float*> (alignedStart (static_cast<const std::vector<float>&> (v)));
}

// The floats before and after the aligned values stay zero. Returning by value moves the buffer,
// and alignedStart recomputes the offset anyway.
std::vector<float> paddedCopy (const std::vector<float>& values)
{
    std::vector<float> copy (values.size() + padding);
    std::copy (values.begin(), values.end(), alignedStart (copy));
    return copy;
}

Layout layoutOf (int points, int bits, const std::vector<int>& reversed, const std::vector<float>& twiddles) noexcept
{
    return {points, bits, reversed.data(), alignedStart (twiddles)};
}
} // namespace

//==============================================================================
Real_FFT::Plan::Plan (int numPoints)
    : points (numPoints)
    , reversed ((size_t) numPoints)
{
    // bits is the smallest power of two at least points, e.g. 8 points gives 3 and 1 point gives
    // 0.
    while ((1 << bits) < points)
        ++bits;
    for (int i = 0; i < points; ++i)
    {
        int r = 0;
        // Mirrors the low bits of i: with bits = 3, i = 1 (001) maps to 4 (100) and i = 6 (110)
        // maps to 3 (011).
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed[(size_t) i] = r;
    }

    const double pi = 3.14159265358979323846;
    std::vector<float> values;
    // With 8 points, h = 1, 2, 4 fill indices 1, 2-3 and 4-7 with cos(-pi k / h), and the sines
    // sit 8 further on. Indices 0 and points stay zero.
    if (points < 16)
    {
        values.resize ((size_t) (2 * points));
        for (int h = 1; h < points; h *= 2)
            for (int k = 0; k < h; ++k)
            {
                const double angle = -pi * (double) k / (double) h;
                values[(size_t) (h + k)] = (float) std::cos (angle);
                values[(size_t) (points + h + k)] = (float) std::sin (angle);
            }
    }

    else
    {
        // The first pass does two stages when the count is even, three when it is odd; each
        // radix-4 pass after it turns transforms of length h into ones of length 4h.
        for (int h = (bits & 1) == 0 ? 4 : 8; h < points; h *= 4)
        {
            const size_t offset = values.size();
            // Each pass adds 6h floats in the order cos, sin for j = 1, then j = 2, then j = 3,
            // each run h long. The angle is -2 pi j k / 4h.
            values.resize (offset + (size_t) (6 * h));
            for (int j = 1; j <= 3; ++j)
                for (int k = 0; k < h; ++k)
                {
                    const double angle = -2.0 * pi * (double) (j * k) / (double) (4 * h);
                    values[offset + (size_t) ((2 * j - 2) * h + k)] = (float) std::cos (angle);
                    values[offset + (size_t) ((2 * j - 1) * h + k)] = (float) std::sin (angle);
                }
        }
    }
    twiddles = paddedCopy (values);
}

//==============================================================================
Real_FFT::Real_FFT (int order)
    : size (1 << order)
    , half (1 << (order - 1))
    , full (1 << order)
    , scratchRe ((size_t) (1 << order) + padding)
    , scratchIm ((size_t) (1 << order) + padding)
{
    // Active only in debug builds, and the members are already built when it runs;
    // Real_FFT_Instance::create checks the same range before constructing.
    jassert (order >= minimumOrder && order <= maximumOrder);
    const double pi = 3.14159265358979323846;
    // For order 3 (size 8), k = 0..3 gives angles 0, -pi/4, -pi/2, -3pi/4.
    std::vector<float> cosines ((size_t) (size / 2)), sines ((size_t) (size / 2));
    for (int k = 0; k < size / 2; ++k)
    {
        const double angle = -2.0 * pi * (double) k / (double) size;
        cosines[(size_t) k] = (float) std::cos (angle);
        sines[(size_t) k] = (float) std::sin (angle);
    }
    splitRe = paddedCopy (cosines);
    splitIm = paddedCopy (sines);
}

void Real_FFT::allowWideVectors (bool allowed) noexcept { wideVectorsAllowed.store (allowed); }

// Acquire here pairs with the release in unlock, so the next holder sees the previous transform's
// scratch writes. The lock is not reentrant, and each transform takes it once.
void Real_FFT::lock() const noexcept
{
    while (busy.test_and_set (std::memory_order_acquire))
        std::this_thread::yield();
}

void Real_FFT::unlock() const noexcept { busy.clear (std::memory_order_release); }

void Real_FFT::forwardReal (float* data, bool nonNegativeOnly) const noexcept
{
    // The plan is built before locking because it only reads tables that never change after
    // construction.
    const auto plan = layoutOf (half.points, half.bits, half.reversed, half.twiddles);
    lock();
#if LUMENITE_FFT_AVX
    // Checked per call, so allowWideVectors takes effect without rebuilding anything. The passes
    // take nonNegativeOnly in the opposite sense.
    if (useWideVectors())
        wide::forwardReal (plan,
                           alignedStart (splitRe),
                           alignedStart (splitIm),
                           data,
                           !nonNegativeOnly,
                           alignedStart (scratchRe),
                           alignedStart (scratchIm));
    else
#endif
        base::forwardReal (plan,
                           alignedStart (splitRe),
                           alignedStart (splitIm),
                           data,
                           !nonNegativeOnly,
                           alignedStart (scratchRe),
                           alignedStart (scratchIm));
    unlock();
}

void Real_FFT::inverseReal (float* data) const noexcept
{
    const auto plan = layoutOf (half.points, half.bits, half.reversed, half.twiddles);
    lock();
#if LUMENITE_FFT_AVX
    if (useWideVectors())
        wide::inverseReal (plan,
                           alignedStart (splitRe),
                           alignedStart (splitIm),
                           data,
                           alignedStart (scratchRe),
                           alignedStart (scratchIm));
    else
#endif
        base::inverseReal (plan,
                           alignedStart (splitRe),
                           alignedStart (splitIm),
                           data,
                           alignedStart (scratchRe),
                           alignedStart (scratchIm));
    unlock();
}

void Real_FFT::perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept
{
    // std::complex<float> is laid out as two floats, real part first.
    const auto* in = reinterpret_cast<const float*> (input);
    auto* out = reinterpret_cast<float*> (output);
    // The complex transform uses the full-size plan; the real ones use the half-size plan.
    const auto plan = layoutOf (full.points, full.bits, full.reversed, full.twiddles);
    lock();
#if LUMENITE_FFT_AVX
    if (useWideVectors())
        wide::complexTransform (plan, in, out, inverse, alignedStart (scratchRe), alignedStart (scratchIm));
    else
#endif
        base::complexTransform (plan, in, out, inverse, alignedStart (scratchRe), alignedStart (scratchIm));
    unlock();
}

//==============================================================================
// juce::dsp::FFT finds its engines in a list that each engine joins when its registration object
// is constructed. The types are defined in juce_FFT.cpp only; these are the same definitions
// (Debian's JUCE 7.0.5), which the one-definition rule allows in a second translation unit.
namespace juce::dsp
{
// The order and signatures of these virtual functions fix the vtable layout that juce::dsp::FFT
// calls through.
struct FFT::Instance
{
    virtual ~Instance() = default;
    virtual void perform (const Complex<float>* input, Complex<float>* output, bool inverse) const noexcept = 0;
    virtual void performRealOnlyForwardTransform (float*, bool) const noexcept = 0;
    virtual void performRealOnlyInverseTransform (float*) const noexcept = 0;
};

struct FFT::Engine
{
    Engine (int priorityToUse)
        : enginePriority (priorityToUse)
    {
        auto& list = getEngines();
        list.add (this);
        // Sorted by descending priority after each insertion. std::sort is not stable, so engines
        // of equal priority end in an unspecified order.
        std::sort (
            list.begin(), list.end(), [] (Engine* a, Engine* b) { return b->enginePriority < a->enginePriority; });
    }

    virtual ~Engine() = default;

    virtual FFT::Instance* create (int order) const = 0;

    //==============================================================================
    static FFT::Instance* createBestEngineForPlatform (int order)
    {
        // The first engine whose create returns non-null wins, so an engine that returns nullptr
        // hands the order to the lower-ranked ones.
        for (auto* engine : getEngines())
            if (auto* instance = engine->create (order))
                return instance;

        jassertfalse; // This should never happen as the fallback engine should always work!
        return nullptr;
    }

private:
    static Array<Engine*>& getEngines()
    {
        // A function-local static, so the list is constructed before any engine's constructor uses
        // it, whatever the order of static initialization across translation units.
        static Array<Engine*> engines;
        return engines;
    }

    int enginePriority; // used so that faster engines have priority over slower ones
};

template <typename InstanceToUse>
struct FFT::EngineImpl : public FFT::Engine
{
    EngineImpl()
        : FFT::Engine (InstanceToUse::priority)
    {
    }
    FFT::Instance* create (int order) const override { return InstanceToUse::create (order); }
};
} // namespace juce::dsp

namespace
{
struct Real_FFT_Instance final : public juce::dsp::FFT::Instance
{
    // Above JUCE's fallback (-1), below its FFTW (3 or 10) and IPP engines (8, 9).
    static constexpr int priority = 2;

    static Real_FFT_Instance* create (int order)
    {
        if (order < Real_FFT::minimumOrder || order > Real_FFT::maximumOrder)
            return nullptr; // the fallback serves the trivial sizes
        return new Real_FFT_Instance (order);
    }

    explicit Real_FFT_Instance (int order)
        : fft (order)
    {
    }

    void perform (const juce::dsp::Complex<float>* input,
                  juce::dsp::Complex<float>* output,
                  bool inverse) const noexcept override
    {
        fft.perform (input, output, inverse);
    }

    void performRealOnlyForwardTransform (float* data, bool nonNegativeOnly) const noexcept override
    {
        fft.forwardReal (data, nonNegativeOnly);
    }

    void performRealOnlyInverseTransform (float* data) const noexcept override { fft.inverseReal (data); }

    // Its transforms are const and lock internally, and the scratch is mutable, so the const
    // Instance methods can call it directly.
    Real_FFT fft;
};
} // namespace

void Real_FFT::registerWithJuce()
{
    // A function-local static: it is constructed and registered once, thread-safely, on the first
    // call. Only FFT objects created after that call can pick this engine.
    static const juce::dsp::FFT::EngineImpl<Real_FFT_Instance> engine;
    juce::ignoreUnused (engine);
}
