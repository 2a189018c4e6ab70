/*
 * Implements the confirm-delete dialog that lies over the browser. layoutControls builds the
 * children and decodes the pictures on its first call, and places them from the dialog layout and
 * UI scale on every call. toggleShown shows or hides the five parts, either at once or through the
 * animator, and timerCallback hides the section after a fade-out. Confirming deletes targetPath
 * only when it is a plain file directly inside the user preset folder, then tells the listeners;
 * cancel or a click outside the dialog closes it.
 */
#include "DeleteSection.h"

#include "DialogLayout.h"
#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/UserSettings.h"
#include "core/presets/PresetFile.h"
#include "gui/art/Image_Bank.h"

namespace
{
constexpr int fadeInMs = 130;
constexpr int fadeOutMs = 190;

juce::Image picture (PictureA::Name member)
{
    const auto resource = ArtImages::resourceFor (ArtManifest::Bank::imageBank, member);
    return ArtImages::decode (resource.data, resource.size);
}

void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over)
{
    // Buttons are not resized to the picture; the pictures scale with the button and keep their
    // proportions. The hover picture serves both the over and down states.
    button.setImages (false, true, true, normal, 1.0f, {}, over, 1.0f, {}, over, 1.0f, {});
}

// Only a regular file directly inside the user preset folder may be deleted.
bool deletable (const juce::String& path)
{
    // Empty or relative paths, or a missing user folder, are refused before any juce::File is
    // built, since a File expects an absolute path.
    const auto folder = userPresetFolder();
    if (path.isEmpty() || folder == juce::File() || !juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);
    // The parent must equal the folder itself, so files in subfolders are refused too.
    return file.getParentDirectory() == folder && isRegularFile (file);
}
} // namespace

DeleteSection::DeleteSection (KQ_Plugin_Template& p)
    : processor (p)
    , cancelButton (std::make_unique<juce::ImageButton>())
    , confirmButton (std::make_unique<juce::ImageButton>())
    , patchNameLabel (std::make_unique<juce::Label> ("Patch Name", juce::String()))
    , dialogImage (std::make_unique<juce::ImageComponent>())
    , backgroundLabel (std::make_unique<juce::Label>())
{
    dialogImage->setImagePlacement (juce::RectanglePlacement::centred);
}

DeleteSection::~DeleteSection() = default;

// The five parts that fade together, with the background first.
std::array<juce::Component*, 5> DeleteSection::fadingSet()
{
    return {backgroundLabel.get(), dialogImage.get(), cancelButton.get(), confirmButton.get(), patchNameLabel.get()};
}

void DeleteSection::setUpChildren()
{
    backgroundLabel->setColour (juce::Label::backgroundColourId, ProductConstants::labelBackgroundColour);
    backgroundLabel->addMouseListener (this, true);
    addAndMakeVisible (*backgroundLabel);

    dialogImage->setInterceptsMouseClicks (true, false);
    addAndMakeVisible (*dialogImage);

    patchNameLabel->setColour (juce::Label::textColourId, ProductConstants::accentColour);
    patchNameLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*patchNameLabel);

    for (auto* button : {cancelButton.get(), confirmButton.get()})
    {
        button->addListener (this);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }
}

void DeleteSection::layoutControls()
{
    // Children are built and pictures decoded only on the first call; the picture sizes are kept
    // in members for every later placement.
    if (!childrenReady)
    {
        setUpChildren();
        const auto dialog = picture (PictureA::deleteDialog);
        const auto confirm = picture (PictureA::deleteButton), confirmOver = picture (PictureA::deleteButtonHover);
        const auto cancel = picture (PictureA::cancelButton), cancelOver = picture (PictureA::cancelButtonHover);
        dialogWidth = dialog.getWidth(), dialogHeight = dialog.getHeight();
        confirmWidth = confirm.getWidth(), confirmHeight = confirm.getHeight();
        cancelWidth = cancel.getWidth(), cancelHeight = cancel.getHeight();
        dialogImage->setImage (dialog, juce::RectanglePlacement::stretchToFit);
        setPictures (*cancelButton, cancel, cancelOver);
        setPictures (*confirmButton, confirm, confirmOver);
        childrenReady = true;
    }

    const auto s = processor.currentUiScale;
    // All other bounds are worked out from this dialog origin, so the label and buttons move with
    // the dialog.
    const auto origin = DialogLayout::dialog (getWidth(), getHeight(), s, dialogWidth, dialogHeight);
    dialogImage->setBounds (origin.bounds);

    const auto& label = Layout::deleteNameLabel;
    patchNameLabel->setFont (
        ProductConstants::listFont().withHeight (Layout::deleteNameFontHeight * s * Layout::dialogScale));
    patchNameLabel->setBounds (DialogLayout::inDialog (origin, s, label.x, label.y, label.w, label.h));
    cancelButton->setBounds (DialogLayout::button (
        origin, s, {Layout::deleteCancelButton.x, Layout::deleteCancelButton.y}, cancelWidth, cancelHeight));
    confirmButton->setBounds (DialogLayout::button (
        origin, s, {Layout::deleteConfirmButton.x, Layout::deleteConfirmButton.y}, confirmWidth, confirmHeight));
}

