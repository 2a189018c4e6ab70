/*
 * Implements the preset list model and the pop-up browser that shows it. FileListBoxModel keeps
 * one full path per row, refills them from folders in natural name order and paints only the
 * preset name. PatchBrowser owns that model and a ListBox; every selection change comes back
 * through selectionChanged, which loads the selected file unless loadOnSelect is cleared or the
 * panel itself is moving the selection (the reselecting guard). rebuildPatchList refills the list
 * under that guard and reselects by path. Flags such as loadedFlag, closedFlag, rowClicked and
 * deleteKeyFlag are only raised here, for other code to read and clear.
 */
#include "PatchBrowser.h"

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/presets/PresetFile.h"
#include "gui/layout/LayoutTable.h"

namespace
{
// Each float is truncated toward zero rather than rounded, so an x of 10.7 becomes 10.
juce::Rectangle<int> toInt (const Layout::Rect& r) { return {(int) r.x, (int) r.y, (int) r.w, (int) r.h}; }

// Adapter that gives juce::Array::sort the static compareElements it expects, so sorting uses
// compareFileNames.
struct FileNameSorter
{
    static int compareElements (const juce::String& first, const juce::String& second)
    {
        return FileListBoxModel::compareFileNames (first, second);
    }
};
} // namespace

//==============================================================================
void FileListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A selected row gets the selected fill and the accent text colour; other rows get the plain
    // row fill and list text colour.
    auto textColour = ProductConstants::listTextColour;
    if (selected)
    {
        g.fillAll (ProductConstants::listSelectedRowColour);
        textColour = ProductConstants::accentColour;
    }
    else
        g.fillAll (ProductConstants::listRowColour);

    g.setFont (ProductConstants::listFont().withHeight (12.2f));
    g.setColour (textColour);
    // A ListBox can ask to paint rows past getNumRows when it is taller than its content; such
    // rows get an empty name instead of an out-of-range index.
    const auto text = juce::isPositiveAndBelow (row, paths.size()) ? presetNamePart (paths[row]) : juce::String();
    g.drawText (text, 5, 0, width, height, juce::Justification::centredLeft, true);

    g.setColour (ProductConstants::listRowLineColour);
    // A one-pixel separator line along the bottom edge of every row.
    g.fillRect (0, height - 1, width, 1);
}

// Forwards every selection change, including ones made by code, to the listener, which decides
// whether anything loads.
void FileListBoxModel::selectedRowsChanged (int)
{
    if (listener != nullptr)
        listener->selectionChanged (*this);
}

// Only records the key press, and only while a deleteSection is attached; the flag stays raised
// until its reader clears it.
void FileListBoxModel::deleteKeyPressed (int)
{
    if (deleteSection != nullptr)
        deleteKeyFlag = true;
}

void FileListBoxModel::refresh (const juce::Array<juce::File>& folders, const juce::String& wildcard, bool files)
{
    // Cleared first, so a call with only missing folders leaves an empty list.
    paths.clear();
    for (const auto& folder : folders)
    {
        // A default-constructed File (empty path) and anything that is not a directory are
        // skipped.
        if (folder == juce::File() || !folder.isDirectory())
            continue;

        // JUCE's own wildcard is case-sensitive on Linux; names are matched here instead.
        const auto pattern = files ? wildcard : juce::String ("*");
        // The iterator takes everything directly in the folder; names are filtered below with
        // ignoreCase set, so a search for "pad" also finds "Warm PAD".
        for (const auto& entry : juce::RangedDirectoryIterator (
                 folder, false, "*", files ? juce::File::findFiles : juce::File::findDirectories))
        {
            const auto file = entry.getFile();
            if (!file.getFileName().matchesWildcard (pattern, true))
                continue;
            // Re-checks the kind of each entry: regular files when listing files, directories
            // otherwise.
            if (files ? isRegularFile (file) : file.isDirectory())
                paths.add (file.getFullPathName());
        }
    }

    // Lists of zero or one entry need no sort.
    if (paths.size() > 1)
    {
        FileNameSorter sorter;
        // The true keeps equal names in the order they were found, for example the same file name
        // in two folders.
        paths.strings.sort (sorter, true);
    }
}

// Only the text after the last separator is compared, so folders never affect the order; with no
// separator, lastIndexOfChar gives -1 and the whole string is used. Natural, case-insensitive
// order ranks "Pad 2" before "Pad 10". The result is negative, zero or positive.
int FileListBoxModel::compareFileNames (const juce::String& first, const juce::String& second)
{
    const auto separator = juce::File::getSeparatorChar();
    const auto a = first.substring (first.lastIndexOfChar (separator) + 1);
    const auto b = second.substring (second.lastIndexOfChar (separator) + 1);
    return a.compareNatural (b, false);
}

