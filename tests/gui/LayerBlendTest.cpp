#include "gui/layers/LayerBlend.h"

#include <gtest/gtest.h>

#include <random>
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

// Every vector width's main loop and tail, with and without the top layer: the same bytes as
// blending the layers pixel by pixel the software renderer's way.
TEST (LayerBlend, RowsEqualThePixelByPixelBlend)
{
    std::mt19937 random (7);
    for (const bool withOver : {true, false})
        for (const int count : {0, 1, 3, 4, 5, 8, 9, 10, 11, 17, 18, 64, 67, 640})
        {
            std::vector<juce::PixelARGB> beneath, middle, over;
            for (int i = 0; i < count; ++i)
            {
                beneath.push_back (randomPixel (random, true));
                middle.push_back (randomPixel (random, false));
                over.push_back (randomPixel (random, false));
            }
            // A guard pixel after the row shows a write past its end.
            juce::PixelRGB guardValue;
            guardValue.setARGB (255, 1, 2, 3);
            std::vector<juce::PixelRGB> out ((size_t) count + 1, guardValue);
            LayerBlend::composeRow (beneath.data(), middle.data(), withOver ? over.data() : nullptr, out.data(), count);

            for (int i = 0; i < count; ++i)
            {
                auto expected = beneath[(size_t) i];
                expected.blend (middle[(size_t) i]);
                if (withOver)
                    expected.blend (over[(size_t) i]);
                const auto& got = out[(size_t) i];
                ASSERT_EQ (got.getRed(), expected.getRed()) << count << " pixels, pixel " << i;
                ASSERT_EQ (got.getGreen(), expected.getGreen()) << count << " pixels, pixel " << i;
                ASSERT_EQ (got.getBlue(), expected.getBlue()) << count << " pixels, pixel " << i;
            }
            const auto& guard = out.back();
            EXPECT_TRUE (guard.getRed() == 1 && guard.getGreen() == 2 && guard.getBlue() == 3) << count;
        }
}
} // namespace
} // namespace LayerBlendTests
