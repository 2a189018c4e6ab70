#include "gui/layers/BufferedPicture.h"
#include "gui/layers/WindowPixels.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"
#include "support/PaddedRgbImage.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace BufferedPictureTests
{
namespace
{
using Drawing = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

// A busy background, so that any pixel drawn wrongly over it shows.
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (
            juce::ColourGradient (juce::Colours::darkcyan, 0, 0, juce::Colours::orange, 300, 200, false));
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        for (int x = 0; x < getWidth(); x += 7)
            g.drawVerticalLine (x, 0.0f, (float) getHeight());
    }
};

struct Art : juce::Component
{
    void paint (juce::Graphics& g) override { drawing (g, getLocalBounds().toFloat()); }
    Drawing drawing;
};

// Where the art is painted: a picture in a format, through JUCE's renderer or through the one
// the editor's window paints with (which lets the pieces go straight into its pixels).
struct Target
{
    juce::Image::PixelFormat format = juce::Image::ARGB;
    bool window = false;
    bool padded = false; // RGB in four bytes a pixel, as Windows keeps an opaque window's
};

// The art over the backdrop, painted at a scale inside a clip of two rectangles, as a window
// repaints two changed areas; `runs` counts the runs that went straight into the pixels.
juce::Image render (Backdrop& backdrop, float scale, Target target = {}, int* runs = nullptr)
{
    const int w = juce::roundToInt (300 * scale), h = juce::roundToInt (200 * scale);
    auto image = target.padded ? GuiTest::PaddedRgbPixels::make (w, h) : juce::Image (target.format, w, h, true);
    WindowPixels::LookAndFeel look;
    const auto context =
        target.window ? look.createGraphicsContext (image, {}, image.getBounds()) : image.createLowLevelContext();
    {
        juce::Graphics g (*context);
        g.addTransform (juce::AffineTransform::scale (scale));
        juce::RectangleList<int> clip (juce::Rectangle<int> (5, 3, 180, 120));
        clip.add (juce::Rectangle<int> (150, 90, 140, 105));
        g.reduceClipRegion (clip);
        backdrop.paintEntireComponent (g, false);
    }
    if (runs != nullptr)
        if (auto* renderer = dynamic_cast<WindowPixels::Renderer*> (context.get()))
            *runs += renderer->getRunsWritten();
    return image;
}

struct Case
{
    const char* name;
    Drawing drawing;
};

// The art drawn by `drawing`, over the backdrop.
struct Scene
{
    explicit Scene (const Drawing& drawing)
    {
        backdrop.setBounds (0, 0, 300, 200);
        art.setBounds (13, 7, 251, 171);
        art.drawing = drawing;
        backdrop.addAndMakeVisible (art);
    }

    Backdrop backdrop;
    Art art;
};

const Case cases[] = {
    {"a frame with a hole, soft edges",
     [] (juce::Graphics& g, juce::Rectangle<float> r)
     {
         g.setColour (juce::Colour (0xff203040));
         juce::Path frame;
         frame.addRectangle (r);
         frame.addRoundedRectangle (r.reduced (31.3f, 22.7f), 6.0f);
         frame.setUsingNonZeroWinding (false);
         g.fillPath (frame);
         g.setColour (juce::Colours::red.withAlpha (0.5f));
         g.fillEllipse (r.reduced (60.0f, 40.0f).translated (40.0f, 10.0f));
     }},
    {"opaque but for its last column",
     [] (juce::Graphics& g, juce::Rectangle<float> r)
     {
         g.setColour (juce::Colours::navy);
         g.fillRect (r.withTrimmedRight (1.0f));
         g.setColour (juce::Colours::yellow.withAlpha (0.5f));
         g.fillRect (r.withLeft (r.getRight() - 1.0f));
     }},
    {"all opaque", [] (juce::Graphics& g, juce::Rectangle<float>) { g.fillAll (juce::Colours::darkgreen); }},
    {"nothing", [] (juce::Graphics&, juce::Rectangle<float>) {}},
};
} // namespace

