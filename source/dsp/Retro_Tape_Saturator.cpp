#include "Retro_Tape_Saturator.h"

#include "SinePoly.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LUMENITE_TAPE_SSE2 1
#endif

namespace
{
constexpr double angleLimit = 1.57079633;

// sin-shaped saturation of |x| up to pi/2, with the sign of x (zero counts as negative, giving -0).
inline double saturate (double x) noexcept
{
    // The same as std::fmin (a NaN magnitude gives the limit) without a library call.
    const double a = std::abs (x);
    const double y = sinePoly5 (a < angleLimit ? a : angleLimit);
    return x > 0.0 ? y : -y;
}

// Sum of the history taps, far taps weighted least. Each distance is 3 plus 1 or a prime. h[d]
// is the value d slots on; the same sum serves a plain double and a pair of them.
template <typename Slot, typename History>
inline Slot historySum (const History& h) noexcept
{
    const Slot g1 = h[130] + h[116] + h[112] + h[110] + h[106] + h[104] + h[100] + h[92] + h[86];
    const Slot g2 =
        h[82] + h[76] + h[74] + h[70] + h[64] + h[62] + h[56] + h[50] + h[46] + h[44] + h[40] + h[34] + h[32];
    const Slot g3 = h[26] + h[22] + h[20] + h[16] + h[14];
    const Slot g4 = h[10] + h[8] + h[6];
    const Slot g5 = h[5] + h[4];
    return ((((g1 * Slot (0.5) + g2) * Slot (0.5) + g3) * Slot (0.5) + g4) * Slot (0.5) + g5) * Slot (0.0078125);
}

// One history value as it sits in the interleaved history: the left or right element of a slot.
struct Lane
{
    const double* slot;
    double operator[] (int d) const noexcept { return slot[2 * d]; }
};

#if LUMENITE_TAPE_SSE2
// A left/right pair in one register, with the operators the shared code uses.
struct Pair
{
    __m128d v;
    Pair() = default;
    explicit Pair (double x) noexcept
        : v (_mm_set1_pd (x))
    {
    }
    Pair (__m128d x) noexcept
        : v (x)
    {
    }
    friend Pair operator+ (Pair a, Pair b) noexcept { return _mm_add_pd (a.v, b.v); }
    friend Pair operator- (Pair a, Pair b) noexcept { return _mm_sub_pd (a.v, b.v); }
    friend Pair operator* (Pair a, Pair b) noexcept { return _mm_mul_pd (a.v, b.v); }
};

// The slots of the interleaved history as pairs.
struct Pair_History
{
    const double* slot;
    Pair operator[] (int d) const noexcept { return _mm_loadu_pd (slot + 2 * d); }
};

// saturate() on both elements: the same operations (minpd gives the limit for a NaN magnitude, as
// the comparison does), and -y wherever x > 0 does not hold.
inline Pair saturatePair (Pair x) noexcept
{
    const __m128d signBit = _mm_set1_pd (-0.0);
    const __m128d a = _mm_andnot_pd (signBit, x.v);
    const Pair c = _mm_min_pd (a, _mm_set1_pd (angleLimit));
    const Pair s = c * c;
    const Pair y = c * (Pair (1.0) + s * (Pair (0.00761000020429492) * s - Pair (0.1660500019788742)));
    const __m128d positive = _mm_cmpgt_pd (x.v, _mm_setzero_pd());
    return _mm_or_pd (_mm_and_pd (positive, y.v), _mm_andnot_pd (positive, _mm_xor_pd (y.v, signBit)));
}
#endif
} // namespace

Retro_Tape_Saturator::Retro_Tape_Saturator()
    : inputTrim (std::pow (10.0, -0.09))
    , outputTrim (std::pow (10.0, -0.432))
{
}

void Retro_Tape_Saturator::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    overallScale = sampleRate * (1.0 / 44100.0);

    const double s = speedSetting;
    tapeSpeed = ((s * s) * (s * s) * 148.5 + 1.5) * 1.1;

    highpassAmount = tapeSpeed * 0.00232558 / overallScale;
    fastTaper = 1.0 + (tapeSpeed * 0.06666667) / overallScale;
    slowTaper = 1.0 + (2.0 / (tapeSpeed * tapeSpeed)) / overallScale;
    lowSpeedScale = (5.0 / tapeSpeed) * overallScale;
    fastTaperReciprocal = 1.0 / fastTaper;
    slowTaperReciprocal = 1.0 / slowTaper;
    lowSpeedScaleReciprocal = 1.0 / lowSpeedScale;
}

