#include "gui/layers/PictureBands.h"
#include "gui/layers/BufferedPicture.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace PictureBandsTests
{
namespace
{
// Gradients, thin lines and a soft circle with alpha: any pixel resampled or blended differently
// shows.
juce::Image busyPicture (int w, int h)
{
    juce::Image picture (juce::Image::ARGB, w, h, true);
    juce::Graphics g (picture);
    g.setGradientFill (
        juce::ColourGradient (juce::Colours::darkcyan, 0, 0, juce::Colours::orange, (float) w, (float) h, false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    for (int x = 0; x < w; x += 7)
        g.drawVerticalLine (x, 0.0f, (float) h);
    g.setColour (juce::Colours::red.withAlpha (0.4f));
    g.fillEllipse (picture.getBounds().toFloat().reduced ((float) w / 5.0f, (float) h / 7.0f));
    return picture;
}

// Paths, a gradient and dashed lines with transparency around them, drawn in two halves as the
// transfer curve is.
struct PathArt : juce::Component, BandedPainter
{
    void paint (juce::Graphics& g) override
    {
        prepareBands();
        paintBand (g);
    }

    void prepareBands() override
    {
        ++preparations;
        const auto r = getLocalBounds().toFloat();
        curve.clear();
        curve.startNewSubPath (r.getBottomLeft());
        curve.quadraticTo (r.getCentre().translated (-40.3f, 55.1f), r.getTopRight().translated (0.0f, 33.3f));
        fill = curve;
        fill.lineTo (r.getBottomRight());
        fill.closeSubPath();
    }

    void paintBand (juce::Graphics& g) const override
    {
        const auto r = getLocalBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (juce::Colours::lightblue.withAlpha (0.3f),
                                                 r.getTopLeft(),
                                                 juce::Colours::navy.withAlpha (0.8f),
                                                 r.getBottomRight(),
                                                 false));
        g.fillPath (fill);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.strokePath (curve, juce::PathStrokeType (2.3f, juce::PathStrokeType::curved));
        const float dashes[] = {4.0f, 3.6f};
        g.drawDashedLine ({0.0f, r.getCentreY(), r.getRight(), r.getCentreY()}, dashes, 2, 1.9f);
    }

    juce::Path curve, fill;
    int preparations = 0;
};

struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

// A scene of both kinds of large picture side by side, painted as a window paints it at a scale.
struct Scene
{
    Scene()
    {
        backdrop.setBounds (0, 0, 1100, 600);
        picture.setImage (busyPicture (301, 203), juce::RectanglePlacement::stretchToFit);
        picture.setBounds (10, 20, 560, 520);
        art.setBounds (580, 6, 510, 588);
        backdrop.addAndMakeVisible (picture);
        backdrop.addAndMakeVisible (art);
    }

    juce::Image render (float scale)
    {
        juce::Image image (juce::Image::ARGB,
                           juce::roundToInt ((float) backdrop.getWidth() * scale),
                           juce::roundToInt ((float) backdrop.getHeight() * scale),
                           true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        backdrop.paintEntireComponent (g, false);
        return image;
    }

    // Buffered by JUCE or by BufferedPicture: the two pictures, and the scene around them too.
    void buffer (bool ours, bool sceneToo)
    {
        for (juce::Component* c : {(juce::Component*) &picture, (juce::Component*) &art, (juce::Component*) &backdrop})
        {
            const bool buffered = c != &backdrop || sceneToo;
            c->setCachedComponentImage (nullptr);
            if (ours)
                BufferedPicture::setBuffered (*c, buffered);
            else
                c->setBufferedToImage (buffered);
        }
    }

    Backdrop backdrop;
    juce::ImageComponent picture;
    PathArt art;
};
} // namespace

TEST (PictureBands, BandsCoverThePictureInWholeRowsOfTiles)
{
    struct Case
    {
        int width, height, rows, threads;
        size_t bands;
    };
    for (const auto& c : {Case{1000, 1000, 16, 8, 16},
                          Case{1000, 40, 16, 8, 3},
                          Case{640, 100, 16, 1, 1},
                          Case{5, 5, 16, 8, 1},
                          Case{1000, 1000, 16, 3, 6}})
    {
        const auto where = std::to_string (c.width) + "x" + std::to_string (c.height) + " on " +
                           std::to_string (c.threads) + " threads";
        const auto bands = PictureBands::bandsOf (c.width, c.height, c.rows, c.threads);
        ASSERT_EQ (bands.size(), c.bands) << where;
        int top = 0;
        for (size_t b = 0; b < bands.size(); ++b)
        {
            EXPECT_EQ (bands[b], juce::Rectangle<int> (0, top, c.width, bands[b].getHeight())) << where;
            if (b + 1 < bands.size())
            {
                EXPECT_EQ (bands[b].getHeight() % c.rows, 0) << where;
            }
            top = bands[b].getBottom();
        }
        EXPECT_EQ (top, c.height) << where;
    }
    EXPECT_EQ (PictureBands::threadsFor (300, 200), 1);
    EXPECT_EQ (PictureBands::threadsFor (1100, 600), juce::SystemStats::getNumCpus());
}

// JUCE's ImageComponent and a BandedPainter are drawn on several threads at once, in a scene
// that is itself buffered (the inner drawings happen inside the outer one's): every pixel is the
// one JUCE's buffering gives, drawn anew and from the kept pieces.
TEST (PictureBands, LargePicturesDrawnInBandsShowJucesPixels)
{
    for (float scale : {1.0f, 1.5f, 2.0f})
    {
        const auto where = "at scale " + std::to_string (scale);
        Scene scene;
        ASSERT_GT (PictureBands::bandsOf (560, 520, BufferedPicture::tileSize, 2).size(), 1u);

        // Inside the scene's drawing, and alone (into the scratch picture, cleared in bands).
        for (bool sceneToo : {true, false})
        {
            const auto what = where + (sceneToo ? ", in a buffered scene" : "");
            scene.buffer (false, sceneToo);
            const auto expected = scene.render (scale);
            scene.buffer (true, sceneToo);
            EXPECT_TRUE (samePixels (scene.render (scale), expected)) << what;
            EXPECT_TRUE (samePixels (scene.render (scale), expected)) << what << ", from the kept pieces";
        }
        EXPECT_GT (scene.art.preparations, 0) << where;
    }
}
} // namespace PictureBandsTests