//==============================================================================
PatchBrowser::PatchBrowser (KQ_Plugin_Template& p, bool userBrowser)
    : processor (p)
    , isUserBrowser (userBrowser)
{
    // The component name tells the factory and user instances apart.
    setName (userBrowser ? "UserBrowser" : "FactoryBrowser");
    list.setModel (&model);
    // Selections load from the start: the preset bar steps through a list before it was ever
    // opened.
    model.listener = this;
    // The hover areas are invisible labels; mouseEnter only tests their bounds.
    for (auto& area : hoverAreas)
    {
        area.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
        area.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    }
    // The pictures stretch to their bounds and let clicks through to what lies beneath.
    for (auto* image : {&background, &tabHeader, &bottomBar})
    {
        image->setImagePlacement (juce::RectanglePlacement::stretchToFit);
        image->setInterceptsMouseClicks (false, false);
    }
}

// Detaches this browser from the model and both listened-to children before its members are torn
// down.
PatchBrowser::~PatchBrowser()
{
    model.listener = nullptr;
    searchField.removeListener (this);
    searchButton.removeListener (this);
}

// Children are added back to front: background first, tab header and bottom bar on top of the
// list.
void PatchBrowser::initialise()
{
    addAndMakeVisible (background);
    for (auto& area : hoverAreas)
        addAndMakeVisible (area);
    addAndMakeVisible (list);
    addAndMakeVisible (searchField);
    // The search button starts hidden; updateSearchIcon shows it once a row is selected.
    addChildComponent (searchButton);
    addAndMakeVisible (tabHeader);
    addAndMakeVisible (bottomBar);

    // Set again so the listener is in place whenever initialise runs.
    model.listener = this;
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);

    searchField.setTextToShowWhenEmpty ({}, juce::Colours::transparentBlack);
    searchField.setFont (juce::Font (ProductConstants::listFont()).withHeight (12.0f));
    searchField.setPopupMenuEnabled (false);
    searchField.setSelectAllWhenFocused (true);
    searchField.addListener (this);

    // Every colour transparent and alpha 0 make the button an invisible click target; its icon is
    // drawn in paintOverChildren.
    for (int id : {(int) juce::TextButton::buttonColourId,
                   (int) juce::TextButton::buttonOnColourId,
                   (int) juce::TextButton::textColourOffId,
                   (int) juce::TextButton::textColourOnId,
                   (int) juce::ComboBox::outlineColourId})
        searchButton.setColour (id, juce::Colours::transparentBlack);
    searchButton.setAlpha (0.0f);
    searchButton.setWantsKeyboardFocus (false);
    searchButton.addListener (this);
    searchButton.setVisible (false);

    tabHeader.setImage (bank[isUserBrowser ? PictureA::tabUser : PictureA::tabFactory]);
    showBottomBar (false);
    layoutPanel();
    // The list is filled last, after layout has given it its bounds and row height.
    rebuildPatchList();
}

void PatchBrowser::setSizeMode (int mode)
{
    sizeMode = mode;
    // Mode 1 is the normal size with no offsets; any other mode takes the layout table's offsets.
    yOffset = mode == 1 ? 0 : (int) Layout::presetPanelYOffset;
    heightAdjust = mode == 1 ? 0 : (int) Layout::presetListHeightAdjust;
}

void PatchBrowser::layoutPanel()
{
    // The background picture depends on both the lock panel and the size mode.
    const auto picture = ArtImages::editorPicture (ArtManifest::presetListBackground (lockPanelShown, sizeMode));
    background.setImage (picture);
    // Pictures are shown at half their pixel size, odd sizes rounded up: a 301-pixel width gives
    // 151.
    background.setBounds ((int) Layout::presetPanelBackground.x,
                          (int) Layout::presetPanelBackground.y,
                          (picture.getWidth() + 1) / 2,
                          (picture.getHeight() + 1) / 2);

    searchField.setBounds (toInt (Layout::presetSearchField));
    // The button covers exactly the field, so a click on the drawn icon lands on the button.
    searchButton.setBounds (toInt (Layout::presetSearchField));

    list.setBounds (toInt (Layout::presetList (sizeMode)));
    list.setRowHeight ((int) (sizeMode == 1 ? Layout::presetRowHeightNormal : Layout::presetRowHeightOther));

    hoverAreas[0].setBounds (toInt (sizeMode == 1 ? Layout::presetHoverMainNormal : Layout::presetHoverMainOther));
    hoverAreas[1].setBounds (toInt (Layout::presetHoverTop));
    hoverAreas[2].setBounds (toInt (lockPanelShown ? Layout::presetHoverSideWithLocks : Layout::presetHoverSide));

    // Both kinds of browser size the tab header from the factory tab picture, halved plus the
    // growth.
    const auto& tab = bank[PictureA::tabFactory];
    const auto growth = (int) Layout::presetTabHeaderGrowth;
    tabHeader.setBounds ((int) Layout::presetTabHeader.x,
                         (int) Layout::presetTabHeader.y,
                         tab.getWidth() / 2 + growth,
                         tab.getHeight() / 2 + growth);

    const auto& bar = bank[PictureA::bottomBar];
    // Only the bottom bar moves with yOffset.
    bottomBar.setBounds ((int) Layout::presetBottomBar.x,
                         (int) Layout::presetBottomBar.y + yOffset,
                         bar.getWidth() / 2,
                         bar.getHeight() / 2);
}

