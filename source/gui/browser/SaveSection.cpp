/*
 * The save dialog: a backdrop, the dialog picture, a name field and Cancel and Save buttons, set
 * up lazily on the first layout. Bank and folder models list the subfolders under the preset root,
 * and the chosen folder has to exist before a save goes ahead. Showing and hiding go through fade,
 * which uses the ComponentAnimator or switches visibility at once depending on the animation
 * option; after a fade-out the timer hides the section once the animator is done. Export takes a
 * file from an async chooser and asks before replacing a different existing target. savedFlag and
 * closedFlag are raised for other code to read.
 */
#include "SaveSection.h"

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

void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over)
{
    // Not resized to the picture but rescaled with proportions kept; the hover picture also serves
    // as the pressed picture, with no overlay colours.
    button.setImages (false, true, true, normal, 1.0f, {}, over, 1.0f, {}, over, 1.0f, {});
}

bool animationsOff() { return UserOptions::get().Option_Anime_OnOff; }
} // namespace

SaveSection::SaveSection (KQ_Plugin_Template& p)
    : processor (p)
{
    bankModel.listener = this;
    // The default asks with an asynchronous OK/Cancel box: OK gives result 1 and answers true,
    // Cancel gives 0 and answers false. The member can be replaced.
    confirmOverwrite = [] (const juce::File& file, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::WarningIcon,
            "Export Preset",
            file.getFullPathName() + " already exists. Replace it?",
            "OK",
            "Cancel",
            nullptr,
            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };
}

// Clears the field's look-and-feel pointer so it does not keep pointing at editorLook.
SaveSection::~SaveSection() { nameField.setLookAndFeel (nullptr); }

std::array<juce::Component*, 5> SaveSection::fadingSet()
{
    return {&backdrop, &dialogImage, &cancelButton, &saveButton, &nameField};
}