void DeleteSection::toggleShown()
{
    // A true Option_Anime_OnOff means no fades: showing is immediate, and hiding also stops the
    // timer at once.
    if (UserOptions::get().Option_Anime_OnOff)
    {
        if (showRequested)
        {
            // Shown at once, even when an earlier fade-out left the children hidden.
            for (auto* c : fadingSet())
                c->setAlpha (1.0f), c->setVisible (true);
        }
        else if (isVisible())
        {
            setVisible (false);
            // Hiding the section triggers visibilityChanged, which unfreezes the meters.
            stopTimer();
        }
        return;
    }

    // Each part fades on its own; after a fade-out, timerCallback hides the section itself.
    for (auto* c : fadingSet())
    {
        if (showRequested)
            animator.fadeIn (c, fadeInMs);
        else
            animator.fadeOut (c, fadeOutMs);
    }
}

void DeleteSection::applyAnimationOption()
{
    const bool off = UserOptions::get().Option_Anime_OnOff;
    const std::array<juce::Component*, 5> order{
        patchNameLabel.get(), backgroundLabel.get(), dialogImage.get(), cancelButton.get(), confirmButton.get()};
    for (auto* c : order)
    {
        // With the option true the parts become opaque and visible, and are added again if they
        // are no longer children here. With it false they become transparent, ready for fadeIn,
        // and their visibility is left alone.
        c->setAlpha (off ? 1.0f : 0.0f);
        if (off)
        {
            if (c->getParentComponent() != this)
                addChildComponent (*c);
            c->setVisible (true);
        }
    }
}

void DeleteSection::bufferPicture()
{
    // Buffering is switched on once; later calls return early.
    if (pictureBuffered)
        return;
    pictureBuffered = true;
    dialogImage->setBufferedToImage (true);
}

void DeleteSection::timerCallback()
{
    // A fade-out hides the background behind a proxy; once the animator is done the section goes.
    const bool backgroundGone = !backgroundLabel->isVisible() || backgroundLabel->getAlpha() == 0.0f;
    // All three must hold: no animation running, the background hidden or transparent, and the
    // section still visible, so the hide happens only once.
    if (!animator.isAnimating() && backgroundGone && isVisible())
    {
        setVisible (false);
        stopTimer();
    }
}

void DeleteSection::buttonClicked (juce::Button* button)
{
    if (button == confirmButton.get())
    {
        // The path is copied before targetPath is cleared so the listeners still receive it. They
        // are called even when the file was not deletable, and the loop runs over a copy of the
        // listener list.
        const auto path = targetPath;
        if (deletable (path))
            juce::File (path).deleteFile();
        targetPath = {};

        for (auto* l : juce::Array<Listener*> (listeners))
            l->presetDeleted (path);
    }
    else if (button != cancelButton.get())
        return;

    showRequested = false;
    toggleShown();
}

void DeleteSection::mouseUp (const juce::MouseEvent& event)
{
    // Only releases on the section or its background count; the background forwards its mouse
    // events here through addMouseListener.
    if (event.eventComponent != this && event.eventComponent != backgroundLabel.get())
        return;

    // A release inside the dialog image keeps the dialog open; a release outside closes it as
    // cancel does.
    if (!dialogImage->getBounds().toFloat().contains (event.getEventRelativeTo (this).position))
    {
        showRequested = false;
        toggleShown();
    }
}

void DeleteSection::paint (juce::Graphics&)
{
    // The name is taken from targetPath on every paint, so setting targetPath and then repainting
    // shows the new name.
    patchNameLabel->setText (presetNamePart (targetPath), juce::dontSendNotification);
}

void DeleteSection::visibilityChanged()
{
    // The meters are unfrozen whenever the section becomes hidden, whichever path hid it.
    if (!isVisible())
        processor.metersFrozen = false;
}

// The background covers the whole section, so it catches clicks outside the dialog image.
void DeleteSection::resized() { backgroundLabel->setBounds (getLocalBounds()); }
