/*
 * Tests the image toggle button wrapper: how large it draws a picture, which picture and alpha it
 * shows through real mouse presses, releases and exits, and that it still toggles with no picture.
 * solid makes the pictures and paintInner paints the inner button onto a canvas. drawnArea then
 * measures what was drawn.
 */
#include "gui/widgets/On_Off_Push_Image_Button.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace ImageToggleButtonTests
{
namespace
{
juce::Image solid (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// The extent of the non-transparent pixels of a picture.
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    // Stays empty when no pixel has any alpha, which the no-picture test relies on.
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({x, y, 1, 1});
    return area;
}

juce::Image paintInner (On_Off_Push_Image_Button_E& button)
{
    // The canvas is larger than the 60x30 bounds, so drawing that spills a pixel past the bounds
    // still gets measured.
    juce::Image canvas (juce::Image::ARGB, 80, 40, true);
    juce::Graphics g (canvas);
    // Low-quality resampling gives scaled pictures hard edges, so the measured extent follows the
    // scaled size rather than any smoothing.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    button.paint (g);
    return canvas;
}

const auto onColour = juce::Colour (0xff20c040);
const auto offColour = juce::Colour (0xff404040);
const auto overColour = juce::Colour (0xffe0e020);
} // namespace

TEST (ImageToggleButton, DrawnSizeFromPictureOrBounds)
{
    struct Case
    {
        bool fit;
        float enlargement;
        juce::Rectangle<int> drawn;
    };
    // A 40x20 picture in 60x30 bounds: own size draws 40x20 and fit draws 60x30. Enlargement 1.0
    // adds one pixel each way (41x21, 61x31), while 0.0 and 0.5 add none.
    const Case cases[] = {{false, 1.0f, {0, 0, 41, 21}},
                          {true, 1.0f, {0, 0, 61, 31}},
                          {false, 0.0f, {0, 0, 40, 20}},
                          {true, 0.0f, {0, 0, 60, 30}},
                          {false, 0.5f, {0, 0, 40, 20}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fit ? "fit, " : "own size, ") + juce::String (c.enlargement));
        On_Off_Push_Image_Button button (0);
        button.setBounds (0, 0, 60, 30);
        button.setImage (solid (40, 20, onColour), c.fit);
        // Set after setImage so that paint sees the case's value.
        button.button->enlargement = c.enlargement;
        EXPECT_EQ (drawnArea (paintInner (*button.button)), c.drawn);
    }
}

TEST (ImageToggleButton, PressedPictureAndPointerLeftThroughMouseEvents)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    const auto on = solid (40, 20, onColour);
    const auto off = solid (40, 20, offColour);
    const auto over = solid (40, 20, overColour);
    const juce::Point<float> inside (20.0f, 10.0f), outside (200.0f, 100.0f);

    juce::Component host;
    host.setBounds (0, 0, 300, 200);
    On_Off_Push_Image_Button button (3);
    button.setBounds (0, 0, 60, 30);
    host.addAndMakeVisible (button);
    button.setImages (on, off, over, false);
    // Mouse events need the host on a desktop window with a peer.
    GuiTest::DesktopWindow desktop (host);
    ASSERT_NE (desktop.peer(), nullptr);

    GuiTest::SystemPointer window (desktop, host);
    ASSERT_TRUE (window.isLocked());
    auto& inner = *button.button;
    // juce::Image equality is true only when both refer to the same pixel data, so this tells
    // which of the three pictures is current, not its colour.
    const auto shows = [&] (const juce::Image& picture) { return inner.currentImage == picture; };

    // Press: the pressed picture, slightly translucent. Release inside: toggled, new state's picture.
    window.mouseMove (inside);
    window.mouseDown (inside);
    EXPECT_TRUE (shows (over));
    EXPECT_TRUE (button.overShown);
    // While pressed the button is just under opaque, 252 of 255. Rounding avoids comparing floats.
    EXPECT_EQ (juce::roundToInt (inner.getAlpha() * 255.0f), 252);
    window.mouseUp (inside);
    EXPECT_TRUE (inner.getToggleState());
    EXPECT_TRUE (shows (on));
    EXPECT_EQ (inner.getAlpha(), 1.0f);
    EXPECT_FALSE (button.pointerLeft);

    window.mouseMove (outside);
    EXPECT_TRUE (button.pointerLeft);
    EXPECT_TRUE (shows (on));
    // The button never clears this flag itself; the owner must, as the single-image loop also
    // checks.
    button.pointerLeft = false;

    // Press and leave without releasing: the unchanged state's picture comes back.
    window.mouseMove (inside);
    window.mouseDown (inside);
    EXPECT_TRUE (shows (over));
    // A second down outside while held acts as dragging out.
    window.mouseDown (outside); // dragged out with the button held
    window.mouseUp (outside);
    // Still on from the first click: a release outside does not toggle.
    EXPECT_TRUE (inner.getToggleState());
    EXPECT_TRUE (shows (on));
    EXPECT_EQ (inner.getAlpha(), 1.0f);
    EXPECT_TRUE (button.pointerLeft);

    // Single-image mode: clicks toggle, picture and alpha never change; exits still reported.
    button.setImage (off, false);
    button.pointerLeft = false;
    // The state is on from the earlier click, so the first click turns it off and the second on.
    for (const bool expected : {false, true})
    {
        window.click (inside);
        EXPECT_EQ (inner.getToggleState(), expected);
        EXPECT_TRUE (shows (off));
        EXPECT_EQ (inner.getAlpha(), 1.0f);
        window.mouseMove (outside);
        EXPECT_TRUE (button.pointerLeft);
        window.mouseMove (outside);
        EXPECT_TRUE (button.pointerLeft) << "stays set until the owner clears it";
        button.pointerLeft = false;
    }
}

TEST (ImageToggleButton, WithoutPictureDrawsNothingAndStillToggles)
{
    On_Off_Push_Image_Button button (0);
    button.setBounds (0, 0, 60, 30);
    // With no picture set, paint leaves every pixel transparent.
    EXPECT_TRUE (drawnArea (paintInner (*button.button)).isEmpty());
    button.button->triggerClick();
    // The click is delivered through the message loop, so pump until the state changes.
    GuiTest::pumpUntil ([&] { return button.button->getToggleState(); });
    EXPECT_TRUE (button.button->getToggleState());
}
} // namespace ImageToggleButtonTests
