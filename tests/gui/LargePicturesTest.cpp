#include "gui/layers/LargePictures.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <string>

namespace LargePicturesTests
{
namespace
{
void drawSomething (juce::Image& image)
{
    juce::Graphics g (image);
    g.setGradientFill (
        juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0, 0, juce::Colours::blue, 900, 700, false));
    g.fillEllipse (10.5f, 20.25f, 850.0f, 600.0f);
}
} // namespace

// Small and large (pixels in a mapping of their own on Linux), in both formats: zeroed whether
// cleared or not, drawn into exactly as a software picture, and copied into a picture of its own
// of the same kind.
TEST (LargePictures, DrawAndCopyAsSoftwarePictures)
{
    for (auto format : {juce::Image::ARGB, juce::Image::RGB})
        for (const auto& [w, h] : {std::pair (40, 30), std::pair (900, 700)})
            for (bool clear : {true, false})
            {
                const auto where = std::string (format == juce::Image::ARGB ? "ARGB " : "RGB ") + std::to_string (w) +
                                   "x" + std::to_string (h) + (clear ? " cleared" : "");
                juce::Image large (format, w, h, clear, LargePictureType());
                juce::Image software (format, w, h, true, juce::SoftwareImageType());
                ASSERT_TRUE (large.isValid()) << where;
                EXPECT_TRUE (samePixels (large, software)) << where << ": zeroed";

                drawSomething (large);
                drawSomething (software);
                EXPECT_TRUE (samePixels (large, software)) << where << ": drawn";

                auto copy = large.createCopy();
                EXPECT_EQ (copy.getPixelData()->createType()->getTypeID(), LargePictureType().getTypeID()) << where;
                EXPECT_TRUE (samePixels (copy, large)) << where << ": copied";
                copy.clear (copy.getBounds());
                EXPECT_TRUE (samePixels (large, software)) << where << ": the copy has pixels of its own";
            }
}
} // namespace LargePicturesTests
