/*
 * Blends rows of premultiplied ARGB pixels with the integer arithmetic of juce::PixelARGB::blend,
 * in scalar, SSE2 and AVX2 forms. The form is chosen at run time through cpuHasAvx2. composeRow
 * lays two or three rows over one output row, and drawRow draws one row onto another. Each vector
 * loop handles whole groups of pixels and hands the rest of the row to the next narrower form,
 * down to the scalar loop. SharedRows::build and Layer::analyse work out, once per picture, its
 * distinct rows and the visible columns of each row.
 */
#include "LayerBlend.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

// Vector forms for x86-64 (SSE2 always, AVX2 where the processor has it, chosen at run time),
// written for JUCE's little-endian pixel layouts: ARGB as the bytes B, G, R, A and RGB as B, G, R.
#if defined(__GNUC__) && defined(__x86_64__) && !JUCE_MAC
#include <immintrin.h>
// Set only for GCC-style compilers on x86-64 other than macOS. Everywhere else, only the scalar
// loops are built.
#define LUMENITE_BLEND_VECTORS 1
// Compiles single functions for AVX2 without requiring it of the whole file. These functions run
// only after cpuHasAvx2 has found the instructions.
#define LUMENITE_AVX2 __attribute__ ((target ("avx2")))
#endif

namespace LayerBlend
{
namespace
{
// Where the row goes: RGB drops alpha, ARGB keeps the pixels opaque, as drawing an RGB picture
// onto an ARGB one does.
inline void store (const juce::PixelARGB& p, juce::PixelRGB& out) noexcept { out.set (p); }

inline void store (juce::PixelARGB p, juce::PixelARGB& out) noexcept
{
    // The output is always made opaque, whatever alpha the blended pixel has.
    p.setAlpha (255);
    out = p;
}

#if LUMENITE_BLEND_VECTORS
inline __m128i load (const juce::PixelARGB* p) noexcept
{
    return _mm_loadu_si128 (static_cast<const __m128i*> (static_cast<const void*> (p)));
}

LUMENITE_AVX2 inline __m256i load8 (const juce::PixelARGB* p) noexcept
{
    return _mm256_loadu_si256 (static_cast<const __m256i*> (static_cast<const void*> (p)));
}
#endif

template <typename Out>
void composeScalar (const juce::PixelARGB* beneath,
                    const juce::PixelARGB* middle,
                    const juce::PixelARGB* over,
                    Out* out,
                    int count) noexcept
{
    // One pixel at a time, through JUCE's own blend. This is the reference the vector forms
    // reproduce.
    for (int i = 0; i < count; ++i)
    {
        auto p = beneath[i];
        p.blend (middle[i]);
        if (over != nullptr)
            p.blend (over[i]);
        store (p, out[i]);
    }
}

#if LUMENITE_BLEND_VECTORS
// Each channel of dst becomes src + ((dst * (256 - srcAlpha)) >> 8), saturated, as
// juce::PixelARGB::blend computes it. The 16-bit lanes hold blue and red, and green and alpha, of
// one pixel each, so one multiply serves two channels (each product fits in 16 bits).
inline __m128i blend (__m128i dst, __m128i src) noexcept
{
    const __m128i lowBytes = _mm_set1_epi32 (0x00ff00ff);
    // Puts 256 minus the source alpha in each 32-bit lane. With an alpha of 64, the factor is 192.
    __m128i factor = _mm_sub_epi32 (_mm_set1_epi32 (256), _mm_srli_epi32 (src, 24));
    // Copies the factor into the upper 16 bits as well, so that both 16-bit lanes of a pixel are
    // scaled by it.
    factor = _mm_or_si128 (factor, _mm_slli_epi32 (factor, 16));
    // A product is at most 255 * 256 = 65280, which fits in 16 bits. For example, a channel of 200
    // gives 200 * 192 >> 8 = 150.
    const __m128i blueRed = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_and_si128 (dst, lowBytes), factor), 8);
    // Green and alpha are shifted down and multiplied. Keeping only each product's high byte is
    // the shift right by 8, done in place.
    const __m128i greenAlpha = _mm_andnot_si128 (lowBytes, _mm_mullo_epi16 (_mm_srli_epi16 (dst, 8), factor));
    // A byte-wise saturating add, so a channel stops at 255 instead of wrapping.
    return _mm_adds_epu8 (_mm_or_si128 (blueRed, greenAlpha), src);
}

