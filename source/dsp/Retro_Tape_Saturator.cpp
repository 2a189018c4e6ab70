#include "Retro_Tape_Saturator.h"

#include "SinePoly.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LUMENITE_TAPE_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Four-lane sums where the processor has AVX, chosen at run time. On Windows the build has every
// aligned vector move encoded as an unaligned one: mingw's GCC does not align the stack for
// 32-byte values.
#include <immintrin.h>
#define LUMENITE_TAPE_AVX 1
#endif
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

// Writes each sample's saturated pair at its position (and the mirror) and takes its history sum.
// A sample's sum reads taps at least four samples back; its two writes land where the following
// samples' taps do not reach (below their nearest tap, or the far mirror), so the order of the
// writes and the sums within a few samples does not matter.
void writeAndSum (double (*history)[2], const int32_t* positions, const Pair* saturated, Pair* sums, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        double* h = history[positions[j]];
        _mm_storeu_pd (h, saturated[j].v);
        _mm_storeu_pd (h + 2 * (Retro_Tape_Saturator::historyLength - 1), saturated[j].v);
        sums[j] = historySum<Pair> (Pair_History{h});
    }
}

#if LUMENITE_TAPE_AVX
// The taps of historySum by group, in its order of addition.
constexpr int tapGroup1[] = {130, 116, 112, 110, 106, 104, 100, 92, 86};
constexpr int tapGroup2[] = {82, 76, 74, 70, 64, 62, 56, 50, 46, 44, 40, 34, 32};
constexpr int tapGroup3[] = {26, 22, 20, 16, 14};
constexpr int tapGroup4[] = {10, 8, 6};
constexpr int tapGroup5[] = {5, 4};

template <size_t N>
__attribute__ ((target ("avx"))) inline __m256d sumOfTaps (const double* h, const int (&taps)[N]) noexcept
{
    __m256d sum = _mm256_loadu_pd (h + 2 * taps[0]);
    for (size_t t = 1; t < N; ++t)
        sum = _mm256_add_pd (sum, _mm256_loadu_pd (h + 2 * taps[t]));
    return sum;
}

// writeAndSum for two samples at a time where the second's position is the next slot down: one
// 256-bit load then holds a tap of both samples and both channels, and each lane does what
// historySum does.
__attribute__ ((target ("avx"))) void
writeAndSumAvx (double (*history)[2], const int32_t* positions, const Pair* saturated, Pair* sums, int n) noexcept
{
    const __m256d half = _mm256_set1_pd (0.5), scale = _mm256_set1_pd (0.0078125);
    int j = 0;
    for (; j + 1 < n; j += 2)
    {
        const int32_t p = positions[j];
        if (positions[j + 1] != p - 1)
        {
            writeAndSum (history, positions + j, saturated + j, sums + j, 1);
            --j;
            continue;
        }
        const double* h = history[p - 1];
        __m256d s = _mm256_mul_pd (sumOfTaps (h, tapGroup1), half);
        s = _mm256_mul_pd (_mm256_add_pd (s, sumOfTaps (h, tapGroup2)), half);
        s = _mm256_mul_pd (_mm256_add_pd (s, sumOfTaps (h, tapGroup3)), half);
        s = _mm256_mul_pd (_mm256_add_pd (s, sumOfTaps (h, tapGroup4)), half);
        s = _mm256_mul_pd (_mm256_add_pd (s, sumOfTaps (h, tapGroup5)), scale);
        sums[j] = _mm256_extractf128_pd (s, 1);
        sums[j + 1] = _mm256_castpd256_pd128 (s);

        for (int i = j; i < j + 2; ++i)
        {
            double* w = history[positions[i]];
            _mm_storeu_pd (w, saturated[i].v);
            _mm_storeu_pd (w + 2 * (Retro_Tape_Saturator::historyLength - 1), saturated[i].v);
        }
    }
    if (j < n)
        writeAndSum (history, positions + j, saturated + j, sums + j, n - j);
}

// The stereo step's coefficients, for the passes below.
struct Tape_Coefficients
{
    double k, inputTrim, outputTrim, fastReciprocal, slowReciprocal, lowSpeedReciprocal;
};

__attribute__ ((target ("avx"))) inline __m256d join (__m128d low, __m128d high) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (low), high, 1);
}

