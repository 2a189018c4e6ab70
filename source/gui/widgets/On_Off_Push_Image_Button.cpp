/*
 * Provides a picture-drawn switch made of two parts. The inner button draws `currentImage`. The
 * outer component owns the inner button, makes it fill its own bounds and hears the mouse events
 * of both. setImage selects mode 0, where one picture serves both states. setImages selects mode
 * 2: mouseDown shows the pressed picture, and after a click buttonClicked, or mouseExit, puts back
 * the on or off picture that matches the toggle state. setStripImage replaces only the picture
 * drawn now and leaves the mode as it is.
 */
#include "On_Off_Push_Image_Button.h"

#include "gui/layers/BufferedPicture.h"

On_Off_Push_Image_Button_E::On_Off_Push_Image_Button_E (int buttonTag)
    : tag (buttonTag)
{
    setWantsKeyboardFocus (false);
    addListener (this);
    // Its picture is resampled to its size once, not on every paint beneath or over it.
    BufferedPicture::setBuffered (*this, true, BufferedPicture::WhenScaled::paintDirect);
}

On_Off_Push_Image_Button_E::~On_Off_Push_Image_Button_E() { removeListener (this); }

// In mode 0 a click does not change the picture.
void On_Off_Push_Image_Button_E::buttonClicked (juce::Button*)
{
    if (imageMode != 2)
        return;

    // Undoes the 0.99 alpha set by the outer mouseDown.
    setAlpha (1.0f);
    // By now the toggle state is the new one, so the picture follows the click.
    currentImage = getToggleState() ? onImage : offImage;
}

void On_Off_Push_Image_Button_E::paint (juce::Graphics& g)
{
    if (currentImage.isNull())
        return;

    // Example: with enlargement 1, a 40 x 20 button drawn with fitToBounds fills 41 x 21; without
    // it, the picture is drawn at its own size plus 1. The whole picture is always the source.
    const auto width = fitToBounds ? (float) getWidth() + enlargement : (float) imageWidth + enlargement;
    const auto height = fitToBounds ? (float) getHeight() + enlargement : (float) imageHeight + enlargement;
    g.drawImage (currentImage, 0, 0, (int) width, (int) height, 0, 0, imageWidth, imageHeight);
}

On_Off_Push_Image_Button::On_Off_Push_Image_Button (int tag)
    : button (std::make_unique<On_Off_Push_Image_Button_E> (tag))
{
    addAndMakeVisible (*button);
    // Listens to its children as well, so presses and exits on the inner button reach mouseDown
    // and mouseExit here.
    addMouseListener (this, true);
}

On_Off_Push_Image_Button::~On_Off_Push_Image_Button() { removeMouseListener (this); }

void On_Off_Push_Image_Button::resized() { button->setBounds (0, 0, getWidth(), getHeight()); }

// Empty, because the inner button does all the drawing.
void On_Off_Push_Image_Button::paint (juce::Graphics&) {}

void On_Off_Push_Image_Button::setImage (const juce::Image& image, bool fit)
{
    // Mode 0 makes buttonClicked and mouseDown leave this picture alone; the outer on, off and
    // pressed copies are not touched.
    button->imageMode = 0;
    button->currentImage = image;
    button->onImage = image;
    button->offImage = image;
    button->imageWidth = image.getWidth();
    button->imageHeight = image.getHeight();
    button->fitToBounds = fit;
    button->repaint();
}

void On_Off_Push_Image_Button::setImages (const juce::Image& on,
                                          const juce::Image& off,
                                          const juce::Image& over,
                                          bool fit)
{
    // mouseDown and mouseExit read these outer copies.
    onImage = on;
    offImage = off;
    overImage = over;

    button->imageMode = 2;
    button->currentImage = button->getToggleState() ? on : off;
    button->onImage = on;
    button->offImage = off;
    button->overImage = over;
    // The draw size comes from whichever of the on and off pictures fits the current state.
    button->imageWidth = button->currentImage.getWidth();
    button->imageHeight = button->currentImage.getHeight();
    button->fitToBounds = fit;
    button->repaint();
}

void On_Off_Push_Image_Button::setStripImage (const juce::Image& image, bool fit)
{
    // The mode and the stored pictures stay as they are, so in mode 2 the next click or mouseExit
    // replaces this picture.
    button->currentImage = image;
    button->imageWidth = image.getWidth();
    button->imageHeight = image.getHeight();
    button->fitToBounds = fit;
    button->repaint();
}

void On_Off_Push_Image_Button::mouseDown (const juce::MouseEvent&)
{
    // Reacts only in mode 2 and only when the pointer is over the inner button.
    if (button->imageMode != 2 || !button->isMouseOver())
        return;

    button->setAlpha (0.99f);
    button->currentImage = overImage;
    // Lets mouseExit restore the state picture only after a press.
    overShown = true;
    button->repaint();
}

void On_Off_Push_Image_Button::mouseExit (const juce::MouseEvent&)
{
    if (button->imageMode == 2 && overShown)
    {
        button->setAlpha (1.0f);
        button->currentImage = button->getToggleState() ? onImage : offImage;
        overShown = false;
        button->repaint();
    }

    // Set only when the pointer is no longer over the inner button; exits from one part into the
    // other do not count.
    if (!button->isMouseOver())
        pointerLeft = true;
}
