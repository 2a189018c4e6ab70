#pragma once

#include "BrowserLookAndFeels.h"
#include "Browser_Lock.h"
#include "DeleteSection.h"
#include "Menu_Section.h"
#include "PatchBrowser.h"
#include "SaveSection.h"
#include "core/presets/PresetSlotState.h"
#include "gui/art/Image_Bank.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;
class KnobMaster;

// The preset bar: the top layer of the editor. It owns the main control panel, the preset name
// label, the four preset lists of the compare slots A and B, the options panel, the save and
// delete sections and the lock panel, and handles every button that concerns presets, slots,
// undo and those panels. Its paint drives the slot state (PresetSlotState): the lists'
// selections and names are mirrored into 13 properties of the parameter tree, written through
// the processor's undo manager so that they are undone together with the parameter values.
//
// BrowserComponent.cpp: construction, layout, hint, keys, mouse and buttons.
// BrowserSlotState.cpp: the slot state, A/B switch, copy, undo and redo.
// BrowserStepping.cpp: preset stepping and the name label.
// Message thread only; every step that touches the tree or the undo manager holds the
// processor's stateLock.
class BrowserComponent : public juce::Component,
                         public juce::Timer,
                         public juce::Button::Listener,
                         public juce::KeyListener,
                         public SaveSection::Listener,
                         public DeleteSection::Listener,
                         public juce::ValueTree::Listener,
                         public PresetSlotState
{
public:
    explicit BrowserComponent (KQ_Plugin_Template& processor);
    ~BrowserComponent() override;

    KnobMaster& getMainPanel() noexcept { return *knobMaster; }

    //==============================================================================
    // Called by the editor. A layout after the first paint that the user's resize brought shows
    // the resize hint; a size the host sets does not.
    void updateLayout (bool resizedByUser);
    void setSizeMode (int mode, int panelValue);
    void applyAnimationOption();

    //==============================================================================
    // Overrides
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool, juce::Component*) override { return false; }
    void presetSaved (const juce::String& path) override;
    void presetDeleted (juce::String path) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    // The steps of paint, callable without a repaint: the restore check, the label and state
    // steps, and the closing of the open-state controls.
    void runPaintSteps();
    void setPatchEdited (const juce::String& slot, bool value);
    void readBrowserState();
    void syncBrowserState();
    void applySavedSlot();
    void updateUndoRedoButtons();
    void updatePresetLabel();

    // The actions behind the top-bar buttons.
    void switchSlot (int slot);
    void copySlot();
    void undoAction();
    void redoAction();
    void stepPreset (int step);
    void browse();
    void switchTab (bool user);
    void openSaveSection();
    // Opens the delete section for a user list: the list's selected file is the target when it
    // exists, otherwise there is none. Used by the Delete button and the Delete key.
    void openDeleteSection (PatchBrowser& userList);
    void updateLockPanelSwitch();

    // Where the lock-panel switch goes for its picture (A13) at scale s.
    static juce::Rectangle<int> lockSwitchBounds (const juce::Image& picture, float s, bool normal);

    // The text of the resize hint: "Mode Change" or "Resize : <percent>%".
    juce::String hintText() const;

    // The display name of a preset path: the text after the last separator, cut before its
    // last dot when that dot is not its first character.
    static juce::String displayName (const juce::String& path);

    PatchBrowser& factoryBrowser (int slot) { return slot == 0 ? *factoryBrowserA : *factoryBrowserB; }
    PatchBrowser& userBrowser (int slot) { return slot == 0 ? *userBrowserA : *userBrowserB; }
    std::array<PatchBrowser*, 4> browsers() const
    {
        return {factoryBrowserA.get(), userBrowserA.get(), factoryBrowserB.get(), userBrowserB.get()};
    }
    bool anyBrowserVisible() const;

    //==============================================================================
    KQ_Plugin_Template& processor;
    juce::ValueTree stateTree;
    juce::UndoManager* undoManager = nullptr;

    Image_Bank_2 imageBank2;
    Image_Bank imageBank;
    KQ_Browser_Label_Color labelColours;
    KQ_Browser_Search_Color searchColours;
    std::unique_ptr<KQ_Browser_LookAndFeel> listLook;

    std::unique_ptr<KnobMaster> knobMaster;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<PatchBrowser> factoryBrowserA, userBrowserA, factoryBrowserB, userBrowserB;
    std::unique_ptr<juce::TextButton> browseButton, factoryTabButton, userTabButton;
    std::unique_ptr<Menu_Section> menuSection;
    std::unique_ptr<SaveSection> saveSection;
    std::unique_ptr<DeleteSection> deleteSection;
    std::unique_ptr<juce::TextButton> saveButton, deleteButton, exportButton, loadButton;
    std::unique_ptr<On_Off_Push_Image_Button> lockPanelSwitch;
    std::unique_ptr<Browser_Lock> lockPanel;
    std::unique_ptr<juce::TextButton> reinstallButton;

    bool lockPanelSwitchChanged = false;
    juce::ComponentAnimator animator;
    double fadeMilliseconds = 5.0;
    int sizeMode = 1;
    bool paintedOver = false;

    // Beside the slot state: the label's refresh and which tab each slot's lists show.
    bool labelDirty = true;
    juce::String lastLabelText;
    bool userTabA = false, userTabB = false;

private:
    bool& userTabOf (int slot) { return slot == 0 ? userTabA : userTabB; }

    juce::TextButton* makeClickArea();
    std::array<juce::Component*, 7> openStateControls() const;
    void addOpenStateControls();
    void closeOpenStateControls();
    void bindUndoRedo();
    void refreshAfterUndoOrRedo();
    // Writes the parameter values into the tree, so that edits made before a new transaction
    // (or an undo) belong to the transaction they were made in.
    void flushParameters();
    void showSlotImage();
    // Top-bar indicator pictures (undo/redo, A/B slots): PictureB members, -1 for none.
    void setIndicator (juce::ImageComponent& image, PictureB::Name picture);
    int shownPicture (const juce::ImageComponent& image) const;
    void drawHint (juce::Graphics& g);
    void drawSlotState (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserComponent)
};
