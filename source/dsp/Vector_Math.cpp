#include "Vector_Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__GNUC__) && defined(__x86_64__)
// Four lanes where the processor has AVX2, chosen at run time.
#include <immintrin.h>
#define LUMENITE_VECTOR_MATH_AVX2 1
#endif

namespace
{
constexpr double expLimit = 708.0;

#if LUMENITE_VECTOR_MATH_AVX2
#define LUMENITE_AVX2 __attribute__ ((target ("avx2")))

// The reductions and polynomials are the classic ones of the freely distributable fdlibm
// (e_log.c, e_exp.c): under one unit in the last place each, here on four lanes. No fused
// multiply-adds, so every lane rounds as the scalar formula would.
constexpr double ln2Hi = 6.93147180369123816490e-01;
constexpr double ln2Lo = 1.90821492927058770002e-10;

LUMENITE_AVX2 inline __m256d set (double v) noexcept { return _mm256_set1_pd (v); }

// c0 + x (c1 + x (c2 + ...)), multiplications and additions rounded one by one.
LUMENITE_AVX2 inline __m256d horner (__m256d, double c0) noexcept { return set (c0); }

template <typename... Rest>
LUMENITE_AVX2 inline __m256d horner (__m256d x, double c0, double c1, Rest... rest) noexcept
{
    return _mm256_add_pd (set (c0), _mm256_mul_pd (x, horner (x, c1, rest...)));
}

LUMENITE_AVX2 inline __m256d logQuad (__m256d x) noexcept
{
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)).
    const __m256i bits = _mm256_castpd_si256 (x);
    const __m256i mantissaBits = _mm256_or_si256 (_mm256_and_si256 (bits, _mm256_set1_epi64x (0x000fffffffffffffLL)),
                                                  _mm256_set1_epi64x (0x3ff0000000000000LL));
    __m256d m = _mm256_castsi256_pd (mantissaBits);
    // The biased exponent as a double: its bits placed under 2^52, which is then subtracted.
    const __m256i exponentBits = _mm256_srli_epi64 (bits, 52);
    const __m256d magic = set (4503599627370496.0);
    __m256d e =
        _mm256_sub_pd (_mm256_castsi256_pd (_mm256_or_si256 (exponentBits, _mm256_castpd_si256 (magic))), magic);
    const __m256d above = _mm256_cmp_pd (m, set (1.4142135623730951), _CMP_GT_OQ);
    m = _mm256_blendv_pd (m, _mm256_mul_pd (m, set (0.5)), above);
    e = _mm256_add_pd (e, _mm256_and_pd (above, set (1.0)));
    const __m256d k = _mm256_sub_pd (e, set (1023.0));

    const __m256d f = _mm256_sub_pd (m, set (1.0));
    const __m256d hfsq = _mm256_mul_pd (_mm256_mul_pd (set (0.5), f), f);
    const __m256d s = _mm256_div_pd (f, _mm256_add_pd (set (2.0), f));
    const __m256d z = _mm256_mul_pd (s, s);
    const __m256d w = _mm256_mul_pd (z, z);
    const __m256d t1 =
        _mm256_mul_pd (w, horner (w, 3.999999999940941908e-01, 2.222219843214978396e-01, 1.531383769920937332e-01));
    const __m256d t2 = _mm256_mul_pd (
        z,
        horner (
            w, 6.666666666666735130e-01, 2.857142874366239149e-01, 1.818357216161805012e-01, 1.479819860511658591e-01));
    const __m256d r = _mm256_add_pd (t2, t1);

    // k ln2_hi - ((hfsq - (s (hfsq + R) + k ln2_lo)) - f)
    const __m256d inner = _mm256_add_pd (_mm256_mul_pd (s, _mm256_add_pd (hfsq, r)), _mm256_mul_pd (k, set (ln2Lo)));
    return _mm256_sub_pd (_mm256_mul_pd (k, set (ln2Hi)), _mm256_sub_pd (_mm256_sub_pd (hfsq, inner), f));
}