// Four pixels written as twelve bytes of RGB: their alpha bytes dropped.
inline void store4 (__m128i pixels, juce::PixelRGB* out) noexcept
{
    const auto a = (juce::uint64) _mm_cvtsi128_si64 (pixels);                              // pixels 0 and 1
    const auto b = (juce::uint64) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (pixels, pixels)); // pixels 2 and 3
    // Little-endian bytes B0 G0 R0 A0 B1 G1 R1 A1 become B0 G0 R0 B1 G1 R1 B2 G2. The last two
    // bytes are pixel 2's blue and green, taken from the bottom of b.
    const juce::uint64 low = (a & 0xffffffu) | ((a >> 8) & 0xffffff000000u) | (b << 48);
    // Pixel 2's red, followed by pixel 3's blue, green and red. Together with low, this makes
    // exactly 12 bytes.
    const auto high = (juce::uint32) (((b >> 16) & 0xffu) | ((b >> 24) & 0xffffff00u));
    auto* bytes = static_cast<char*> (static_cast<void*> (out));
    // memcpy writes only the 12 bytes, whatever the output's alignment.
    std::memcpy (bytes, &low, sizeof (low));
    std::memcpy (bytes + sizeof (low), &high, sizeof (high));
}

inline void store4 (__m128i pixels, juce::PixelARGB* out) noexcept
{
    _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (out)),
                      _mm_or_si128 (pixels, _mm_set1_epi32 ((int) 0xff000000u)));
}

template <typename Out>
void composeSse2 (const juce::PixelARGB* beneath,
                  const juce::PixelARGB* middle,
                  const juce::PixelARGB* over,
                  Out* out,
                  int count) noexcept
{
    int i = 0;
    // Whole groups of four pixels. The 0 to 3 left over go to the scalar loop.
    for (; i + 4 <= count; i += 4)
    {
        auto p = blend (load (beneath + i), load (middle + i));
        if (over != nullptr)
            p = blend (p, load (over + i));
        store4 (p, out + i);
    }
    composeScalar (beneath + i, middle + i, over != nullptr ? over + i : nullptr, out + i, count - i);
}

LUMENITE_AVX2 inline __m256i blend (__m256i dst, __m256i src) noexcept
{
    const __m256i lowBytes = _mm256_set1_epi32 (0x00ff00ff);
    __m256i factor = _mm256_sub_epi32 (_mm256_set1_epi32 (256), _mm256_srli_epi32 (src, 24));
    factor = _mm256_or_si256 (factor, _mm256_slli_epi32 (factor, 16));
    const __m256i blueRed = _mm256_srli_epi16 (_mm256_mullo_epi16 (_mm256_and_si256 (dst, lowBytes), factor), 8);
    const __m256i greenAlpha = _mm256_andnot_si256 (lowBytes, _mm256_mullo_epi16 (_mm256_srli_epi16 (dst, 8), factor));
    return _mm256_adds_epu8 (_mm256_or_si256 (blueRed, greenAlpha), src);
}

// Eight pixels need 24 bytes of RGB, but each half is stored as 16: the 4 bytes after them are
// overwritten, so the caller leaves at least two more pixels of the row for later.
LUMENITE_AVX2 inline void store8 (__m256i pixels, juce::PixelRGB* out) noexcept
{
    // Within each half: the twelve colour bytes first.
    const __m256i pack = _mm256_setr_epi8 (
        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // A -1 lane gives zero. The four padding bytes of each half are therefore zero, and they are
    // overwritten or lie past the eight pixels.
    const __m256i packed = _mm256_shuffle_epi8 (pixels, pack);
    auto* bytes = static_cast<char*> (static_cast<void*> (out));
    _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (bytes)), _mm256_castsi256_si128 (packed));
    // The upper half starts at byte 12, straight after the lower half's twelve colour bytes. It
    // also writes bytes 24 to 27, which belong to the next pixels.
    _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (bytes + 12)), _mm256_extracti128_si256 (packed, 1));
}

LUMENITE_AVX2 inline void store8 (__m256i pixels, juce::PixelARGB* out) noexcept
{
    _mm256_storeu_si256 (static_cast<__m256i*> (static_cast<void*> (out)),
                         _mm256_or_si256 (pixels, _mm256_set1_epi32 ((int) 0xff000000u)));
}