void SaveSection::setUpOnce()
{
    backdrop.setColour (juce::Label::backgroundColourId, ProductConstants::labelBackgroundColour);
    // Mouse events from the backdrop and its children also reach this section, which is how
    // mouseUp sees clicks outside the dialog.
    backdrop.addMouseListener (this, true);
    addAndMakeVisible (backdrop);

    // The picture takes clicks itself, so clicks on the dialog never count as backdrop clicks.
    dialogImage.setInterceptsMouseClicks (true, false);
    addAndMakeVisible (dialogImage);

    refreshLists();

    nameField.addListener (this);
    nameField.setPopupMenuEnabled (false);
    nameField.setLookAndFeel (&editorLook);
    nameField.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (nameField);

    for (auto* button : {&cancelButton, &saveButton})
    {
        button->addListener (this);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    // Creates, or keeps if present, a "Preset" bank holding the factory set folder and
    // "UserPreset"; addBank sets selectedBank first so addFolder has a parent, and selectedFolder
    // ends up as "UserPreset".
    bankEditor.setText ("Preset", false);
    folderEditor.setText (ProductConstants::factoryPresetSetName, false);
    addBank();
    addFolder();
    folderEditor.setText ("UserPreset", false);
    addFolder();
}

void SaveSection::setUpAndLayout()
{
    // Setup and pictures happen on the first call only; every call positions the children from the
    // current size and UI scale.
    if (!setUpDone)
    {
        setUpDone = true;
        setUpOnce();

        Image_Bank bank;
        dialogPicture = bank[PictureA::saveDialog];
        dialogImage.setImage (dialogPicture, juce::RectanglePlacement::stretchToFit);
        setPictures (cancelButton, bank[PictureA::cancelButton], bank[PictureA::cancelButtonHover]);
        setPictures (saveButton, bank[PictureA::saveButton], bank[PictureA::saveButtonHover]);
        buttonWidth = bank[PictureA::saveButton].getWidth();
        buttonHeight = bank[PictureA::saveButton].getHeight();
    }

    const auto s = processor.currentUiScale;
    const auto origin =
        DialogLayout::dialog (getWidth(), getHeight(), s, dialogPicture.getWidth(), dialogPicture.getHeight());
    dialogImage.setBounds (origin.bounds);

    const auto& field = Layout::saveNameField;
    nameField.setBounds (DialogLayout::inDialog (origin, s, field.x, field.y, field.w, field.h));
    // The font height follows both the dialog scale and the UI scale.
    nameField.setFont (ProductConstants::listFont().withHeight (Layout::saveNameFontHeight * Layout::dialogScale * s));
    cancelButton.setBounds (DialogLayout::button (
        origin, s, {Layout::saveCancelButton.x, Layout::saveCancelButton.y}, buttonWidth, buttonHeight));
    saveButton.setBounds (DialogLayout::button (
        origin, s, {Layout::saveSaveButton.x, Layout::saveSaveButton.y}, buttonWidth, buttonHeight));
}

void SaveSection::resized() { backdrop.setBounds (getLocalBounds()); }

void SaveSection::setNameText (const juce::String& name)
{
    // "Default" and "*Default" give an empty field; other names lose every asterisk, so "*Lead"
    // shows as "Lead".
    if (name == "Default" || name == "*Default")
        nameToShow = {};
    else if (name.startsWithChar ('*'))
        nameToShow = name.removeCharacters ("*");
    else
        nameToShow = name;
}

void SaveSection::prepareToShow()
{
    // The comma runs refreshLists only when a default bank was picked, so the folder list is
    // filled from it before a default folder is picked.
    if (selectedBank.isEmpty() && bankModel.paths.size() > 0)
        selectedBank = bankModel.paths[0], refreshLists();
    if (selectedFolder.isEmpty() && folderModel.paths.size() > 0)
        selectedFolder = folderModel.paths[0];

    // No change notification is sent for this text.
    nameField.setText (nameToShow, false);
    if (nameField.isShowing())
        nameField.grabKeyboardFocus();
    refreshLists();
}

void SaveSection::refreshLists()
{
    // A selection that no longer exists is cleared; folders are listed from the selected bank
    // only.
    bankModel.refresh ({getPresetRoot()}, "*", false);
    if (!bankModel.paths.contains (selectedBank))
        selectedBank = {};

    if (selectedBank.isNotEmpty())
        folderModel.refresh ({juce::File (selectedBank)}, "*", false);
    else
        folderModel.paths.clear();

    if (!folderModel.paths.contains (selectedFolder))
        selectedFolder = {};
}

void SaveSection::addBank()
{
    const auto text = bankEditor.getText();
    const auto root = getPresetRoot();
    // Empty text or no preset root changes nothing.
    if (text.isEmpty() || root == juce::File())
        return;

    const auto path = root.getChildFile (text);
    // The new folder becomes the selection; if it could not be created, refreshLists clears that
    // selection again.
    if (!path.isDirectory())
        path.createDirectory();
    bankEditor.clear();
    selectedBank = path.getFullPathName();
    refreshLists();
}

void SaveSection::addFolder()
{
    const auto text = folderEditor.getText();
    if (text.isEmpty() || selectedBank.isEmpty())
        return;

    const auto path = juce::File (selectedBank).getChildFile (text);
    if (!path.isDirectory())
        path.createDirectory();
    folderEditor.clear();
    selectedFolder = path.getFullPathName();
    refreshLists();
}

void SaveSection::selectionChanged (FileListBoxModel& model)
{
    // Only a bank change rebuilds the lists, since the folders depend on the bank.
    if (&model == &bankModel)
        refreshLists();
}

juce::File SaveSection::savePreset()
{
    // Nothing is reported until a file is really written: on any failure the dialog stays open
    // with the typed name, so the user can try again or cancel.
    refreshLists();
    if (selectedFolder.isEmpty())
        return {};

    // An empty File from savePresetByName means nothing was written.
    const auto written = savePresetByName (processor, nameField.getText());
    if (written == juce::File())
        return {};

    // The saved flag is set and the fade-out started before the listener hears the new path;
    // closedFlag is raised last.
    savedFlag = true;
    fadingIn = false;
    fade();
    if (listener != nullptr)
        listener->presetSaved (written.getFullPathName());
    closedFlag = true;
    return written;
}

void SaveSection::close()
{
    closedFlag = true;
    fadingIn = false;
    fade();
}

void SaveSection::fade()
{
    // With animations, a fade-in covers all five children and returns, keeping the name text; a
    // fade-out covers only the visible ones.
    if (!animationsOff())
    {
        if (fadingIn)
        {
            for (auto* c : fadingSet())
                animator.fadeIn (c, fadeInMs);
            return;
        }

        for (auto* c : fadingSet())
            if (c->isVisible())
                animator.fadeOut (c, fadeOutMs);
    }
    else
    {
        if (fadingIn)
        {
            // Shown at once, even when an earlier fade-out left the children hidden.
            for (auto* c : fadingSet())
                c->setAlpha (1.0f), c->setVisible (true);
            return;
        }

        // Without animations, hiding is immediate and the timer is no longer needed.
        if (isVisible())
        {
            setVisible (false);
            stopTimer();
        }
    }

    nameField.setText ({}, false); // also forgets the undo history
}

void SaveSection::applyAnimationOption()
{
    const auto off = animationsOff();
    // Without animations everything is opaque and visible at once; with them everything starts
    // transparent for the first fade-in.
    const std::array<juce::Component*, 5> order{&nameField, &backdrop, &dialogImage, &cancelButton, &saveButton};
    for (auto* c : order)
    {
        c->setAlpha (off ? 1.0f : 0.0f);
        if (off)
            c->setVisible (true);
    }
}

void SaveSection::bufferDialogImage()
{
    if (imageBuffered)
        return;
    // Turned on once; later calls do nothing.
    imageBuffered = true;
    dialogImage.setBufferedToImage (true);
}

void SaveSection::timerCallback()
{
    // A fade-out hides the backdrop behind a proxy; once the animator is done the section goes.
    const bool backdropGone = !backdrop.isVisible() || backdrop.getAlpha() == 0.0f;
    // Polls until the animator has finished and the backdrop is hidden or fully transparent, then
    // hides the section and stops.
    if (!animator.isAnimating() && backdropGone && isVisible())
    {
        setVisible (false);
        stopTimer();
    }

    // Focus is taken on the tick after showing, once the field is really on screen.
    if (focusPending)
    {
        if (nameField.isShowing())
            nameField.grabKeyboardFocus();
        focusPending = false;
    }
}

void SaveSection::visibilityChanged()
{
    if (isVisible())
        focusPending = true;
    else
    {
        // Any hide raises closedFlag and clears metersFrozen.
        closedFlag = true;
        processor.metersFrozen = false;
    }
}

void SaveSection::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return in the name field tries a save.
    if (&editor == &nameField)
        savePreset();
}

