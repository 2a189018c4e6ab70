/*
 * Writes a juce::Image to a PNG file with libpng, either as 8-bit RGBA or as a palette image of at
 * most 256 colours. write converts the image to packed ARGB pixels and writes them to a temporary
 * file, which is then renamed. When indexed, quantise builds the palette: it keeps every colour if
 * there are few enough, and otherwise uses a median cut and maps each colour to its nearest entry.
 * It then sorts the palette so translucent entries come first, matching the tRNS chunk that
 * writeFile emits.
 */
#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace ArtPng
{
namespace
{
// Extracts one 8-bit channel from a packed ARGB value; shift is one of the shifts table entries.
int channel (std::uint32_t c, int shift) { return (int) ((c >> shift) & 0xffu); }

// One distinct ARGB value and the number of pixels that use it.
struct Colour
{
    std::uint32_t argb;
    std::uint64_t count;
};

// A box of the median cut: a range of the colour list.
struct Box
{
    // A half-open range [begin, end) into the colour list, which is reordered in place as boxes
    // are cut.
    std::size_t begin, end;
};

// Channel shifts in the order alpha, red, green, blue.
constexpr int shifts[4] = {24, 16, 8, 0};

// Returns the index into shifts (0 = alpha to 3 = blue) of the channel with the largest max - min
// spread, and writes that spread to range. Ties keep the earlier channel, because the comparison
// is strict.
int widestChannel (const std::vector<Colour>& colours, const Box& box, int& range)
{
    int best = 0;
    range = -1;
    for (int c = 0; c < 4; ++c)
    {
        int lo = 255, hi = 0;
        for (auto i = box.begin; i < box.end; ++i)
        {
            const int v = channel (colours[i].argb, shifts[c]);
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        if (hi - lo > range)
        {
            range = hi - lo;
            best = c;
        }
    }
    return best;
}

// The count-weighted mean of each channel, rounded to nearest by adding total / 2. The box must
// hold at least one colour, or total would be zero.
std::uint32_t average (const std::vector<Colour>& colours, const Box& box)
{
    std::uint64_t sum[4] = {0, 0, 0, 0}, total = 0;
    for (auto i = box.begin; i < box.end; ++i)
    {
        for (int c = 0; c < 4; ++c)
            sum[c] += (std::uint64_t) channel (colours[i].argb, shifts[c]) * colours[i].count;
        total += colours[i].count;
    }
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
        result |= (std::uint32_t) ((sum[c] + total / 2) / total) << shifts[c];
    return result;
}

// Squared channel distance with alpha counted twice. Even the largest case, 5 * 255², fits easily
// in a long.
long distance (std::uint32_t a, std::uint32_t b)
{
    long d = 0;
    for (int c = 0; c < 4; ++c)
    {
        const long v = channel (a, shifts[c]) - channel (b, shifts[c]);
        d += (c == 0 ? 2 : 1) * v * v;
    }
    return d;
}
} // namespace

Pixels fromImage (const juce::Image& image)
{
    Pixels p;
    p.width = image.getWidth();
    p.height = image.getHeight();
    p.argb.resize ((std::size_t) p.width * (std::size_t) p.height);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            auto c = data.getPixelColour (x, y).getARGB();
            // Every colour with alpha 0 becomes 0, so all invisible pixels share a single value
            // and a single palette entry.
            if ((c >> 24) == 0)
                c = 0; // one transparent colour
            p.argb[(std::size_t) y * (std::size_t) p.width + (std::size_t) x] = c;
        }
    return p;
}

void quantise (const Pixels& pixels, std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices)
{
    // Sorting and then merging runs gives each distinct colour once, in ascending order, with its
    // pixel count. A value of 0, if present, is therefore first.
    auto sorted = pixels.argb;
    std::sort (sorted.begin(), sorted.end());

    std::vector<Colour> colours;
    for (auto c : sorted)
    {
        if (!colours.empty() && colours.back().argb == c)
            ++colours.back().count;
        else
            colours.push_back ({c, 1});
    }

    palette.clear();
    std::vector<std::uint32_t> mapped (colours.size());

    // At most 256 distinct colours fit the palette exactly, so each colour maps to itself.
    if (colours.size() <= 256)
    {
        for (std::size_t i = 0; i < colours.size(); ++i)
        {
            palette.push_back (colours[i].argb);
            mapped[i] = colours[i].argb;
        }
    }
    else
    {
        // Fully transparent pixels keep their own entry; the rest is cut into boxes.
        const bool hasTransparent = colours.front().argb == 0;
        const std::size_t first = hasTransparent ? 1 : 0;
        const std::size_t boxesWanted = hasTransparent ? 255 : 256;

        std::vector<Box> boxes{{first, colours.size()}};
        while (boxes.size() < boxesWanted)
        {
            // The box with the largest spread, weighted by how many pixels it holds.
            std::size_t chosen = boxes.size();
            double bestScore = 0.0;
            for (std::size_t b = 0; b < boxes.size(); ++b)
            {
                // A box with one colour cannot be split. Any box with two or more distinct colours
                // has a range of at least 1, so its score is positive.
                if (boxes[b].end - boxes[b].begin < 2)
                    continue;
                int range = 0;
                widestChannel (colours, boxes[b], range);
                std::uint64_t count = 0;
                for (auto i = boxes[b].begin; i < boxes[b].end; ++i)
                    count += colours[i].count;
                // Squared range times the square root of the pixel count. Wide boxes are favoured,
                // but boxes used by many pixels still win over rare outliers.
                const double score = (double) range * (double) range * std::sqrt ((double) count);
                if (score > bestScore)
                {
                    bestScore = score;
                    chosen = b;
                }
            }
            // Every box is down to a single colour, so no more splits are possible.
            if (chosen == boxes.size())
                break;

            const Box box = boxes[chosen];
            int range = 0;
            const int c = widestChannel (colours, box, range);
            // Sorting by the widest channel, with the full value as a tie-break, makes the order
            // within the box deterministic. This breaks the list's global ascending order, which
            // is why the lookup below is built and sorted again.
            std::sort (colours.begin() + (long) box.begin,
                       colours.begin() + (long) box.end,
                       [c] (const Colour& a, const Colour& b)
                       {
                           const int va = channel (a.argb, shifts[c]), vb = channel (b.argb, shifts[c]);
                           return va != vb ? va < vb : a.argb < b.argb;
                       });
            std::uint64_t total = 0;
            for (auto i = box.begin; i < box.end; ++i)
                total += colours[i].count;
            std::uint64_t running = 0;
            std::size_t split = box.begin + 1;
            // Splits at the weighted median: the first point where the running count reaches half.
            // For counts 5, 1, 1, 1 (total 8), the first colour alone gives 10 >= 8, so it becomes
            // a box of its own. Since i stops at end - 1, both halves are non-empty.
            for (auto i = box.begin; i < box.end - 1; ++i)
            {
                running += colours[i].count;
                split = i + 1;
                if (running * 2 >= total)
                    break;
            }
            boxes[chosen] = {box.begin, split};
            boxes.push_back ({split, box.end});
        }

        // The reserved transparent entry, followed by one average per box.
        if (hasTransparent)
            palette.push_back (0);
        for (const auto& box : boxes)
            palette.push_back (average (colours, box));

        // Every colour goes to its nearest palette entry (the boxes only seed the palette).
        for (std::size_t i = 0; i < colours.size(); ++i)
        {
            // The transparent colour keeps entry 0, and entry 0 is skipped as a candidate for all
            // other colours.
            if (colours[i].argb == 0)
            {
                mapped[i] = 0;
                continue;
            }
            std::size_t best = 0;
            long bestDistance = -1;
            for (std::size_t p = 0; p < palette.size(); ++p)
            {
                if (palette[p] == 0)
                    continue;
                const long d = distance (colours[i].argb, palette[p]);
                if (bestDistance < 0 || d < bestDistance)
                {
                    bestDistance = d;
                    best = p;
                }
            }
            mapped[i] = palette[best];
        }
    }

    // Palette order: translucent entries first (a short transparency chunk), then by value.
    std::sort (palette.begin(),
               palette.end(),
               [] (std::uint32_t a, std::uint32_t b)
               {
                   const bool ta = (a >> 24) != 255, tb = (b >> 24) != 255;
                   return ta != tb ? ta : a < b;
               });
    // Box averages can coincide; after sorting, the duplicates are adjacent, so unique removes
    // them.
    palette.erase (std::unique (palette.begin(), palette.end()), palette.end());

    // Colour list sorted by value again, for the look-up of every pixel.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup (colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // Binary search with the same ordering as the palette sort. Every mapped value is in the
        // palette, and the palette has at most 256 entries, so the index fits a byte.
        const auto it = std::lower_bound (palette.begin(),
                                          palette.end(),
                                          mapped[i],
                                          [] (std::uint32_t a, std::uint32_t b)
                                          {
                                              const bool ta = (a >> 24) != 255, tb = (b >> 24) != 255;
                                              return ta != tb ? ta : a < b;
                                          });
        lookup[i] = {colours[i].argb, (std::uint8_t) (it - palette.begin())};
    }
    // Sorted by colour value so each pixel can be found by binary search. Every pixel's value is
    // in colours, so the search always lands on a match.
    std::sort (lookup.begin(), lookup.end());

    indices.resize (pixels.argb.size());
    for (std::size_t i = 0; i < pixels.argb.size(); ++i)
    {
        const auto it = std::lower_bound (lookup.begin(),
                                          lookup.end(),
                                          pixels.argb[i],
                                          [] (const std::pair<std::uint32_t, std::uint8_t>& e, std::uint32_t v)
                                          { return e.first < v; });
        indices[i] = it->second;
    }
}