// Relayout is needed because the background picture and the side hover area depend on the lock
// panel.
void PatchBrowser::setLockPanelShown (bool shown)
{
    lockPanelShown = shown;
    layoutPanel();
}

// Buffering is turned on once; later calls do nothing.
void PatchBrowser::bufferBackground()
{
    if (backgroundBuffered)
        return;
    background.setBufferedToImage (true);
    backgroundBuffered = true;
}

void PatchBrowser::showBottomBar (bool userPresetSelected)
{
    bottomBar.setImage (bank[userPresetSelected ? PictureA::bottomBarSelected : PictureA::bottomBar]);
}

//==============================================================================
void PatchBrowser::rebuildPatchList()
{
    // folderType 0 lists the factory folder, any other value the user folder.
    const auto folder = folderType == 0 ? factoryPresetFolder() : userPresetFolder();

    // Selections are remembered by path, not row, because the refill can move or drop rows.
    juce::StringArray remembered;
    for (int i = 0; i < list.getNumSelectedRows(); ++i)
        remembered.add (model.paths[list.getSelectedRow (i)]);

    // The search text sits between wildcards: "bass" matches any preset file whose name contains
    // "bass"; an empty search matches every preset file.
    const auto wildcard = "*" + searchField.getText() + "*." + ProductConstants::presetFileExtension;

    // The list moves the selection while it is rebuilt; none of that loads a file.
    const juce::ScopedValueSetter<bool> guard (reselecting, true);
    // The guard stays set until this method returns, covering both the refill and the reselection
    // below.
    model.refresh ({folder}, wildcard, true);
    list.updateContent();

    // Each remembered path still listed becomes a one-row range; paths filtered out fall out of
    // the selection.
    juce::SparseSet<int> rows;
    for (const auto& path : remembered)
        if (const auto row = model.paths.indexOf (path); row >= 0)
            rows.addRange ({row, row + 1});
    // Notification is sent so selectionChanged still updates the bottom bar and userPatchSelected;
    // the guard keeps it from loading.
    list.setSelectedRows (rows, juce::sendNotification);
    if (!rows.isEmpty())
        list.scrollToEnsureRowIsOnscreen (rows[0]);
    list.repaint();
}

void PatchBrowser::stepPreset (int step)
{
    const auto count = model.getNumRows();
    // An empty list has nothing to step to.
    if (count == 0)
        return;

    const auto selected = list.getSelectedRow();
    // Adding count keeps the sum from going negative: with 5 rows, row 4 plus 1 gives (4+5+1)%5 =
    // 0, and row 0 minus 1 gives (0+5-1)%5 = 4.
    const auto target = selected < 0 ? 0 : (selected + count + step) % count;
    // Not guarded, so this selection loads the file when loadOnSelect is set.
    list.selectRow (target, false, true);
}

void PatchBrowser::selectRowWithoutLoading (int row)
{
    const juce::ScopedValueSetter<bool> guard (reselecting, true);
    if (juce::isPositiveAndBelow (row, model.getNumRows()))
        list.selectRow (row, false, true);
    else
        list.deselectAllRows();
}

// The chooser is a member so it outlives this call; the SafePointer makes the callback do nothing
// if the browser is gone. The return value is always false because the choice arrives later.
bool PatchBrowser::loadFromFile()
{
    chooser = std::make_unique<juce::FileChooser> (
        "Load parameters values from file", juce::File(), "*." + ProductConstants::presetFileExtension, true);
    juce::Component::SafePointer<PatchBrowser> safeThis (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeThis] (const juce::FileChooser& fc)
                          {
                              // A cancelled chooser gives an empty File and nothing loads.
                              if (safeThis != nullptr && fc.getResult() != juce::File())
                                  safeThis->loadChosenFile (fc.getResult());
                          });
    return false;
}

void PatchBrowser::loadChosenFile (const juce::File& file)
{
    if (file != juce::File())
        loadPreset (file.getFullPathName(), true);
}

