#include "gui/layers/LayerBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

namespace LayerBlendTests
{
namespace
{
// Premultiplied pixels as pictures hold them, with many fully transparent and fully opaque ones
// and colours up to their alpha (the sums then saturate where a layer is too bright).
juce::PixelARGB randomPixel (std::mt19937& random, bool opaque)
{
    const auto pick = [&] (int top) { return (juce::uint8) std::uniform_int_distribution<int> (0, top) (random); };
    const int kind = pick (3);
    const juce::uint8 alpha = opaque || kind == 0 ? 255 : kind == 1 ? 0 : pick (255);
    juce::PixelARGB p;
    p.setARGB (alpha, pick (kind == 3 ? 255 : alpha), pick (alpha), pick (alpha));
    return p;
}

template <typename Out>
Out guardPixel()
{
    Out p;
    p.setARGB (255, 1, 2, 3);
    return p;
}

template <typename Out>
bool isGuard (const Out& p)
{
    return p.getRed() == 1 && p.getGreen() == 2 && p.getBlue() == 3;
}

const int lengths[] = {0, 1, 3, 4, 5, 8, 9, 10, 11, 12, 17, 18, 64, 67, 640};

// Every vector width's main loop and tail, with and without the top layer, into RGB and ARGB
// rows: the same bytes as blending the layers pixel by pixel the software renderer's way, then
// drawing the opaque result onto the row; nothing written past the row.
template <typename Out>
void composeRowsEqualThePixelByPixelBlend()
{
    std::mt19937 random (7);
    for (const bool withOver : {true, false})
        for (const int count : lengths)
        {
            std::vector<juce::PixelARGB> beneath, middle, over;
            for (int i = 0; i < count; ++i)
            {
                beneath.push_back (randomPixel (random, true));
                middle.push_back (randomPixel (random, false));
                over.push_back (randomPixel (random, false));
            }
            std::vector<Out> out ((size_t) count + 1, guardPixel<Out>());
            LayerBlend::composeRow (beneath.data(), middle.data(), withOver ? over.data() : nullptr, out.data(), count);

            for (int i = 0; i < count; ++i)
            {
                auto blended = beneath[(size_t) i];
                blended.blend (middle[(size_t) i]);
                if (withOver)
                    blended.blend (over[(size_t) i]);
                juce::PixelRGB opaque;
                opaque.set (blended);
                Out expected;
                expected.set (opaque);
                ASSERT_EQ (out[(size_t) i].getNativeARGB(), expected.getNativeARGB())
                    << count << " pixels, pixel " << i;
            }
            EXPECT_TRUE (isGuard (out.back())) << count;
        }
}

TEST (LayerBlend, RowsEqualThePixelByPixelBlend)
{
    composeRowsEqualThePixelByPixelBlend<juce::PixelRGB>();
    composeRowsEqualThePixelByPixelBlend<juce::PixelARGB>();
}

// One picture's row drawn onto a window's row, in each pair of formats: what the software
// renderer's own pixel operations leave (an RGB pixel replaces, an ARGB one blends).
template <typename Source, typename Out>
void drawnRowsEqualTheRenderersPixels()
{
    std::mt19937 random (11);
    for (const int count : lengths)
    {
        std::vector<Source> source;
        std::vector<Out> out;
        for (int i = 0; i < count; ++i)
        {
            Source s;
            s.set (randomPixel (random, false));
            source.push_back (s);
            Out o;
            o.set (randomPixel (random, std::is_same_v<Out, juce::PixelRGB>));
            out.push_back (o);
        }
        out.push_back (guardPixel<Out>());
        auto expected = out;
        for (int i = 0; i < count; ++i)
            expected[(size_t) i].blend (source[(size_t) i]);
        LayerBlend::drawRow (source.data(), out.data(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ (out[(size_t) i].getNativeARGB(), expected[(size_t) i].getNativeARGB())
                << count << " pixels, pixel " << i;
        EXPECT_TRUE (isGuard (out.back())) << count;
    }
}

TEST (LayerBlend, DrawnRowsEqualTheRenderersPixels)
{
    drawnRowsEqualTheRenderersPixels<juce::PixelARGB, juce::PixelARGB>();
    drawnRowsEqualTheRenderersPixels<juce::PixelARGB, juce::PixelRGB>();
    drawnRowsEqualTheRenderersPixels<juce::PixelRGB, juce::PixelARGB>();
    drawnRowsEqualTheRenderersPixels<juce::PixelRGB, juce::PixelRGB>();
}

// A picture whose rows repeat keeps each distinct row once, and every row reads as the picture
// does; one with too many distinct rows is not kept.
TEST (LayerBlend, SharedRowsReadAsThePicture)
{
    juce::Image striped (juce::Image::ARGB, 50, 40, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            striped.setPixelAt (
                x, y, y % 10 == 0 ? juce::Colours::white : juce::Colour ((juce::uint8) (x * 5), 40, 90));
    LayerBlend::SharedRows rows;
    ASSERT_TRUE (rows.build (striped));
    EXPECT_EQ (rows.pixels.size(), (size_t) 2 * 50);
    const juce::Image::BitmapData data (striped, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ (std::memcmp (rows.row (y), data.getLinePointer (y), 50 * sizeof (juce::PixelARGB)), 0) << y;

    juce::Image varied (juce::Image::ARGB, 50, 40, true);
    for (int y = 0; y < 40; ++y)
        varied.setPixelAt (3, y, juce::Colour ((juce::uint8) y, 0, 0));
    EXPECT_FALSE (rows.build (varied));
    EXPECT_TRUE (rows.isEmpty());
}
} // namespace
} // namespace LayerBlendTests
