/*
 * Decodes PNG data into JUCE images, trying a fast reader first and falling back to libpng. The
 * quick reader walks the chunks and inflates all image data at once with libdeflate into the
 * caller's reusable scratch block. It then unfilters each row and converts it to JUCE pixels.
 * Whatever it declines goes to the general libpng reader, which expands every format to 8-bit RGBA
 * first. Both give premultiplied ARGB when the file has alpha or transparency and RGB otherwise,
 * and both set originalImageHadAlpha. readPngShape reads just the header chunks so a picture's
 * size is known before decoding.
 */
#include "PngDecoder.h"

#include "gui/layers/LargePictures.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
// Largest picture accepted: the film strips are 17,810 pixels high.
constexpr uint32_t maxSide = 32768;
// 64 Mi pixels, which is 67,108,864. A 32768 x 2048 picture sits exactly at this limit.
constexpr size_t maxPixels = size_t (64) << 20;

bool sizeAccepted (uint32_t width, uint32_t height)
{
    // The product is taken in size_t. A 32768 x 32768 picture passes both side tests but is
    // refused here.
    return width != 0 && height != 0 && width <= maxSide && height <= maxSide && (size_t) width * height <= maxPixels;
}

//==============================================================================
// The general reader: libpng, for every kind of PNG.
namespace general
{
// Read cursor over the caller's bytes, handed to libpng as its io pointer.
struct Source
{
    const unsigned char* data;
    size_t size;
    size_t position;
};

void readBytes (png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<Source*> (png_get_io_ptr (png));
    // Compared by subtraction so a large count cannot wrap. Reading past the end raises a libpng
    // error, which jumps back out of the step that set the jump.
    if (count > source->size - source->position)
        png_error (png, "truncated");
    std::memcpy (out, source->data + source->position, count);
    source->position += count;
}

// Every libpng error jumps back to the active setjmp, so the step that set it returns false.
void onError (png_structp png, png_const_charp) { png_longjmp (png, 1); }

void onWarning (png_structp, png_const_charp) {}

struct Header
{
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
};

// The two steps that libpng may leave by a long jump hold no object with a destructor.
bool readHeader (png_structp png, png_infop info, Header& header)
{
    // A nonzero return means onError jumped back here.
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_info (png, info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!sizeAccepted (header.width, header.height))
        return false;

    // Decided from the file before any transform: an alpha colour type, or any tRNS chunk, even
    // one marking a single transparent colour in an RGB picture.
    header.alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid (png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16)
        png_set_strip_16 (png);
    // Palette, sub-8-bit and tRNS data all become 8-bit channels, with tRNS turned into a real
    // alpha channel.
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid (png, info, PNG_INFO_tRNS) != 0)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);
    // Adds an opaque alpha byte after colours that lack one, so every row comes out at 4 bytes per
    // pixel.
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    // Confirms the transforms gave 4 bytes per pixel (e.g. 4000 bytes for a 1000-pixel row), which
    // the row pointers in decode rely on.
    return png_get_rowbytes (png, info) == (size_t) header.width * 4;
}

bool readRows (png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    // The interlace handling set earlier lets this one call fill every row.
    png_read_image (png, rows);
    png_read_end (png, info);
    return true;
}