TEST (BufferedPicture, ShowsTheSamePixelsAsJucesBufferAtEveryScale)
{
    for (const auto& c : cases)
        for (float scale : {1.0f, 2.0f, 1.5f, 1.25f})
        {
            const auto where = std::string (c.name) + " at " + std::to_string (scale);
            Scene scene (c.drawing);
            auto& [backdrop, art] = scene;

            art.setBufferedToImage (true);
            const auto expected = render (backdrop, scale);
            art.setBufferedToImage (false);
            BufferedPicture::setBuffered (art, true);
            EXPECT_TRUE (samePixels (render (backdrop, scale), expected)) << where;
            EXPECT_TRUE (samePixels (render (backdrop, scale), expected)) << where << ", from the kept pieces";

            // A change of the art is drawn anew.
            art.drawing = cases[0].drawing;
            art.repaint();
            const auto changed = render (backdrop, scale);
            BufferedPicture::setBuffered (art, false);
            art.setBufferedToImage (true);
            EXPECT_TRUE (samePixels (changed, render (backdrop, scale))) << where << ", changed";
        }
}

// Painted as the editor's window paints, the pieces that lie one to one on the window's pixels
// go straight into them: the pixels are JUCE's own, in either format of window picture.
TEST (BufferedPicture, StraightIntoTheWindowShowsJucesPixels)
{
    for (const auto& c : cases)
        for (float scale : {1.0f, 2.0f, 1.5f})
            for (const auto& [format, padded] : {std::pair (juce::Image::ARGB, false),
                                                 std::pair (juce::Image::RGB, false),
                                                 std::pair (juce::Image::RGB, true)})
            {
                const auto where = std::string (c.name) + " at " + std::to_string (scale) +
                                   (format == juce::Image::ARGB ? " in ARGB"
                                    : padded                    ? " in RGB of four bytes"
                                                                : " in RGB");
                Scene scene (c.drawing);
                auto& [backdrop, art] = scene;

                art.setBufferedToImage (true);
                const auto expected = render (backdrop, scale, {format, false, padded});
                art.setBufferedToImage (false);
                BufferedPicture::setBuffered (art, true);
                int runs = 0;
                // The colours alike (a four-byte RGB picture's fourth byte is unused).
                const auto colours = [] (const juce::Image& i) { return i.convertedToFormat (juce::Image::ARGB); };
                EXPECT_TRUE (
                    samePixels (colours (render (backdrop, scale, {format, true, padded}, &runs)), colours (expected)))
                    << where;
                const bool drawsSomething = std::string (c.name) != "nothing";
                EXPECT_EQ (runs > 0, drawsSomething && scale != 1.5f) << where;
            }
}

TEST (BufferedPicture, KeepsNoTransparentTilesAndCopiesOpaqueOnes)
{
    Backdrop backdrop;
    Art art;
    backdrop.setBounds (0, 0, 300, 200);
    art.setBounds (0, 0, 251, 160);
    art.drawing = cases[0].drawing;
    backdrop.addAndMakeVisible (art);
    BufferedPicture::setBuffered (art, true);
    (void) render (backdrop, 1.0f);

    const auto* picture = dynamic_cast<BufferedPicture*> (art.getCachedComponentImage());
    ASSERT_NE (picture, nullptr);
    const juce::Point<int> hole (50, 80), frame (5, 5);
    bool holeKept = false, frameCopied = false;
    for (const auto& piece : picture->getPieces())
    {
        holeKept = holeKept || piece.area.contains (hole);
        frameCopied = frameCopied || (piece.area.contains (frame) && piece.image.getFormat() == juce::Image::RGB);
    }
    EXPECT_FALSE (holeKept);
    EXPECT_TRUE (frameCopied);

    // A scale that does not map the picture one to one keeps it whole.
    (void) render (backdrop, 1.25f);
    ASSERT_EQ (picture->getPieces().size(), 1u);
    EXPECT_EQ (picture->getPieces()[0].image.getFormat(), juce::Image::ARGB);
}