namespace
{
// Frees the libpng structures and closes the file on every return path, including the early
// failures and the setjmp return.
struct PngFile
{
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PngFile()
    {
        if (png != nullptr)
            png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
        if (file != nullptr)
            std::fclose (file);
    }
};

bool writeFile (const std::string& path, const Pixels& pixels, bool indexed)
{
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> rgba;
    if (indexed)
        quantise (pixels, palette, indices);
    else
    {
        // libpng's RGBA layout is byte order R, G, B, A, so each ARGB value is unpacked channel by
        // channel.
        rgba.resize (pixels.argb.size() * 4);
        for (std::size_t i = 0; i < pixels.argb.size(); ++i)
        {
            const auto c = pixels.argb[i];
            rgba[i * 4 + 0] = (std::uint8_t) (c >> 16);
            rgba[i * 4 + 1] = (std::uint8_t) (c >> 8);
            rgba[i * 4 + 2] = (std::uint8_t) c;
            rgba[i * 4 + 3] = (std::uint8_t) (c >> 24);
        }
    }

    PngFile out;
    out.file = std::fopen (path.c_str(), "wb");
    if (out.file == nullptr)
        return false;
    out.png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.png == nullptr)
        return false;
    out.info = png_create_info_struct (out.png);
    if (out.info == nullptr)
        return false;

