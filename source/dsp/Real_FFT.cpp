#include "Real_FFT.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LUMENITE_FFT_SSE 1
#endif

namespace
{
#if LUMENITE_FFT_SSE
// Four lanes of float with the operators the butterflies use (each lane the scalar arithmetic).
struct Quad
{
    __m128 v;
    static Quad load (const float* p) noexcept { return {_mm_loadu_ps (p)}; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    friend Quad operator+ (Quad a, Quad b) noexcept { return {_mm_add_ps (a.v, b.v)}; }
    friend Quad operator- (Quad a, Quad b) noexcept { return {_mm_sub_ps (a.v, b.v)}; }
    friend Quad operator* (Quad a, Quad b) noexcept { return {_mm_mul_ps (a.v, b.v)}; }
};
constexpr int lanes = 4;
#else
struct Quad
{
    float v;
    static Quad load (const float* p) noexcept { return {*p}; }
    void store (float* p) const noexcept { *p = v; }
    friend Quad operator+ (Quad a, Quad b) noexcept { return {a.v + b.v}; }
    friend Quad operator- (Quad a, Quad b) noexcept { return {a.v - b.v}; }
    friend Quad operator* (Quad a, Quad b) noexcept { return {a.v * b.v}; }
};
constexpr int lanes = 1;
#endif
} // namespace

//==============================================================================
Real_FFT::Plan::Plan (int numPoints)
    : points (numPoints)
    , reversed ((size_t) numPoints)
    , twiddleRe ((size_t) numPoints)
    , twiddleIm ((size_t) numPoints)
{
    int bits = 0;
    while ((1 << bits) < points)
        ++bits;
    for (int i = 0; i < points; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed[(size_t) i] = r;
    }

    const double pi = 3.14159265358979323846;
    for (int h = 1; h < points; h *= 2)
        for (int k = 0; k < h; ++k)
        {
            const double angle = -pi * (double) k / (double) h;
            twiddleRe[(size_t) (h + k)] = (float) std::cos (angle);
            twiddleIm[(size_t) (h + k)] = (float) std::sin (angle);
        }
}

void Real_FFT::Plan::run (float* re, float* im) const noexcept
{
    const int n = points;

    if (n == 2)
    {
        const float ar = re[0], ai = im[0], br = re[1], bi = im[1];
        re[0] = ar + br;
        im[0] = ai + bi;
        re[1] = ar - br;
        im[1] = ai - bi;
        return;
    }

    // The first two stages at once: radix-4 butterflies, whose twiddles are 1 and -i.
    for (int i = 0; i < n; i += 4)
    {
        const float a0r = re[i] + re[i + 1], a0i = im[i] + im[i + 1];
        const float a1r = re[i] - re[i + 1], a1i = im[i] - im[i + 1];
        const float a2r = re[i + 2] + re[i + 3], a2i = im[i + 2] + im[i + 3];
        const float a3r = re[i + 2] - re[i + 3], a3i = im[i + 2] - im[i + 3];
        re[i] = a0r + a2r;
        im[i] = a0i + a2i;
        re[i + 2] = a0r - a2r;
        im[i + 2] = a0i - a2i;
        // a3 x -i = (a3i, -a3r)
        re[i + 1] = a1r + a3i;
        im[i + 1] = a1i - a3r;
        re[i + 3] = a1r - a3i;
        im[i + 3] = a1i + a3r;
    }

    // The remaining stages two at a time: each pass does the butterflies of stage h and of stage 2h
    // on four points k, k + h, k + 2h, k + 3h, with the same arithmetic as two separate passes (the
    // same results) but half the loads and stores.
    int h = 4;
    for (; 2 * h < n; h *= 4)
    {
        for (int start = 0; start < n; start += 4 * h)
        {
            float* __restrict r0 = re + start;
            float* __restrict i0 = im + start;
            float* __restrict r1 = r0 + h;
            float* __restrict i1 = i0 + h;
            float* __restrict r2 = r1 + h;
            float* __restrict i2 = i1 + h;
            float* __restrict r3 = r2 + h;
            float* __restrict i3 = i2 + h;
            // h is 4 or more and a power of two, so the lanes divide it.
            for (int k = 0; k < h; k += lanes)
            {
                const Quad w1r = Quad::load (twiddleRe.data() + h + k), w1i = Quad::load (twiddleIm.data() + h + k);
                const Quad w2r = Quad::load (twiddleRe.data() + 2 * h + k);
                const Quad w2i = Quad::load (twiddleIm.data() + 2 * h + k);
                const Quad w3r = Quad::load (twiddleRe.data() + 3 * h + k);
                const Quad w3i = Quad::load (twiddleIm.data() + 3 * h + k);
                const Quad x0r = Quad::load (r0 + k), x0i = Quad::load (i0 + k);
                const Quad x1r = Quad::load (r1 + k), x1i = Quad::load (i1 + k);
                const Quad x2r = Quad::load (r2 + k), x2i = Quad::load (i2 + k);
                const Quad x3r = Quad::load (r3 + k), x3i = Quad::load (i3 + k);

                // Stage h: (0, 1) and (2, 3) with the twiddle of k.
                const Quad ur = x1r * w1r - x1i * w1i;
                const Quad ui = x1r * w1i + x1i * w1r;
                const Quad vr = x3r * w1r - x3i * w1i;
                const Quad vi = x3r * w1i + x3i * w1r;
                const Quad a0r = x0r + ur, a0i = x0i + ui;
                const Quad a1r = x0r - ur, a1i = x0i - ui;
                const Quad a2r = x2r + vr, a2i = x2i + vi;
                const Quad a3r = x2r - vr, a3i = x2i - vi;

                // Stage 2h: (0, 2) with the twiddle of k, (1, 3) with that of k + h.
                const Quad sr = a2r * w2r - a2i * w2i;
                const Quad si = a2r * w2i + a2i * w2r;
                const Quad tr = a3r * w3r - a3i * w3i;
                const Quad ti = a3r * w3i + a3i * w3r;
                (a0r + sr).store (r0 + k);
                (a0i + si).store (i0 + k);
                (a0r - sr).store (r2 + k);
                (a0i - si).store (i2 + k);
                (a1r + tr).store (r1 + k);
                (a1i + ti).store (i1 + k);
                (a1r - tr).store (r3 + k);
                (a1i - ti).store (i3 + k);
            }
        }
    }

    // A last single stage when the number of stages left was odd.
    if (h < n)
    {
        for (int k = 0; k < h; k += lanes)
        {
            const Quad wr = Quad::load (twiddleRe.data() + h + k), wi = Quad::load (twiddleIm.data() + h + k);
            const Quad x1r = Quad::load (re + h + k), x1i = Quad::load (im + h + k);
            const Quad ar = Quad::load (re + k), ai = Quad::load (im + k);
            const Quad tr = x1r * wr - x1i * wi;
            const Quad ti = x1r * wi + x1i * wr;
            (ar - tr).store (re + h + k);
            (ai - ti).store (im + h + k);
            (ar + tr).store (re + k);
            (ai + ti).store (im + k);
        }
    }
}

//==============================================================================
Real_FFT::Real_FFT (int order)
    : size (1 << order)
    , half (1 << (order - 1))
    , full (1 << order)
    , splitRe ((size_t) (1 << (order - 1)))
    , splitIm ((size_t) (1 << (order - 1)))
    , scratchRe ((size_t) (1 << order))
    , scratchIm ((size_t) (1 << order))
{
    jassert (order >= minimumOrder && order <= maximumOrder);
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < size / 2; ++k)
    {
        const double angle = -2.0 * pi * (double) k / (double) size;
        splitRe[(size_t) k] = (float) std::cos (angle);
        splitIm[(size_t) k] = (float) std::sin (angle);
    }
}