void SaveSection::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameField && isShowing())
        close();
}

void SaveSection::buttonClicked (juce::Button* button)
{
    // Save acts only when a name has been typed.
    if (button == &saveButton && nameField.getText().isNotEmpty())
        savePreset();
    else if (button == &cancelButton)
        close();
}

void SaveSection::mouseUp (const juce::MouseEvent& event)
{
    // Only clicks on the section or its backdrop count; a release outside the dialog picture
    // closes it.
    if (event.eventComponent != this && event.eventComponent != &backdrop)
        return;

    const auto at = event.getEventRelativeTo (this).position;
    if (!dialogImage.getBounds().toFloat().contains (at))
        close();
}

void SaveSection::exportWithChooser()
{
    // The chooser warns about overwriting the chosen file; the SafePointer drops the result if the
    // section is gone.
    chooser = std::make_unique<juce::FileChooser> (
        "Export Preset", juce::File(), "*." + ProductConstants::presetFileExtension);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe = juce::Component::SafePointer<SaveSection> (this)] (const juce::FileChooser& fc)
                          {
                              if (safe != nullptr && fc.getResult() != juce::File())
                                  safe->exportChosenFile (fc.getResult());
                          });
}

void SaveSection::exportChosenFile (const juce::File& chosen, std::function<void (juce::File)> done)
{
    // An empty target from exportTargetFor ends the export and reports an empty File to done.
    const auto target = exportTargetFor (chosen);
    if (target == juce::File())
    {
        if (done)
            done ({});
        return;
    }

    // If the section is gone by the time this runs, nothing is written and done receives an empty
    // File; otherwise the chosen file is passed to exportPresetTo.
    auto write = [safe = juce::Component::SafePointer<SaveSection> (this), chosen, done]
    {
        const auto written = safe != nullptr ? exportPresetTo (safe->processor, chosen) : juce::File();
        if (done)
            done (written);
    };

    // The chooser warned about the chosen file only; a different existing file is asked about here.
    if (target != chosen && target.exists() && confirmOverwrite)
    {
        // Cancel reports an empty File to done without writing.
        confirmOverwrite (target,
                          [write, done] (bool ok)
                          {
                              if (ok)
                                  write();
                              else if (done)
                                  done ({});
                          });
        return;
    }

    // With no other existing file in the way, the write happens at once.
    write();
}