// Pixels an 8-pixel store may write beyond its own.
constexpr int overrun (const juce::PixelRGB*) { return 2; }
constexpr int overrun (const juce::PixelARGB*) { return 0; }

template <typename Out>
LUMENITE_AVX2 void composeAvx2 (const juce::PixelARGB* beneath,
                                const juce::PixelARGB* middle,
                                const juce::PixelARGB* over,
                                Out* out,
                                int count) noexcept
{
    int i = 0;
    // With RGB output, a group is taken only while two pixels remain after it. For a count of 10:
    // 0 + 8 + 2 <= 10, so one group runs, and the last 2 pixels go to composeSse2.
    for (; i + 8 + overrun (out) <= count; i += 8)
    {
        auto p = blend (load8 (beneath + i), load8 (middle + i));
        if (over != nullptr)
            p = blend (p, load8 (over + i));
        store8 (p, out + i);
    }
    composeSse2 (beneath + i, middle + i, over != nullptr ? over + i : nullptr, out + i, count - i);
}

LUMENITE_AVX2 void drawAvx2 (const juce::PixelARGB* src, juce::PixelARGB* dest, int count) noexcept
{
    int i = 0;
    // Blends in place, reading dest and writing the result back over it.
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256 (static_cast<__m256i*> (static_cast<void*> (dest + i)),
                             blend (load8 (dest + i), load8 (src + i)));
    for (; i < count; ++i)
        dest[i].blend (src[i]);
}

// Eight RGB pixels (24 bytes, read as 32: the caller leaves at least three more pixels of the
// row for later) as opaque ARGB.
LUMENITE_AVX2 void drawRgbAvx2 (const juce::PixelRGB* src, juce::PixelARGB* dest, int count) noexcept
{
    // Spreads each 3-byte pixel into 4 bytes, leaving the alpha byte zero for the OR below.
    const __m256i spread = _mm256_setr_epi8 (
        0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Moves bytes 12 to 27 into the upper half, so that each half starts with four whole RGB
    // pixels.
    const __m256i halves = _mm256_setr_epi32 (0, 1, 2, 3, 3, 4, 5, 6); // bytes 0-15 and 12-27
    const __m256i alpha = _mm256_set1_epi32 ((int) 0xff000000u);
    int i = 0;
    // One load reads 32 bytes, which is 10 2/3 RGB pixels, so 11 must lie in the row. With a count
    // of 11, one group runs and 3 pixels go to the scalar loop.
    for (; i + 11 <= count; i += 8)
    {
        const auto* bytes = static_cast<const char*> (static_cast<const void*> (src + i));
        const __m256i raw = _mm256_loadu_si256 (static_cast<const __m256i*> (static_cast<const void*> (bytes)));
        const __m256i pixels = _mm256_shuffle_epi8 (_mm256_permutevar8x32_epi32 (raw, halves), spread);
        _mm256_storeu_si256 (static_cast<__m256i*> (static_cast<void*> (dest + i)), _mm256_or_si256 (pixels, alpha));
    }
    for (; i < count; ++i)
        dest[i].set (src[i]);
}

const bool cpuHasAvx2 = []
{
    // Initialises the processor data that __builtin_cpu_supports reads; the check runs during
    // static initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#endif

template <typename Out>
void compose (const juce::PixelARGB* beneath,
              const juce::PixelARGB* middle,
              const juce::PixelARGB* over,
              Out* out,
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

} // namespace

template <typename Out>
void composeRow (const juce::PixelARGB* beneath,
                 const juce::PixelARGB* middle,
                 const juce::PixelARGB* over,
                 Out* out,
                 int count) noexcept
{
    compose (beneath, middle, over, out, count);
}

// Explicit instantiations: the header's template is defined here only for these two output types.
template void composeRow (const juce::PixelARGB*, const juce::PixelARGB*, const juce::PixelARGB*, juce::PixelRGB*, int);
template void
composeRow (const juce::PixelARGB*, const juce::PixelARGB*, const juce::PixelARGB*, juce::PixelARGB*, int);

void drawRow (const juce::PixelARGB* src, juce::PixelARGB* dest, int count) noexcept
{
#if LUMENITE_BLEND_VECTORS
    if (cpuHasAvx2)
    {
        drawAvx2 (src, dest, count);
        return;
    }
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (dest + i)),
                          blend (load (dest + i), load (src + i)));
    // The 0 to 3 pixels left after the groups of four.
    for (; i < count; ++i)
        dest[i].blend (src[i]);
#else
    for (int i = 0; i < count; ++i)
        dest[i].blend (src[i]);
#endif
}

