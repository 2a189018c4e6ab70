#include "PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
struct Source
{
    const unsigned char* data;
    size_t size;
    size_t position;
};

void readBytes (png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<Source*> (png_get_io_ptr (png));
    if (count > source->size - source->position)
        png_error (png, "truncated");
    std::memcpy (out, source->data + source->position, count);
    source->position += count;
}

void onError (png_structp png, png_const_charp) { png_longjmp (png, 1); }

void onWarning (png_structp, png_const_charp) {}

// Largest picture accepted: the film strips are 17,810 pixels high.
constexpr png_uint_32 maxSide = 32768;
constexpr size_t maxPixels = size_t (64) << 20;

struct Header
{
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
};

// The two steps that libpng may leave by a long jump hold no object with a destructor.
bool readHeader (png_structp png, png_infop info, Header& header)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_info (png, info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (header.width == 0 || header.height == 0 || header.width > maxSide || header.height > maxSide ||
        (size_t) header.width * header.height > maxPixels)
        return false;

    header.alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid (png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16)
        png_set_strip_16 (png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid (png, info, PNG_INFO_tRNS) != 0)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    return png_get_rowbytes (png, info) == (size_t) header.width * 4;
}

bool readRows (png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    png_read_image (png, rows);
    png_read_end (png, info);
    return true;
}
} // namespace

juce::Image decodePng (const void* data, size_t size)
{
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

    Header header;
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    bool ok = readHeader (png, info, header);
    if (ok)
    {
        pixels.resize ((size_t) header.width * header.height * 4);
        rows.resize (header.height);
        for (size_t y = 0; y < header.height; ++y)
            rows[y] = pixels.data() + y * header.width * 4;
        ok = readRows (png, info, rows.data());
    }
    png_destroy_read_struct (&png, &info, nullptr);
    if (!ok)
        return {};

    const int width = (int) header.width, height = (int) header.height;
    juce::Image image (header.alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, header.alpha);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    const bool withAlpha = image.hasAlphaChannel();
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* src = rows[(size_t) y];
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < width; ++x, src += 4, dest += out.pixelStride)
        {
            if (withAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0xff, src[0], src[1], src[2]);
            }
        }
    }
    return image;
}