int32_t Retro_Tape_Saturator::currentPosition() noexcept
{
    if (historyPosition < 0 || historyPosition > historyLength - 1)
        historyPosition = historyLength - 1;
    return historyPosition;
}

void Retro_Tape_Saturator::advance() noexcept
{
    alternate = !alternate;
    --historyPosition;
}

double Retro_Tape_Saturator::processSample (double x, ChannelState& state, int channel, int32_t position) noexcept
{
    const double k = highpassAmount;
    double& highpass = alternate ? state.highpassStateA : state.highpassStateB;
    highpass = (1.0 - k) * highpass + k * x;
    x -= highpass;

    const double y = saturate (x * inputTrim);

    // Every value is written twice, 131 slots apart, so the taps read p + d without a wrap test.
    double* history = &tapeHistory[position][channel];
    history[0] = y;
    history[2 * (historyLength - 1)] = y;

    double& fast = alternate ? state.fastStateA : state.fastStateB;
    double& slow = alternate ? state.slowStateA : state.slowStateB;
    fast = fast * fastTaperReciprocal + y;
    slow = slow * slowTaperReciprocal + historySum<double> (Lane{history});
    const double z = (fast - slow * slowTaperReciprocal) * fastTaperReciprocal * lowSpeedScaleReciprocal;

    return saturate (z) * outputTrim;
}

void Retro_Tape_Saturator::processMono (double* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const int32_t p = currentPosition();
        samples[i] = processSample (samples[i], left, 0, p);
        advance();
    }
}

void Retro_Tape_Saturator::processStereo (double* leftSamples, double* rightSamples, int count) noexcept
{
#if LUMENITE_TAPE_SSE2
    // Both channels in one register, step for step the arithmetic of processSample.
    const auto pair = [] (double l, double r) { return Pair (_mm_set_pd (r, l)); };
    Pair highpassA = pair (left.highpassStateA, right.highpassStateA);
    Pair highpassB = pair (left.highpassStateB, right.highpassStateB);
    Pair fastA = pair (left.fastStateA, right.fastStateA), fastB = pair (left.fastStateB, right.fastStateB);
    Pair slowA = pair (left.slowStateA, right.slowStateA), slowB = pair (left.slowStateB, right.slowStateB);

    const Pair k (highpassAmount), oneMinusK (1.0 - highpassAmount), inTrim (inputTrim), outTrim (outputTrim);
    const Pair fastReciprocal (fastTaperReciprocal), slowReciprocal (slowTaperReciprocal);
    const Pair lowSpeedReciprocal (lowSpeedScaleReciprocal);

    // One step on the A or the B states; called in two branches, so that each set stays in registers.
    const auto step = [&] (Pair& highpass, Pair& fast, Pair& slow, int i, int32_t p)
    {
        Pair x = pair (leftSamples[i], rightSamples[i]);
        highpass = oneMinusK * highpass + k * x;
        x = x - highpass;

        const Pair y = saturatePair (x * inTrim);
        double* history = tapeHistory[p];
        _mm_storeu_pd (history, y.v);
        _mm_storeu_pd (history + 2 * (historyLength - 1), y.v);

        fast = fast * fastReciprocal + y;
        slow = slow * slowReciprocal + historySum<Pair> (Pair_History{history});
        const Pair z = (fast - slow * slowReciprocal) * fastReciprocal * lowSpeedReciprocal;

        const Pair out = saturatePair (z) * outTrim;
        _mm_storel_pd (leftSamples + i, out.v);
        _mm_storeh_pd (rightSamples + i, out.v);
    };

    for (int i = 0; i < count; ++i)
    {
        const int32_t p = currentPosition();
        if (alternate)
            step (highpassA, fastA, slowA, i, p);
        else
            step (highpassB, fastB, slowB, i, p);
        advance();
    }

    const auto store = [] (Pair v, double& l, double& r)
    {
        _mm_storel_pd (&l, v.v);
        _mm_storeh_pd (&r, v.v);
    };
    store (highpassA, left.highpassStateA, right.highpassStateA);
    store (highpassB, left.highpassStateB, right.highpassStateB);
    store (fastA, left.fastStateA, right.fastStateA);
    store (fastB, left.fastStateB, right.fastStateB);
    store (slowA, left.slowStateA, right.slowStateA);
    store (slowB, left.slowStateB, right.slowStateB);
#else
    for (int i = 0; i < count; ++i)
    {
        const int32_t p = currentPosition();
        leftSamples[i] = processSample (leftSamples[i], left, 0, p);
        rightSamples[i] = processSample (rightSamples[i], right, 1, p);
        advance();
    }
#endif
}