void drawRow (const juce::PixelARGB* src, juce::PixelRGB* dest, int count) noexcept
{
    // Always scalar: there is no vector form for ARGB drawn onto RGB.
    for (int i = 0; i < count; ++i)
        dest[i].blend (src[i]);
}

void drawRow (const juce::PixelRGB* src, juce::PixelARGB* dest, int count) noexcept
{
#if LUMENITE_BLEND_VECTORS
    if (cpuHasAvx2)
    {
        drawRgbAvx2 (src, dest, count);
        return;
    }
#endif
    // The pixel becomes opaque, as in the AVX2 form's OR with 0xff000000.
    for (int i = 0; i < count; ++i)
        dest[i].set (src[i]);
}

void drawRow (const juce::PixelRGB* src, juce::PixelRGB* dest, int count) noexcept
{
    if (count > 0) // an empty row may come without pixels
        std::memcpy (static_cast<void*> (dest), src, (size_t) count * sizeof (juce::PixelRGB));
}

bool SharedRows::build (const juce::Image& image)
{
    // Emptied first, so every false return leaves the rows empty.
    pixels.clear();
    firstPixel.clear();
    if (!image.isValid() || image.getFormat() != juce::Image::ARGB)
        return false;
    const int w = image.getWidth(), h = image.getHeight();
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // One row's pixels only, without stride padding, so rows are compared by their pixels alone.
    const auto bytes = (size_t) w * sizeof (juce::PixelARGB);
    std::unordered_multimap<size_t, int> kept; // a row's hash: where its pixels start
    firstPixel.reserve ((size_t) h);
    for (int y = 0; y < h; ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        const auto hash = std::hash<std::string_view>() ({reinterpret_cast<const char*> (row), bytes});
        int first = -1;
        // Equal hashes may still differ, so each candidate's bytes are compared. The first match
        // wins.
        for (auto [at, end] = kept.equal_range (hash); at != end && first < 0; ++at)
            if (std::memcmp (pixels.data() + at->second, row, bytes) == 0)
                first = at->second;
        if (first < 0)
        {
            // Gives up before keeping a distinct row beyond h / maximumShare. For h = 100, 25 rows
            // are allowed, and the 26th distinct row fails.
            if ((int) kept.size() * maximumShare >= h)
            {
                pixels.clear();
                firstPixel.clear();
                return false;
            }
            // An offset into pixels, not a pointer, because pixels may move as it grows.
            first = (int) pixels.size();
            pixels.insert (pixels.end(), row, row + w);
            kept.emplace (hash, first);
        }
        firstPixel.push_back (first);
    }
    return true;
}

void Layer::analyse()
{
    // One range per row, reset before any return. An invalid picture keeps only empty ranges.
    visible.assign ((size_t) std::max (0, image.getHeight()), {});
    // A picture that is not ARGB leaves the shared rows empty.
    shared.build (image);
    if (!image.isValid())
        return;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // An RGB picture is opaque everywhere, so each of its rows spans its full width.
    const bool hasAlpha = image.getFormat() == juce::Image::ARGB;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // A pixel is hidden only when all four bytes are zero. Premultiplied, every transparent
        // pixel is zero.
        const auto shown = [&] (int x) {
            return !hasAlpha ||
                   reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getNativeARGB() != 0;
        };
        int from = 0, to = image.getWidth();
        while (from < to && !shown (from))
            ++from;
        // Trims only from the ends: transparent pixels inside the range stay in it. A fully
        // transparent row of width w ends as {w, w}, which is empty.
        while (to > from && !shown (to - 1))
            --to;
        visible[(size_t) y] = {from, to};
    }
}

bool usesVectors() noexcept
{
#if LUMENITE_BLEND_VECTORS
    // True whenever the vector forms are compiled in, whether or not the processor has AVX2.
    return true;
#else
    return false;
#endif
}
} // namespace LayerBlend