juce::String PatchBrowser::getSelectedPresetPath() const
{
    // No selection gives -1, which maps to an empty path.
    const auto row = list.getSelectedRow();
    return juce::isPositiveAndBelow (row, model.paths.size()) ? model.paths[row] : juce::String();
}

void PatchBrowser::loadPreset (const juce::String& path, bool fromChooser)
{
    // Empty or relative paths are rejected before any file is read.
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return;

    const auto result = readPresetFile (processor, juce::File (path), processor.presetLoadLocks);
    // A failed read leaves presetInfo and loadedFlag as they were.
    if (!result.loaded)
        return;

    presetInfo.set ("patch_name", result.patchName);
    presetInfo.set ("folder_name", result.folderName);
    // List selections set loadedFlag false; only a chooser load sets it true.
    loadedFlag = fromChooser;
}

//==============================================================================
void PatchBrowser::selectionChanged (FileListBoxModel&)
{
    // With nothing selected the user browser drops its Delete state, and nothing is loaded.
    if (list.getNumSelectedRows() == 0)
    {
        // Delete has nothing to act on any more.
        if (isUserBrowser)
        {
            userPatchSelected = false;
            showBottomBar (false);
        }
        return;
    }

    if (isUserBrowser)
    {
        showBottomBar (true);
        userPatchSelected = true;
    }

    // Loads only for selections the panel did not make itself.
    if (loadOnSelect && !reselecting)
        loadPreset (getSelectedPresetPath(), false);
}

// Every keystroke refilters the list.
void PatchBrowser::textEditorTextChanged (juce::TextEditor&) { rebuildPatchList(); }

void PatchBrowser::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (isVisible())
        setVisible (false);
}

void PatchBrowser::buttonClicked (juce::Button* button)
{
    if (button != &searchButton)
        return;

    // Swaps the icon back for the field. Deselecting afterwards keeps updateSearchIcon, which
    // needs a selection, from swapping straight back; the row is kept in savedRow first.
    searchField.setVisible (true);
    searchButton.setVisible (false);
    // Focus can only be taken while the field is on screen.
    if (isShowing())
        searchField.grabKeyboardFocus();
    savedRow = list.getSelectedRow();
    list.deselectAllRows();
}

void PatchBrowser::mouseEnter (const juce::MouseEvent& event)
{
    // Entering the panel's own area outside every hover area counts as leaving; inside any of them
    // the panel stays open.
    const auto position = event.getEventRelativeTo (this).getPosition();
    for (const auto& area : hoverAreas)
        if (area.getBounds().contains (position))
            return;

    searchField.clear();
    rebuildPatchList();
    // Hiding runs visibilityChanged, which also clears the search and raises closedFlag.
    setVisible (false);
    // keepSelectionOnClose lasts for one close only; without it later selections stop loading and
    // the row is saved or restored.
    if (!keepSelectionOnClose)
    {
        loadOnSelect = false;
        rememberOrRestoreRow();
    }
    keepSelectionOnClose = false;
}

void PatchBrowser::rememberOrRestoreRow()
{
    // A current selection is saved; otherwise savedRow is reselected without loading, and -1 or an
    // out-of-range row clears the selection.
    if (list.getNumSelectedRows() > 0)
        savedRow = list.getSelectedRow();
    else
        selectRowWithoutLoading (savedRow);
}

void PatchBrowser::visibilityChanged()
{
    // Both showing and hiding clear the search and refill, so the list always opens unfiltered.
    if (isVisible())
    {
        searchField.clear();
        rebuildPatchList();
        if (isShowing() && searchField.isVisible())
            searchField.grabKeyboardFocus();
        list.repaint();
    }
    else
    {
        searchField.clear();
        rebuildPatchList();
        closedFlag = true;
    }
}

void PatchBrowser::updateSearchIcon()
{
    // Runs from painting. It only switches from field to icon, when a row is selected and the
    // search is empty; buttonClicked switches back.
    const bool iconShown = list.getNumSelectedRows() > 0 && searchField.getText().isEmpty();
    if (iconShown && searchField.isVisible())
    {
        searchField.setVisible (false);
        searchButton.setVisible (true);
        list.scrollToEnsureRowIsOnscreen (list.getSelectedRow());
    }
}

void PatchBrowser::paintOverChildren (juce::Graphics& g)
{
    updateSearchIcon();
    if (!searchButton.isVisible())
        return;

    const auto& icon = bank[PictureA::searchIcon];
    const auto& field = Layout::presetSearchField;
    // The icon is drawn at half its pixel size plus one pixel, 5 pixels below the field's top.
    g.drawImage (
        icon,
        juce::Rectangle<float> (
            field.x, field.y + 5.0f, (float) icon.getWidth() * 0.5f + 1.0f, (float) icon.getHeight() * 0.5f + 1.0f),
        juce::RectanglePlacement::stretchToFit);
}
