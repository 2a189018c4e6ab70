#include "LayerBlend.h"

#include <cstring>

// Vector forms for x86-64 (SSE2 always, AVX2 where the processor has it, chosen at run time),
// written for JUCE's little-endian pixel layouts: ARGB as the bytes B, G, R, A and RGB as B, G, R.
#if defined(__GNUC__) && defined(__x86_64__) && !JUCE_MAC
#include <immintrin.h>
#define LUMENITE_BLEND_VECTORS 1
#endif

namespace LayerBlend
{
namespace
{
void composeScalar (const juce::PixelARGB* beneath,
                    const juce::PixelARGB* middle,
                    const juce::PixelARGB* over,
                    juce::PixelRGB* out,
                    int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        auto p = beneath[i];
        p.blend (middle[i]);
        if (over != nullptr)
            p.blend (over[i]);
        out[i].set (p);
    }
}

#if LUMENITE_BLEND_VECTORS
// Each channel of dst becomes src + ((dst * (256 - srcAlpha)) >> 8), saturated, as
// juce::PixelARGB::blend computes it. The 16-bit lanes hold blue and red, and green and alpha, of
// one pixel each, so one multiply serves two channels (each product fits in 16 bits).
inline __m128i blend (__m128i dst, __m128i src) noexcept
{
    const __m128i lowBytes = _mm_set1_epi32 (0x00ff00ff);
    __m128i factor = _mm_sub_epi32 (_mm_set1_epi32 (256), _mm_srli_epi32 (src, 24));
    factor = _mm_or_si128 (factor, _mm_slli_epi32 (factor, 16));
    const __m128i blueRed = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_and_si128 (dst, lowBytes), factor), 8);
    const __m128i greenAlpha = _mm_andnot_si128 (lowBytes, _mm_mullo_epi16 (_mm_srli_epi16 (dst, 8), factor));
    return _mm_adds_epu8 (_mm_or_si128 (blueRed, greenAlpha), src);
}

inline __m128i load (const juce::PixelARGB* p) noexcept
{
    return _mm_loadu_si128 (static_cast<const __m128i*> (static_cast<const void*> (p)));
}

// Four pixels written as twelve bytes of RGB: their alpha bytes dropped.
inline void storeRgb (__m128i pixels, juce::PixelRGB* out) noexcept
{
    const auto a = (juce::uint64) _mm_cvtsi128_si64 (pixels);                              // pixels 0 and 1
    const auto b = (juce::uint64) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (pixels, pixels)); // pixels 2 and 3
    const juce::uint64 low = (a & 0xffffffu) | ((a >> 8) & 0xffffff000000u) | (b << 48);
    const auto high = (juce::uint32) (((b >> 16) & 0xffu) | ((b >> 24) & 0xffffff00u));
    auto* bytes = static_cast<char*> (static_cast<void*> (out));
    std::memcpy (bytes, &low, sizeof (low));
    std::memcpy (bytes + sizeof (low), &high, sizeof (high));
}

void composeSse2 (const juce::PixelARGB* beneath,
                  const juce::PixelARGB* middle,
                  const juce::PixelARGB* over,
                  juce::PixelRGB* out,
                  int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        auto p = blend (load (beneath + i), load (middle + i));
        if (over != nullptr)
            p = blend (p, load (over + i));
        storeRgb (p, out + i);
    }
    composeScalar (beneath + i, middle + i, over != nullptr ? over + i : nullptr, out + i, count - i);
}

#define LUMENITE_AVX2 __attribute__ ((target ("avx2")))

LUMENITE_AVX2 inline __m256i blend (__m256i dst, __m256i src) noexcept
{
    const __m256i lowBytes = _mm256_set1_epi32 (0x00ff00ff);
    __m256i factor = _mm256_sub_epi32 (_mm256_set1_epi32 (256), _mm256_srli_epi32 (src, 24));
    factor = _mm256_or_si256 (factor, _mm256_slli_epi32 (factor, 16));
    const __m256i blueRed = _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_and_si256 (dst, lowBytes), factor), 8);
    const __m256i greenAlpha = _mm256_andnot_si256 (lowBytes, _mm256_mullo_epi16 (_mm256_srli_epi16 (dst, 8), factor));
    return _mm256_adds_epu8 (_mm256_or_si256 (blueRed, greenAlpha), src);
}

LUMENITE_AVX2 inline __m256i load8 (const juce::PixelARGB* p) noexcept
{
    return _mm256_loadu_si256 (static_cast<const __m256i*> (static_cast<const void*> (p)));
}

// Eight pixels need 24 bytes of RGB, but each half is stored as 16: the 4 bytes after them are
// overwritten, so the caller leaves at least two more pixels of the row for later.
LUMENITE_AVX2 void composeAvx2 (const juce::PixelARGB* beneath,
                                const juce::PixelARGB* middle,
                                const juce::PixelARGB* over,
                                juce::PixelRGB* out,
                                int count) noexcept
{
    // Within each half: the twelve colour bytes first.
    const __m256i pack = _mm256_setr_epi8 (
        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 10 <= count; i += 8)
    {
        auto p = blend (load8 (beneath + i), load8 (middle + i));
        if (over != nullptr)
            p = blend (p, load8 (over + i));
        const __m256i packed = _mm256_shuffle_epi8 (p, pack);
        auto* bytes = static_cast<char*> (static_cast<void*> (out + i));
        _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (bytes)), _mm256_castsi256_si128 (packed));
        _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (bytes + 12)),
                          _mm256_extracti128_si256 (packed, 1));
    }
    composeSse2 (beneath + i, middle + i, over != nullptr ? over + i : nullptr, out + i, count - i);
}
#undef LUMENITE_AVX2

const bool cpuHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#endif
} // namespace

void composeRow (const juce::PixelARGB* beneath,
                 const juce::PixelARGB* middle,
                 const juce::PixelARGB* over,
                 juce::PixelRGB* out,
                 int count) noexcept
{
#if LUMENITE_BLEND_VECTORS
    if (cpuHasAvx2)
        composeAvx2 (beneath, middle, over, out, count);
    else
        composeSse2 (beneath, middle, over, out, count);
#else
    composeScalar (beneath, middle, over, out, count);
#endif
}

bool usesVectors() noexcept
{
#if LUMENITE_BLEND_VECTORS
    return true;
#else
    return false;
#endif
}
} // namespace LayerBlend