// saturatePair on four elements, the same operations.
__attribute__ ((target ("avx"))) inline __m256d saturateQuad (__m256d x) noexcept
{
    const __m256d signBit = _mm256_set1_pd (-0.0);
    const __m256d c = _mm256_min_pd (_mm256_andnot_pd (signBit, x), _mm256_set1_pd (angleLimit));
    const __m256d s = _mm256_mul_pd (c, c);
    const __m256d t =
        _mm256_sub_pd (_mm256_mul_pd (_mm256_set1_pd (0.00761000020429492), s), _mm256_set1_pd (0.1660500019788742));
    const __m256d y = _mm256_mul_pd (c, _mm256_add_pd (_mm256_set1_pd (1.0), _mm256_mul_pd (s, t)));
    const __m256d positive = _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GT_OS);
    return _mm256_or_pd (_mm256_and_pd (positive, y), _mm256_andnot_pd (positive, _mm256_xor_pd (y, signBit)));
}

// The input pass two samples at a time: a sample on the first states (low half) and the next on the
// second (high half), each lane doing what the stereo step does. Returns how many samples it did.
__attribute__ ((target ("avx"))) int inputPairsAvx (const double* l,
                                                    const double* r,
                                                    int n,
                                                    const Tape_Coefficients& c,
                                                    Pair& first,
                                                    Pair& second,
                                                    Pair* saturated) noexcept
{
    const __m256d k = _mm256_set1_pd (c.k), oneMinusK = _mm256_set1_pd (1.0 - c.k);
    const __m256d inTrim = _mm256_set1_pd (c.inputTrim);
    __m256d highpass = join (first.v, second.v);
    int j = 0;
    for (; j + 1 < n; j += 2)
    {
        const __m128d lv = _mm_loadu_pd (l + j), rv = _mm_loadu_pd (r + j);
        __m256d x = join (_mm_unpacklo_pd (lv, rv), _mm_unpackhi_pd (lv, rv));
        highpass = _mm256_add_pd (_mm256_mul_pd (oneMinusK, highpass), _mm256_mul_pd (k, x));
        x = _mm256_sub_pd (x, highpass);
        const __m256d y = saturateQuad (_mm256_mul_pd (x, inTrim));
        saturated[j] = _mm256_castpd256_pd128 (y);
        saturated[j + 1] = _mm256_extractf128_pd (y, 1);
    }
    first = _mm256_castpd256_pd128 (highpass);
    second = _mm256_extractf128_pd (highpass, 1);
    return j;
}

// The output pass two samples at a time, arranged as inputPairsAvx.
__attribute__ ((target ("avx"))) int outputPairsAvx (double* l,
                                                     double* r,
                                                     int n,
                                                     const Tape_Coefficients& c,
                                                     Pair& fastFirst,
                                                     Pair& slowFirst,
                                                     Pair& fastSecond,
                                                     Pair& slowSecond,
                                                     const Pair* saturated,
                                                     const Pair* sums) noexcept
{
    const __m256d fastReciprocal = _mm256_set1_pd (c.fastReciprocal);
    const __m256d slowReciprocal = _mm256_set1_pd (c.slowReciprocal);
    const __m256d lowSpeedReciprocal = _mm256_set1_pd (c.lowSpeedReciprocal);
    const __m256d outTrim = _mm256_set1_pd (c.outputTrim);
    __m256d fast = join (fastFirst.v, fastSecond.v), slow = join (slowFirst.v, slowSecond.v);
    int j = 0;
    for (; j + 1 < n; j += 2)
    {
        fast = _mm256_add_pd (_mm256_mul_pd (fast, fastReciprocal), join (saturated[j].v, saturated[j + 1].v));
        slow = _mm256_add_pd (_mm256_mul_pd (slow, slowReciprocal), join (sums[j].v, sums[j + 1].v));
        const __m256d z =
            _mm256_mul_pd (_mm256_mul_pd (_mm256_sub_pd (fast, _mm256_mul_pd (slow, slowReciprocal)), fastReciprocal),
                           lowSpeedReciprocal);
        const __m256d out = _mm256_mul_pd (saturateQuad (z), outTrim);
        const __m128d first = _mm256_castpd256_pd128 (out), second = _mm256_extractf128_pd (out, 1);
        _mm_storeu_pd (l + j, _mm_unpacklo_pd (first, second));
        _mm_storeu_pd (r + j, _mm_unpackhi_pd (first, second));
    }
    fastFirst = _mm256_castpd256_pd128 (fast);
    fastSecond = _mm256_extractf128_pd (fast, 1);
    slowFirst = _mm256_castpd256_pd128 (slow);
    slowSecond = _mm256_extractf128_pd (slow, 1);
    return j;
}