juce::Image decode (const void* data, size_t size)
{
    // Repeated here because decodePngWithLibpng reaches this reader directly.
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }

    Source source{static_cast<const unsigned char*> (data), size, 0};
    png_set_read_fn (png, &source, readBytes);
    // Only IHDR, PLTE, tRNS, IDAT and IEND matter here. Every other chunk is skipped unread: libpng
    // would otherwise allocate the length a text or profile chunk claims (up to 2 GB) before
    // finding the data isn't there.
    png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

    Header header;
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    bool ok = readHeader (png, info, header);
    if (ok)
    {
        // At most maxPixels * 4 bytes, since the header's size was already accepted.
        pixels.resize ((size_t) header.width * header.height * 4);
        rows.resize (header.height);
        for (size_t y = 0; y < header.height; ++y)
            rows[y] = pixels.data() + y * header.width * 4;
        ok = readRows (png, info, rows.data());
    }
    // The libpng structures are freed on both paths; rows still point into pixels, which lives on.
    png_destroy_read_struct (&png, &info, nullptr);
    if (!ok)
        return {};

    const int width = (int) header.width, height = (int) header.height;
    // Left uncleared because every pixel is written below.
    juce::Image image (header.alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    const bool withAlpha = image.hasAlphaChannel();
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* src = rows[(size_t) y];
        auto* dest = out.getLinePointer (y);
        // src moves by libpng's 4 bytes per pixel; dest moves by JUCE's own stride, which can
        // differ for RGB.
        for (int x = 0; x < width; ++x, src += 4, dest += out.pixelStride)
        {
            if (withAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                // JUCE stores colours premultiplied, so each is scaled by its alpha once set.
                pixel->premultiply();
            }
            else
            {
                // For opaque pictures, the filler alpha libpng added is dropped.
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0xff, src[0], src[1], src[2]);
            }
        }
    }
    return image;
}
} // namespace general

