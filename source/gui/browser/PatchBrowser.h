#pragma once

#include "BrowserLookAndFeels.h"
#include "gui/art/Image_Bank.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;

// The list-box model of the preset lists: one full file path per row, painted as the preset's
// name. Flags are set here and read and cleared by the preset bar.
class FileListBoxModel : public juce::ListBoxModel
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void selectionChanged (FileListBoxModel& model) = 0;
    };

    int getNumRows() override { return paths.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override { rowClicked = true; }
    void listBoxItemDoubleClicked (int, const juce::MouseEvent&) override { rowDoubleClicked = true; }
    void selectedRowsChanged (int) override;
    void deleteKeyPressed (int) override;

    // Lists the regular files (or the subfolders) directly inside each existing folder whose
    // names match the wildcard, ignoring case, sorted naturally by name.
    void refresh (const juce::Array<juce::File>& folders, const juce::String& wildcard, bool files);

    // Natural order of the names after the last separator, ignoring case.
    static int compareFileNames (const juce::String& first, const juce::String& second);

    juce::StringArray paths;
    Listener* listener = nullptr;
    bool rowClicked = false;
    bool rowDoubleClicked = false;
    juce::Component* deleteSection = nullptr;
    bool deleteKeyFlag = false;
};

// The pop-up panel that lists the presets of one kind (factory or user), filters them by a
// search text and loads the one picked. Closes when the pointer leaves its hover areas.
class PatchBrowser : public juce::Component,
                     public FileListBoxModel::Listener,
                     public juce::TextEditor::Listener,
                     public juce::Button::Listener
{
public:
    PatchBrowser (KQ_Plugin_Template& processor, bool isUserBrowser);
    ~PatchBrowser() override;

    // Adds and sets up the children and fills the list. Safe to call again.
    void initialise();

    void setSizeMode (int mode);
    void layoutPanel();
    void setLockPanelShown (bool shown);
    void bufferBackground();

    // Refills the list from its folder with the search filter; the file selected before is
    // selected again without being loaded.
    void rebuildPatchList();
    void rebuildAllLists() { rebuildPatchList(); }

    // Selects the row step places away from the selected one, wrapping (row 0 when none is
    // selected); the selection loads the file when loadOnSelect is set.
    void stepPreset (int step);

    // Selects a row (scrolled into view, others deselected) without loading its file. A row
    // outside the list clears the selection.
    void selectRowWithoutLoading (int row);

    // Opens the file chooser "Load parameters values from file"; the chosen file is loaded with
    // loadChosenFile. Returns false.
    bool loadFromFile();
    void loadChosenFile (const juce::File& file);

    juce::String getPatchName() const { return presetInfo["patch_name"]; }
    juce::String getSelectedPresetPath() const;

    // Applies the file to the processor; fromChooser goes to loadedFlag on success.
    void loadPreset (const juce::String& path, bool fromChooser);

    // Callbacks
    void selectionChanged (FileListBoxModel& model) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paintOverChildren (juce::Graphics& g) override;

    // Hover-away bookkeeping: a selected row becomes savedRow, or savedRow is selected again.
    void rememberOrRestoreRow();

    juce::ListBox& getList() noexcept { return list; }
    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::Button& getSearchButton() noexcept { return searchButton; }
    FileListBoxModel& getModel() noexcept { return model; }
    const juce::Image& getBottomBarImage() const { return bottomBar.getImage(); }
    const juce::Image& getBackgroundImage() const { return background.getImage(); }

    KQ_Plugin_Template& processor;
    const bool isUserBrowser;
    int folderType = 0; // 0 the factory folder, otherwise the user folder
    juce::StringPairArray presetInfo;
    bool loadedFlag = false;
    bool loadOnSelect = true;
    bool closedFlag = false;
    int savedRow = -1;
    bool keepSelectionOnClose = false;
    bool userPatchSelected = false;
    int sizeMode = 1;
    int yOffset = 0;
    int heightAdjust = 0;
    bool lockPanelShown = false;
    bool backgroundBuffered = false;

    // The bottom bar's picture: with the Delete button lit while a user preset is selected.
    void showBottomBar (bool userPresetSelected);

private:
    void updateSearchIcon();

    Image_Bank bank;
    FileListBoxModel model;
    juce::ListBox list{"patches", nullptr};
    juce::TextEditor searchField{"Search"};
    juce::TextButton searchButton;
    std::array<juce::Label, 3> hoverAreas;
    juce::ImageComponent background, tabHeader, bottomBar;
    std::unique_ptr<juce::FileChooser> chooser;
    bool reselecting = false; // selection changes made by the panel itself never load

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBrowser)
};