void Real_FFT::lock() const noexcept
{
    while (busy.test_and_set (std::memory_order_acquire))
        std::this_thread::yield();
}

void Real_FFT::unlock() const noexcept { busy.clear (std::memory_order_release); }

void Real_FFT::forwardReal (float* data, bool nonNegativeOnly) const noexcept
{
    const int m = size / 2;
    lock();
    float* re = scratchRe.data();
    float* im = scratchIm.data();

    // The even samples as the real parts and the odd ones as the imaginary parts of m points.
    for (int i = 0; i < m; ++i)
    {
        const int j = half.reversed[(size_t) i];
        re[i] = data[2 * j];
        im[i] = data[2 * j + 1];
    }
    half.run (re, im);

    // Split into the spectrum of the even and the odd samples and combine them.
    data[0] = re[0] + im[0];
    data[1] = 0.0f;
    data[2 * m] = re[0] - im[0];
    data[2 * m + 1] = 0.0f;
    for (int k = 1; k < m; ++k)
    {
        const float zr = re[k], zi = im[k], mr = re[m - k], mi = im[m - k];
        const float er = (zr + mr) * 0.5f, ei = (zi - mi) * 0.5f;
        const float orr = (zi + mi) * 0.5f, oi = (mr - zr) * 0.5f;
        const float wr = splitRe[(size_t) k], wi = splitIm[(size_t) k];
        data[2 * k] = er + (wr * orr - wi * oi);
        data[2 * k + 1] = ei + (wr * oi + wi * orr);
    }
    unlock();

    if (!nonNegativeOnly)
        for (int k = 1; k < m; ++k)
        {
            data[2 * (size - k)] = data[2 * k];
            data[2 * (size - k) + 1] = -data[2 * k + 1];
        }
}