LUMENITE_AVX2 inline __m256d expQuad (__m256d x) noexcept
{
    // Lanes outside +-expLimit are replaced by the caller; the clamp keeps 2^k representable.
    x = _mm256_min_pd (_mm256_max_pd (x, set (-expLimit)), set (expLimit));

    // x = k ln2 + r with |r| <= ln2 / 2; r carried as hi - lo.
    const __m256d k = _mm256_round_pd (_mm256_mul_pd (x, set (1.44269504088896338700e+00)),
                                       _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d hi = _mm256_sub_pd (x, _mm256_mul_pd (k, set (ln2Hi)));
    const __m256d lo = _mm256_mul_pd (k, set (ln2Lo));
    const __m256d r = _mm256_sub_pd (hi, lo);

    const __m256d t = _mm256_mul_pd (r, r);
    const __m256d p = horner (t,
                              1.66666666666666019037e-01,
                              -2.77777777770155933842e-03,
                              6.61375632143793436117e-05,
                              -1.65339022054652515390e-06,
                              4.13813679705723846039e-08);
    const __m256d c = _mm256_sub_pd (r, _mm256_mul_pd (t, p));
    // 1 - ((lo - (r c) / (2 - c)) - hi)
    const __m256d y = _mm256_sub_pd (
        set (1.0),
        _mm256_sub_pd (_mm256_sub_pd (lo, _mm256_div_pd (_mm256_mul_pd (r, c), _mm256_sub_pd (set (2.0), c))), hi));

    // 2^k from the exponent field; |k| <= 1022 after the clamp.
    const __m128i k32 = _mm256_cvtpd_epi32 (k);
    const __m256i biased = _mm256_add_epi64 (_mm256_cvtepi32_epi64 (k32), _mm256_set1_epi64x (1023));
    const __m256d scale = _mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52));
    return _mm256_mul_pd (y, scale);
}

enum class Function
{
    log,
    exp
};

// One quad of the function; lanes outside its fast range (zero, subnormal, huge or not a number)
// take the scalar function instead.
template <Function function>
LUMENITE_AVX2 inline __m256d runQuad (__m256d x) noexcept
{
    constexpr bool isLog = function == Function::log;
    const double low = isLog ? std::numeric_limits<double>::min() : -expLimit;
    const double high = isLog ? std::numeric_limits<double>::max() : expLimit;
    const __m256d y = isLog ? logQuad (x) : expQuad (x);
    const __m256d inside =
        _mm256_and_pd (_mm256_cmp_pd (x, set (low), _CMP_GE_OQ), _mm256_cmp_pd (x, set (high), _CMP_LE_OQ));
    if (_mm256_movemask_pd (inside) == 0xf)
        return y;

    double lanes[4], results[4];
    _mm256_storeu_pd (lanes, x);
    _mm256_storeu_pd (results, y);
    for (int j = 0; j < 4; ++j)
        if (!(lanes[j] >= low && lanes[j] <= high))
            results[j] = isLog ? std::log (lanes[j]) : std::exp (lanes[j]);
    return _mm256_loadu_pd (results);
}

// Four at a time; the last few through a padded copy. in and out may be the same array.
template <Function function>
LUMENITE_AVX2 void runBlock (const double* in, double* out, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd (out + i, runQuad<function> (_mm256_loadu_pd (in + i)));
    if (i < n)
    {
        double lanes[4] = {1.0, 1.0, 1.0, 1.0};
        std::copy (in + i, in + n, lanes);
        _mm256_storeu_pd (lanes, runQuad<function> (_mm256_loadu_pd (lanes)));
        std::copy (lanes, lanes + (n - i), out + i);
    }
}

const bool cpuHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#undef LUMENITE_AVX2
#endif
} // namespace

namespace Vector_Math
{
bool usesVectorForms() noexcept
{
#if LUMENITE_VECTOR_MATH_AVX2
    return cpuHasAvx2;
#else
    return false;
#endif
}

void logs (const double* in, double* out, int n) noexcept
{
#if LUMENITE_VECTOR_MATH_AVX2
    if (cpuHasAvx2)
        return runBlock<Function::log> (in, out, n);
#endif
    for (int i = 0; i < n; ++i)
        out[i] = std::log (in[i]);
}

void exps (const double* in, double* out, int n) noexcept
{
#if LUMENITE_VECTOR_MATH_AVX2
    if (cpuHasAvx2)
        return runBlock<Function::exp> (in, out, n);
#endif
    for (int i = 0; i < n; ++i)
        out[i] = std::exp (in[i]);
}
} // namespace Vector_Math
