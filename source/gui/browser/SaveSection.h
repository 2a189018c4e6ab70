#pragma once

#include "BrowserLookAndFeels.h"
#include "PatchBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KQ_Plugin_Template;

// The dialog that saves the current values as a user preset under a typed name: a darkened
// backdrop over the editor, the dialog picture, the name field and Cancel and Save buttons. It
// fades in and out unless animations are off. It also exports a preset to a chosen file.
// Message thread only.
class SaveSection : public juce::Component,
                    public juce::TextEditor::Listener,
                    public FileListBoxModel::Listener,
                    public juce::Button::Listener,
                    public juce::Timer
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void presetSaved (const juce::String& path) = 0;
    };

    explicit SaveSection (KQ_Plugin_Template& processor);
    ~SaveSection() override;

    void setUpAndLayout();
    void setNameText (const juce::String& name);
    void prepareToShow();
    void fade();
    void applyAnimationOption();
    void bufferDialogImage();

    // Writes the typed name's preset into the user folder; on success closes the dialog and
    // tells the listener. Returns the written file (empty when nothing was written: the dialog
    // then stays open with the typed name).
    juce::File savePreset();

    // Opens the "Export Preset" chooser; the chosen file goes to exportChosenFile.
    void exportWithChooser();

    // Exports to a chosen file. When the written file would be another, existing one (the
    // extension is appended), confirmOverwrite is asked first. `done` receives the written file
    // (empty when nothing was written).
    void exportChosenFile (const juce::File& chosen, std::function<void (juce::File)> done = {});

    // Asks whether an existing file may be replaced and calls back with the answer. By default
    // JUCE's asynchronous OK/Cancel alert; tests replace it.
    std::function<void (const juce::File&, std::function<void (bool)>)> confirmOverwrite;

    void refreshLists();
    void addBank();
    void addFolder();

    void selectionChanged (FileListBoxModel& model) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void resized() override;
    void timerCallback() override;

    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getSaveButton() noexcept { return saveButton; }
    juce::Component& getBackdrop() noexcept { return backdrop; }
    juce::Component& getDialogImage() noexcept { return dialogImage; }
    const juce::ComponentAnimator& getAnimator() const noexcept { return animator; }

    Listener* listener = nullptr;
    juce::String nameToShow;
    bool fadingIn = false;
    bool focusPending = false;
    bool closedFlag = false;
    bool savedFlag = false;
    bool setUpDone = false;
    bool imageBuffered = false;

    // The hidden bank and folder lists: the selected rows' paths (empty when none).
    FileListBoxModel bankModel, folderModel;
    juce::String selectedBank, selectedFolder;
    juce::TextEditor bankEditor{"Add Bank"}, folderEditor{"Add Folder"};

private:
    void setUpOnce();
    void close();
    std::array<juce::Component*, 5> fadingSet();

    KQ_Plugin_Template& processor;
    KQ_Browser_Editor_Color editorLook;
    juce::TextEditor nameField{"Patch Name"};
    juce::ImageButton cancelButton, saveButton;
    juce::Label backdrop;
    juce::ImageComponent dialogImage;
    juce::ComponentAnimator animator;
    juce::Image dialogPicture;
    int buttonWidth = 0, buttonHeight = 0;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveSection)
};