//==============================================================================
// The quick reader: 8-bit RGB, RGBA and palette pictures without interlacing, whose chunks are
// all in order and intact (the kind the editor's pictures are). The whole image stream is
// inflated at once by libdeflate, then unfiltered and converted row by row. Anything it does not
// take on goes to the general reader, which then decides as it always did.
namespace quick
{
uint32_t bigEndian (const unsigned char* p)
{
    // PNG integers are big-endian, so the bytes 00 00 01 00 read as 256.
    return (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | (uint32_t) p[3];
}

bool isType (const unsigned char* type, const char* name) { return std::memcmp (type, name, 4) == 0; }

enum Colour
{
    rgb = 2,
    palette = 3,
    rgba = 6
};

struct Layout
{
    uint32_t width = 0, height = 0;
    int colour = 0;
    int channels = 0; // bytes per pixel of the image stream
    const unsigned char* palette = nullptr;
    int paletteEntries = 0;
    const unsigned char* transparency = nullptr;
    int transparencyEntries = 0;
    std::vector<std::pair<const unsigned char*, size_t>> imageData; // the IDAT chunks, in order
    size_t imageBytes = 0;
};

// Walks the chunks. False for anything the quick reader leaves to the general one.
bool readLayout (const unsigned char* data, size_t size, Layout& layout)
{
    size_t position = 8;
    bool headerSeen = false, imageDataDone = false;
    while (true)
    {
        // Each chunk needs 12 bytes for its length, type and CRC. Running out of data before IEND
        // leaves the picture to libpng.
        if (size - position < 12)
            return false;
        const uint32_t length = bigEndian (data + position);
        const unsigned char* type = data + position + 4;
        const unsigned char* body = type + 4;
        // PNG caps chunk lengths at 2^31 - 1. The second test keeps the body and CRC inside the
        // data without wrapping.
        if (length > 0x7fffffffu || length > size - position - 12)
            return false;
        // Bit 5 of the first type byte is clear for critical chunks.
        const bool critical = (type[0] & 0x20) == 0;
        const bool used = critical || isType (type, "tRNS");
        // The CRC covers type and body. It is checked only on chunks this reader uses, so damage
        // in an ignored chunk does not cost the quick path.
        if (used && libdeflate_crc32 (0, type, length + 4) != bigEndian (body + length))
            return false;
        position += 12 + (size_t) length;

        if (!headerSeen)
        {
            // IHDR first: width, height, bit depth, colour type, compression, filter, interlace.
            if (!isType (type, "IHDR") || length != 13)
                return false;
            layout.width = bigEndian (body);
            layout.height = bigEndian (body + 4);
            layout.colour = body[9];
            layout.channels = layout.colour == rgb ? 3 : layout.colour == rgba ? 4 : layout.colour == palette ? 1 : 0;
            // Requires bit depth 8 and compression, filter method and interlace all 0.
            if (body[8] != 8 || layout.channels == 0 || body[10] != 0 || body[11] != 0 || body[12] != 0 ||
                !sizeAccepted (layout.width, layout.height))
                return false;
            headerSeen = true;
        }
        else if (isType (type, "IDAT"))
        {
            // IDAT chunks must be consecutive; a second run after some other chunk is refused.
            if (imageDataDone)
                return false;
            layout.imageData.emplace_back (body, length);
            layout.imageBytes += length;
        }
        else
        {
            // The first non-IDAT chunk after image data closes the IDAT run.
            if (!layout.imageData.empty())
                imageDataDone = true;
            if (isType (type, "IEND"))
                return imageDataDone && length == 0 && (layout.colour != palette || layout.palette != nullptr);
            if (isType (type, "PLTE"))
            {
                // Takes one palette, before image data, of 1 to 256 three-byte entries.
                if (layout.colour != palette || layout.palette != nullptr || imageDataDone || length == 0 ||
                    length % 3 != 0 || length > 256 * 3)
                    return false;
                layout.palette = body;
                layout.paletteEntries = (int) length / 3;
            }
            else if (isType (type, "tRNS"))
            {
                // Takes only palette transparency, after PLTE and before image data, with no more
                // entries than the palette. tRNS in an RGB picture goes to libpng.
                if (layout.colour != palette || layout.palette == nullptr || layout.transparency != nullptr ||
                    imageDataDone || length == 0 || (int) length > layout.paletteEntries)
                    return false;
                layout.transparency = body;
                layout.transparencyEntries = (int) length;
            }
            else if (critical)
            {
                // An unknown critical chunk cannot be skipped, so libpng decides.
                return false;
            }
        }
    }
}

uint8_t paeth (int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    // Picks whichever of left, above or upper-left is nearest a + b - c, preferring left then
    // above on ties. For a=10, b=20 and c=15, p is 15, pa and pb are 5 and pc is 0, so c wins.
    return (uint8_t) (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `above` is the previous row, unfiltered (zeros for the first).
template <int bpp>
bool unfilter (int filter, uint8_t* row, const uint8_t* above, size_t bytes)
{
    switch (filter)
    {
        case 0:
            return true;
        case 1:
            // Sub: adds the byte one pixel to the left; the first pixel has no left neighbour and
            // stays as is.
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = (uint8_t) (row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < bytes; ++i)
                row[i] = (uint8_t) (row[i] + above[i]);
            return true;
        case 3:
            // Average with the left neighbour taken as zero, so the first pixel adds only half the
            // byte above.
            for (size_t i = 0; i < bpp; ++i)
                row[i] = (uint8_t) (row[i] + (above[i] >> 1));
            // Summed in int, so 200 and 100 average to 150 without wrapping.
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = (uint8_t) (row[i] + ((row[i - bpp] + above[i]) >> 1));
            return true;
        case 4:
            // With left and upper-left both zero, Paeth picks the byte above for the first pixel.
            for (size_t i = 0; i < bpp; ++i)
                row[i] = (uint8_t) (row[i] + above[i]);
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = (uint8_t) (row[i] + paeth (row[i - bpp], above[i], above[i - bpp]));
            return true;
        // Filter types above 4 do not exist.
        default:
            return false;
    }
}

// JUCE's premultiplication: c * a / 256 rounded, for every alpha but a full one.
inline uint32_t premultiplied (uint32_t c, uint32_t a) { return a == 255 ? c : (c * a + 0x7f) >> 8; }

// Each pixel is put together in a word and stored at once: gcc 12 at -O3 vectorises the same loop
// written as four byte stores wrongly (two of the four bytes are never written).
void convertRgba (const uint8_t* src, uint8_t* dest, size_t width)
{
    static_assert (JUCE_LITTLE_ENDIAN, "the byte at index n is bits 8n to 8n + 7 of the word");
    using P = juce::PixelARGB;
    for (size_t x = 0; x < width; ++x, src += 4, dest += 4)
    {
        const uint32_t a = src[3];
        // Colours are premultiplied and alpha is kept. For example, red 200 at alpha 128 stores
        // (200 * 128 + 127) >> 8 = 100.
        const uint32_t pixel = a << (8 * P::indexA) | premultiplied (src[0], a) << (8 * P::indexR) |
                               premultiplied (src[1], a) << (8 * P::indexG) |
                               premultiplied (src[2], a) << (8 * P::indexB);
        std::memcpy (dest, &pixel, sizeof (pixel));
    }
}

void convertRgb (const uint8_t* src, uint8_t* dest, size_t width, int destStride)
{
    // dest moves by the image's pixel stride, which can exceed 3 bytes.
    for (size_t x = 0; x < width; ++x, src += 3, dest += destStride)
    {
        dest[juce::PixelRGB::indexR] = src[0];
        dest[juce::PixelRGB::indexG] = src[1];
        dest[juce::PixelRGB::indexB] = src[2];
    }
}

// Palette entries as the image's own pixels (premultiplied ARGB, or RGB when the picture is
// opaque). Indices past the palette are left to the general reader, so they are only noticed.
struct PaletteTable
{
    PaletteTable (const Layout& layout, bool alpha)
    {
        for (int i = 0; i < layout.paletteEntries; ++i)
        {
            const auto* p = layout.palette + 3 * i;
            if (alpha)
            {
                juce::PixelARGB pixel;
                // Entries past the tRNS list stay fully opaque.
                pixel.setARGB (i < layout.transparencyEntries ? layout.transparency[i] : 0xff, p[0], p[1], p[2]);
                pixel.premultiply();
                std::memcpy (entries[i], &pixel, sizeof (pixel));
            }
            else
            {
                entries[i][juce::PixelRGB::indexR] = p[0];
                entries[i][juce::PixelRGB::indexG] = p[1];
                entries[i][juce::PixelRGB::indexB] = p[2];
            }
        }
    }
    // Four bytes suit either format. All 256 rows exist, so any index byte can be looked up;
    // entries past the palette stay zero.
    uint8_t entries[256][4] = {};
};

// False when an index lies past the palette.
template <int stride>
bool convertIndexed (const uint8_t* src, uint8_t* dest, size_t width, int paletteEntries, const PaletteTable& table)
{
    uint8_t largest = 0;
    for (size_t x = 0; x < width; ++x, dest += stride)
    {
        const uint8_t index = src[x];
        // The largest index is tracked instead of testing each pixel, and the row is judged once
        // it is converted.
        largest = index > largest ? index : largest;
        std::memcpy (dest, table.entries[index], stride);
    }
    // With 16 palette entries, any index of 16 or more fails.
    return largest < paletteEntries;
}

enum class Outcome
{
    decoded,
    notForUs
};

Outcome decode (const unsigned char* data, size_t size, PngScratch& scratch, juce::Image& result)
{
    Layout layout;
    if (!readLayout (data, size, layout))
        return Outcome::notForUs;

    // One zlib stream over the IDAT chunks; a single chunk is inflated where it lies.
    std::vector<unsigned char> joined;
    // readLayout succeeds only after an IDAT chunk, so front() exists.
    const void* stream = layout.imageData.front().first;
    if (layout.imageData.size() > 1)
    {
        joined.reserve (layout.imageBytes);
        for (const auto& [chunk, length] : layout.imageData)
            joined.insert (joined.end(), chunk, chunk + length);
        stream = joined.data();
    }

    const size_t rowBytes = (size_t) layout.width * (size_t) layout.channels;
    // Each row has a leading filter-type byte, so 100 RGB pixels take 301 bytes.
    const size_t filtered = (rowBytes + 1) * layout.height;
    // The scratch block is reused across calls with the same PngScratch and is enlarged only when
    // too small.
    uint8_t* const rows = scratch.get (filtered);
    if (rows == nullptr)
        return Outcome::notForUs;

    auto* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr)
        return Outcome::notForUs;
    // With no actual-size pointer, libdeflate fails unless the output fills exactly the filtered
    // size.
    const auto inflated = libdeflate_zlib_decompress (inflater, stream, layout.imageBytes, rows, filtered, nullptr);
    libdeflate_free_decompressor (inflater);
    if (inflated != LIBDEFLATE_SUCCESS)
        return Outcome::notForUs;

    // A palette with tRNS gives ARGB even when every entry is opaque.
    const bool alpha = layout.colour == rgba || layout.transparency != nullptr;
    const int width = (int) layout.width, height = (int) layout.height;
    juce::Image image (alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false, LargePictureType());
    {
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const std::unique_ptr<PaletteTable> table (layout.colour == palette ? new PaletteTable (layout, alpha)
                                                                            : nullptr);
        const std::vector<uint8_t> zeros (rowBytes, 0);
        // Rows above the first count as zeros, as the filters assume.
        const uint8_t* above = zeros.data();
        for (int y = 0; y < height; ++y)
        {
            uint8_t* line = rows + (size_t) y * (rowBytes + 1);
            uint8_t* row = line + 1;
            const bool ok = layout.channels == 4   ? unfilter<4> (line[0], row, above, rowBytes)
                            : layout.channels == 3 ? unfilter<3> (line[0], row, above, rowBytes)
                                                   : unfilter<1> (line[0], row, above, rowBytes);
            // An unknown filter type hands the whole picture to libpng.
            if (!ok)
                return Outcome::notForUs;
            auto* dest = out.getLinePointer (y);
            if (layout.colour == rgba)
                convertRgba (row, dest, layout.width);
            else if (layout.colour == rgb)
                convertRgb (row, dest, layout.width, out.pixelStride);
            else if (!(alpha ? convertIndexed<4> (row, dest, layout.width, layout.paletteEntries, *table)
                             : convertIndexed<3> (row, dest, layout.width, layout.paletteEntries, *table)))
                return Outcome::notForUs;
            // The unfiltered row stays in the scratch block and serves as the next row's above.
            above = row;
        }
    }
    image.getProperties()->set ("originalImageHadAlpha", alpha);
    result = image;
    return Outcome::decoded;
}
} // namespace quick
} // namespace

unsigned char* PngScratch::get (size_t bytes)
{
    // Reallocated only when too small, so later smaller pictures reuse the block.
    if (memory == nullptr || bytes > memory->size())
    {
        // The old block is released first, so two blocks are never held at once.
        memory.reset();
        try
        {
            memory = std::make_unique<Platform::LargeBlock> (bytes);
        }
        catch (const std::bad_alloc&)
        {
            // A null return makes the quick reader decline, and libpng then tries with its own
            // memory.
            return nullptr;
        }
    }
    return memory->data();
}

juce::Image decodePng (const void* data, size_t size, PngScratch& scratch)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};
    juce::Image image;
    if (quick::decode (static_cast<const unsigned char*> (data), size, scratch, image) == quick::Outcome::decoded)
        return image;
    // Anything the quick reader declines, including damaged data, is decided by libpng.
    return general::decode (data, size);
}