const bool cpuHasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
#endif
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
    // Both channels in one register, the arithmetic of processSample in three passes over chunks of
    // the block: the high-pass and input saturation, then the history writes and sums, then the
    // integrators and output saturation. Only the first and the last carry state from sample to
    // sample, so each pass is a short loop whose samples overlap instead of one long chain per sample.
    const auto pair = [] (double l, double r) { return Pair (_mm_set_pd (r, l)); };
    Pair highpassA = pair (left.highpassStateA, right.highpassStateA);
    Pair highpassB = pair (left.highpassStateB, right.highpassStateB);
    Pair fastA = pair (left.fastStateA, right.fastStateA), fastB = pair (left.fastStateB, right.fastStateB);
    Pair slowA = pair (left.slowStateA, right.slowStateA), slowB = pair (left.slowStateB, right.slowStateB);

    const Pair k (highpassAmount), oneMinusK (1.0 - highpassAmount), inTrim (inputTrim), outTrim (outputTrim);
    const Pair fastReciprocal (fastTaperReciprocal), slowReciprocal (slowTaperReciprocal);
    const Pair lowSpeedReciprocal (lowSpeedScaleReciprocal);

#if LUMENITE_TAPE_AVX
    const Tape_Coefficients coefficients{
        highpassAmount, inputTrim, outputTrim, fastTaperReciprocal, slowTaperReciprocal, lowSpeedScaleReciprocal};
#endif
    constexpr int chunkSize = 64;
    Pair saturated[chunkSize], sums[chunkSize];

    const auto inputStep = [&] (Pair& highpass, int i)
    {
        Pair x = pair (leftSamples[i], rightSamples[i]);
        highpass = oneMinusK * highpass + k * x;
        x = x - highpass;
        return saturatePair (x * inTrim);
    };
    const auto outputStep = [&] (Pair& fast, Pair& slow, Pair y, Pair sum, int i)
    {
        fast = fast * fastReciprocal + y;
        slow = slow * slowReciprocal + sum;
        const Pair z = (fast - slow * slowReciprocal) * fastReciprocal * lowSpeedReciprocal;

        const Pair out = saturatePair (z) * outTrim;
        _mm_storel_pd (leftSamples + i, out.v);
        _mm_storeh_pd (rightSamples + i, out.v);
    };

    for (int start = 0; start < count; start += chunkSize)
    {
        const int n = std::min (chunkSize, count - start);

        // Sample j of the chunk works on the A states when `alternate` held for it.
        const auto inputPass = [&] (Pair& first, Pair& second)
        {
            int j = 0;
#if LUMENITE_TAPE_AVX
            if (cpuHasAvx)
                j = inputPairsAvx (
                    leftSamples + start, rightSamples + start, n, coefficients, first, second, saturated);
#endif
            for (; j + 1 < n; j += 2)
            {
                saturated[j] = inputStep (first, start + j);
                saturated[j + 1] = inputStep (second, start + j + 1);
            }
            if (j < n)
                saturated[j] = inputStep (first, start + j);
        };
        if (alternate)
            inputPass (highpassA, highpassB);
        else
            inputPass (highpassB, highpassA);

        const bool firstAlternate = alternate;
        int32_t positions[chunkSize];
        for (int j = 0; j < n; ++j)
        {
            positions[j] = currentPosition();
            advance();
        }
#if LUMENITE_TAPE_AVX
        if (cpuHasAvx)
            writeAndSumAvx (tapeHistory, positions, saturated, sums, n);
        else
#endif
            writeAndSum (tapeHistory, positions, saturated, sums, n);

        const auto outputPass = [&] (Pair& fastFirst, Pair& slowFirst, Pair& fastSecond, Pair& slowSecond)
        {
            int j = 0;
#if LUMENITE_TAPE_AVX
            if (cpuHasAvx)
                j = outputPairsAvx (leftSamples + start,
                                    rightSamples + start,
                                    n,
                                    coefficients,
                                    fastFirst,
                                    slowFirst,
                                    fastSecond,
                                    slowSecond,
                                    saturated,
                                    sums);
#endif
            for (; j + 1 < n; j += 2)
            {
                outputStep (fastFirst, slowFirst, saturated[j], sums[j], start + j);
                outputStep (fastSecond, slowSecond, saturated[j + 1], sums[j + 1], start + j + 1);
            }
            if (j < n)
                outputStep (fastFirst, slowFirst, saturated[j], sums[j], start + j);
        };
        if (firstAlternate)
            outputPass (fastA, slowA, fastB, slowB);
        else
            outputPass (fastB, slowB, fastA, slowA);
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
