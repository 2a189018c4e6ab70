/*
 * Shows the panel artwork and the meter-scale overlay through two centred image components, with
 * pictures and bounds chosen by layout mode, input arrangement and meter floor.
 * setBackgroundForMode reads the processor's current UI scale when it is called and sizes both
 * components from it. setMeterScaleImage picks the overlay for the floor in the user options.
 * bufferImagesOnce and drawPicturesAhead hand both components to BufferedPicture.
 */
#include "UI_Panel.h"

#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layers/BufferedPicture.h"
#include "gui/layout/LayoutTable.h"

#include <functional>

UI_Panel::UI_Panel (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("UI_Panel");
    backgroundImage = std::make_unique<juce::ImageComponent> ("backgroundImage");
    backgroundImage->setImagePlacement (juce::RectanglePlacement::centred);
    // The artwork is added first and the overlay after it, so the overlay lies above the artwork
    // in child order.
    addAndMakeVisible (*backgroundImage);
    meterScaleImage = std::make_unique<juce::ImageComponent> ("meterScaleImage");
    meterScaleImage->setImagePlacement (juce::RectanglePlacement::centred);
    addAndMakeVisible (*meterScaleImage);
}

UI_Panel::~UI_Panel() = default;

void UI_Panel::paint (juce::Graphics&) {}

void UI_Panel::resized() {}

int UI_Panel::pictureFloor (float optionFloorDb) noexcept
{
    // The first manifest floor exactly equal to the option wins: -40.0f gives -40, while -45.0f
    // matches none and falls through to -30.
    for (int floor : ArtManifest::meterFloors)
        if (std::equal_to<float>() (optionFloorDb, (float) floor))
            return floor;
    return -30;
}

bool UI_Panel::monoInput() const
{
    // Mono means the first input bus has exactly one channel; with no input bus at all the panel
    // counts as not mono.
    return processor.getBusCount (true) > 0 && processor.getChannelCountOfBus (true, 0) == 1;
}

void UI_Panel::setMeterScaleImage (int mode)
{
    const int floor = pictureFloor (UserOptions::get().Option_Meter_Scale);
    // Mode 1 takes the overlay from the panel's own image bank; every other mode takes the compact
    // overlay from the editor pictures.
    const auto picture = mode == 1 ? imageBank[ArtManifest::meterScaleOverlayForFloor (floor)]
                                   : ArtImages::editorPicture (ArtManifest::compactOverlayForFloor (floor));
    meterScaleImage->setImage (picture, juce::RectanglePlacement::stretchToFit);
    meterScaleImage->repaint();
}

void UI_Panel::setBackgroundForMode (int mode)
{
    const float s = processor.currentUiScale;
    // Pictures are placed at half the UI scale: an artwork 1000 pixels high at s = 1.5 gets a
    // height of 1000 * 0.75 = 750.
    const double b = (double) s * 0.5;

    const auto artwork = ArtImages::editorPicture (ArtManifest::panelArtwork (monoInput(), mode != 1));
    backgroundImage->setImage (artwork, juce::RectanglePlacement::stretchToFit);
    // The width follows the panel, and only the height comes from the artwork.
    backgroundImage->setBounds (0, 0, getWidth(), (int) (artwork.getHeight() * b));

    if (mode == 1)
    {
        // The overlay is sized from the -30 picture whatever floor is shown, with 2 and 1 pixels
        // added before truncation.
        const auto& reference = imageBank[PictureA::meterScaleFloor30];
        meterScaleImage->setBounds ((int) (Layout::meterOverlayOrigin.x * s),
                                    (int) (Layout::meterOverlayOrigin.y * s),
                                    (int) (reference.getWidth() * b + 2.0),
                                    (int) (reference.getHeight() * b + 1.0));
    }
    else
    {
        // The compact overlay covers exactly the artwork's rectangle.
        meterScaleImage->setBounds (backgroundImage->getBounds());
    }
}

void UI_Panel::drawPicturesAhead (float pixelScale)
{
    BufferedPicture::drawAhead (*backgroundImage, pixelScale);
    BufferedPicture::drawAhead (*meterScaleImage, pixelScale);
}

void UI_Panel::bufferImagesOnce()
{
    // imagesBuffered makes every later call a no-op.
    if (imagesBuffered)
        return;
    // Both pictures have holes (the graph, the meters): only their pixels are drawn.
    BufferedPicture::setBuffered (*backgroundImage, true);
    BufferedPicture::setBuffered (*meterScaleImage, true);
    imagesBuffered = true;
}