juce::Image decodePng (const void* data, size_t size)
{
    PngScratch scratch;
    return decodePng (data, size, scratch);
}

juce::Image decodePngWithLibpng (const void* data, size_t size) { return general::decode (data, size); }

std::optional<PngShape> readPngShape (const void* data, size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*> (data);
    PngShape shape;
    bool headerSeen = false;
    // Walks the chunks without CRC checks up to the first IDAT, since only the header and any
    // earlier tRNS matter.
    for (size_t position = 8; size - position >= 12;)
    {
        const uint32_t length = quick::bigEndian (bytes + position);
        const unsigned char* type = bytes + position + 4;
        const unsigned char* body = type + 4;
        if (length > size - position - 12)
            return {};
        position += 12 + (size_t) length;

        if (!headerSeen)
        {
            if (!quick::isType (type, "IHDR") || length != 13)
                return {};
            const uint32_t width = quick::bigEndian (body), height = quick::bigEndian (body + 4);
            if (!sizeAccepted (width, height))
                return {};
            shape.width = (int) width;
            shape.height = (int) height;
            // Colour types with the alpha bit set, or a later tRNS, give alpha, which matches the
            // format both readers produce.
            shape.alpha = (body[9] & PNG_COLOR_MASK_ALPHA) != 0;
            headerSeen = true;
        }
        else if (quick::isType (type, "tRNS"))
        {
            shape.alpha = true;
        }
        else if (quick::isType (type, "IDAT"))
        {
            // A file that ends before any IDAT gives no shape.
            return shape;
        }
    }
    return {};
}