    // These buffers are created before setjmp. When a libpng error jumps back to it, the return
    // false still runs their destructors along with PngFile's.
    std::vector<png_color> plte;
    std::vector<png_byte> trns;
    std::vector<png_bytep> rows ((std::size_t) pixels.height);

    if (setjmp (png_jmpbuf (out.png)))
        return false;

    png_init_io (out.png, out.file);
    png_set_compression_level (out.png, 9);
    png_set_compression_mem_level (out.png, 9);
    // Palette images are written unfiltered; RGBA lets libpng choose among all filters for each
    // row.
    png_set_filter (out.png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR (out.png,
                  out.info,
                  (png_uint_32) pixels.width,
                  (png_uint_32) pixels.height,
                  8,
                  indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                  PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);

    if (indexed)
    {
        for (auto c : palette)
        {
            plte.push_back ({(png_byte) (c >> 16), (png_byte) (c >> 8), (png_byte) c});
            // Only translucent entries get a tRNS value. quantise sorted them to the front, and
            // tRNS applies to the leading palette entries, so the counts line up.
            if ((c >> 24) != 255)
                trns.push_back ((png_byte) (c >> 24));
        }
        png_set_PLTE (out.png, out.info, plte.data(), (int) plte.size());
        if (!trns.empty())
            png_set_tRNS (out.png, out.info, trns.data(), (int) trns.size(), nullptr);
        for (int y = 0; y < pixels.height; ++y)
            rows[(std::size_t) y] = indices.data() + (std::size_t) y * (std::size_t) pixels.width;
    }
    else
    {
        for (int y = 0; y < pixels.height; ++y)
            rows[(std::size_t) y] = rgba.data() + (std::size_t) y * (std::size_t) pixels.width * 4;
    }

    png_write_info (out.png, out.info);
    png_write_image (out.png, rows.data());
    png_write_end (out.png, out.info);
    return true;
}
} // namespace

bool write (const juce::File& file, const juce::Image& image, bool indexed)
{
    // Written to a temporary sibling and renamed, so a failed run leaves no half file.
    const auto temp = file.getSiblingFile (file.getFileName() + ".tmp");
    // On any failure the partial temp file is removed. On success, the result is whatever the move
    // to the final name returns.
    if (!writeFile (temp.getFullPathName().toStdString(), fromImage (image), indexed))
    {
        temp.deleteFile();
        return false;
    }
    return temp.moveFileTo (file);
}
} // namespace ArtPng