void Real_FFT::inverseReal (float* data) const noexcept
{
    const int m = size / 2;
    lock();
    float* re = scratchRe.data();
    float* im = scratchIm.data();

    // The spectrum of m complex points whose real parts are the even samples and imaginary parts
    // the odd ones, stored conjugated and bit-reversed: the inverse runs as a forward transform.
    for (int k = 0; k < m; ++k)
    {
        const float xr = data[2 * k], xi = data[2 * k + 1];
        const float mr = data[2 * (m - k)], mi = data[2 * (m - k) + 1];
        const float er = (xr + mr) * 0.5f, ei = (xi - mi) * 0.5f;
        const float fr = (xr - mr) * 0.5f, fi = (xi + mi) * 0.5f;
        const float wr = splitRe[(size_t) k], wi = splitIm[(size_t) k];
        const float orr = fr * wr + fi * wi, oi = fi * wr - fr * wi;
        const int j = half.reversed[(size_t) k];
        re[j] = er - oi;
        im[j] = -(ei + orr);
    }
    half.run (re, im);

    const float scale = 1.0f / (float) m;
    for (int i = 0; i < m; ++i)
    {
        data[2 * i] = re[i] * scale;
        data[2 * i + 1] = -im[i] * scale;
    }
    unlock();
}

void Real_FFT::perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept
{
    const float sign = inverse ? -1.0f : 1.0f;
    lock();
    float* re = scratchRe.data();
    float* im = scratchIm.data();
    for (int i = 0; i < size; ++i)
    {
        const auto& x = input[full.reversed[(size_t) i]];
        re[i] = x.real();
        im[i] = sign * x.imag();
    }
    full.run (re, im);

    const float scale = inverse ? 1.0f / (float) size : 1.0f;
    for (int i = 0; i < size; ++i)
        output[i] = {re[i] * scale, sign * im[i] * scale};
    unlock();
}

//==============================================================================
// juce::dsp::FFT finds its engines in a list that each engine joins when its registration object
// is constructed. The types are defined in juce_FFT.cpp only; these are the same definitions
// (Debian's JUCE 7.0.5), which the one-definition rule allows in a second translation unit.
namespace juce::dsp
{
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
        std::sort (
            list.begin(), list.end(), [] (Engine* a, Engine* b) { return b->enginePriority < a->enginePriority; });
    }

    virtual ~Engine() = default;

    virtual FFT::Instance* create (int order) const = 0;

    //==============================================================================
    static FFT::Instance* createBestEngineForPlatform (int order)
    {
        for (auto* engine : getEngines())
            if (auto* instance = engine->create (order))
                return instance;

        jassertfalse; // This should never happen as the fallback engine should always work!
        return nullptr;
    }

private:
    static Array<Engine*>& getEngines()
    {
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

    Real_FFT fft;
};
} // namespace

void Real_FFT::registerWithJuce()
{
    static const juce::dsp::FFT::EngineImpl<Real_FFT_Instance> engine;
    juce::ignoreUnused (engine);
}