// A picture component's buffer drawn ahead on helper threads: its first drawing takes the pieces
// when the picture, its placement, its size and the window's scale are those it was drawn for, and
// shows exactly what drawing it then would; after any change it draws what is there now.
TEST (BufferedPicture, APictureDrawnAheadIsTakenOnlyWhileItIsStillTheSame)
{
    const auto makePicture = [] (juce::Colour colour)
    {
        juce::Image picture (juce::Image::ARGB, 120, 80, true);
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (colour, 10, 10, juce::Colours::transparentBlack, 120, 80, false));
        g.fillEllipse (3.5f, 2.5f, 110.0f, 70.0f);
        return picture;
    };
    const auto first = makePicture (juce::Colours::white), other = makePicture (juce::Colours::orange);

    struct Change
    {
        const char* name;
        std::function<void (juce::ImageComponent&)> apply;
        float scaleDrawn, scaleShown;
    };
    const Change changes[] = {
        {"nothing", [] (juce::ImageComponent&) {}, 1.0f, 1.0f},
        {"nothing, at scale 2", [] (juce::ImageComponent&) {}, 2.0f, 2.0f},
        {"the picture",
         [&] (juce::ImageComponent& c) { c.setImage (other, juce::RectanglePlacement::stretchToFit); },
         1.0f,
         1.0f},
        {"the placement",
         [&] (juce::ImageComponent& c) { c.setImage (first, juce::RectanglePlacement::centred); },
         1.0f,
         1.0f},
        {"the size", [] (juce::ImageComponent& c) { c.setSize (200, 150); }, 2.0f, 2.0f},
        {"the window's scale", [] (juce::ImageComponent&) {}, 1.0f, 2.0f},
        {"a scale that maps it whole (nothing drawn ahead)", [] (juce::ImageComponent&) {}, 1.25f, 1.25f},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        // Large enough to be drawn ahead (a million pixels).
        Backdrop backdrop, plainBackdrop;
        juce::ImageComponent art, plain;
        for (auto [b, c] : {std::pair (&backdrop, &art), std::pair (&plainBackdrop, &plain)})
        {
            b->setBounds (0, 0, 1300, 900);
            c->setBounds (13, 7, 1251, 871);
            c->setImage (first, juce::RectanglePlacement::stretchToFit);
            b->addAndMakeVisible (*c);
        }

        BufferedPicture::drawAhead (art, change.scaleDrawn);
        // Drawn ahead unless its pixels would not lie one to one on the window's.
        EXPECT_EQ (art.getProperties().size(), change.scaleDrawn == 1.25f ? 0 : 1);
        change.apply (art);
        change.apply (plain);
        BufferedPicture::setBuffered (art, true);
        BufferedPicture::setBuffered (plain, true);
        const auto shown = [&] (Backdrop& b)
        { return b.createComponentSnapshot (b.getLocalBounds(), true, change.scaleShown); };
        EXPECT_TRUE (samePixels (shown (backdrop), shown (plainBackdrop)));
        EXPECT_EQ (art.getProperties().size(), 0) << "the drawing ahead was kept after the first drawing";
    }
}

// An image button resamples its picture once into its buffer; what it shows is what it showed
// when it resampled the picture on every paint, within one level: the resampling works out a
// pixel's place in floats from the button's own corner instead of the window's, which may round
// the other way.
TEST (BufferedPicture, ImageButtonShowsWhatItDrewUnbuffered)
{
    juce::Image picture (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (picture);
        g.setGradientFill (
            juce::ColourGradient (juce::Colours::white, 20, 15, juce::Colours::transparentBlack, 40, 30, true));
        g.fillEllipse (2.5f, 1.5f, 35.0f, 27.0f);
    }
    for (bool fit : {true, false})
        for (auto place : {juce::Point<int> (31, 17), juce::Point<int> (233, 151)})
            for (float scale : {1.0f, 2.0f, 1.25f})
            {
                Backdrop backdrop;
                backdrop.setBounds (0, 0, 300, 200);
                On_Off_Push_Image_Button button (1);
                button.setBounds (place.x, place.y, 57, 41);
                button.setImage (picture, fit);
                backdrop.addAndMakeVisible (button);
                const auto where = std::string (fit ? "fit" : "as is") + " at " + place.toString().toStdString() +
                                   ", scale " + std::to_string (scale);

                ASSERT_TRUE (BufferedPicture::isBuffered (*button.button));
                const auto buffered = render (backdrop, scale);
                BufferedPicture::setBuffered (*button.button, false);
                EXPECT_LE (largestDifference (buffered, render (backdrop, scale)), 1) << where;
            }
}
} // namespace BufferedPictureTests
