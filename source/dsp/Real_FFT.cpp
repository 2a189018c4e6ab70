#include "Real_FFT.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <thread>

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
        const float* __restrict w1r = twiddleRe.data() + h;
        const float* __restrict w1i = twiddleIm.data() + h;
        const float* __restrict w2r = twiddleRe.data() + 2 * h;
        const float* __restrict w2i = twiddleIm.data() + 2 * h;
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
            for (int k = 0; k < h; ++k)
            {
                // Stage h: (0, 1) and (2, 3) with the twiddle of k.
                const float ur = r1[k] * w1r[k] - i1[k] * w1i[k];
                const float ui = r1[k] * w1i[k] + i1[k] * w1r[k];
                const float vr = r3[k] * w1r[k] - i3[k] * w1i[k];
                const float vi = r3[k] * w1i[k] + i3[k] * w1r[k];
                const float a0r = r0[k] + ur, a0i = i0[k] + ui;
                const float a1r = r0[k] - ur, a1i = i0[k] - ui;
                const float a2r = r2[k] + vr, a2i = i2[k] + vi;
                const float a3r = r2[k] - vr, a3i = i2[k] - vi;

                // Stage 2h: (0, 2) with the twiddle of k, (1, 3) with that of k + h.
                const float sr = a2r * w2r[k] - a2i * w2i[k];
                const float si = a2r * w2i[k] + a2i * w2r[k];
                const float tr = a3r * w2r[k + h] - a3i * w2i[k + h];
                const float ti = a3r * w2i[k + h] + a3i * w2r[k + h];
                r0[k] = a0r + sr;
                i0[k] = a0i + si;
                r2[k] = a0r - sr;
                i2[k] = a0i - si;
                r1[k] = a1r + tr;
                i1[k] = a1i + ti;
                r3[k] = a1r - tr;
                i3[k] = a1i - ti;
            }
        }
    }

    // A last single stage when the number of stages left was odd.
    if (h < n)
    {
        const float* __restrict wr = twiddleRe.data() + h;
        const float* __restrict wi = twiddleIm.data() + h;
        float* __restrict r0 = re;
        float* __restrict i0 = im;
        float* __restrict r1 = r0 + h;
        float* __restrict i1 = i0 + h;
        for (int k = 0; k < h; ++k)
        {
            const float tr = r1[k] * wr[k] - i1[k] * wi[k];
            const float ti = r1[k] * wi[k] + i1[k] * wr[k];
            const float ar = r0[k], ai = i0[k];
            r1[k] = ar - tr;
            i1[k] = ai - ti;
            r0[k] = ar + tr;
            i0[k] = ai + ti;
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
