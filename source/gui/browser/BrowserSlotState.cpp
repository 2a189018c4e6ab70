// The slot state of the preset bar: the lists and the 13 browser state properties kept in step
// (the values and their table are PresetSlotState's), the A/B switch, the copy between slots and
// the undo and redo actions.
#include "BrowserComponent.h"

#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "gui/panel/KnobMaster.h"

namespace
{
// Every transaction this file begins carries this same name.
const juce::String transactionName ("AAA");
} // namespace

// copyState first writes pending parameter values into the state tree; the copy itself is
// discarded, so the call is made only for that flush.
void BrowserComponent::flushParameters() { (void) processor.apvts.copyState(); }

// Only the flag of slot "A" or "B" changes; an unchanged value returns early, so no label rebuild
// is requested. Any other slot string changes no flag but still sets labelDirty.
void BrowserComponent::setPatchEdited (const juce::String& slot, bool value)
{
    if (slot == "A")
    {
        if (patchEditedA == value)
            return;
        patchEditedA = value;
    }
    else if (slot == "B")
    {
        if (patchEditedB == value)
            return;
        patchEditedB = value;
    }
    labelDirty = true;
}

// Pulls the slot members from the root tree first, so that selectionOf returns the restored rows
// before the lists are moved onto them.
void BrowserComponent::readBrowserState()
{
    readSlotState (stateTree);

    // Selected without loading: the values came with the state.
    const auto lists = browsers();
    for (int i = 0; i < 4; ++i)
        lists[(size_t) i]->selectRowWithoutLoading (selectionOf (i));
    labelDirty = true;
}

void BrowserComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    using namespace ProductConstants::Ids;

    // Only the root's own properties; the parameters' values live in child trees, and those may
    // change on a host thread.
    if (tree != stateTree)
        return;

    // For a selection property this value is cast to a row index, where -1 means no row.
    const auto value = tree[property];
    const auto lists = browsers();
    // The order matches the list indices: slot * 2 is the factory list and slot * 2 + 1 the user
    // list, so entry i names list i's selection.
    const juce::Identifier* selections[] = {
        &patchSelectFactoryA, &patchSelectUserA, &patchSelectFactoryB, &patchSelectUserB};

    for (int i = 0; i < 4; ++i)
    {
        if (property == *selections[i])
        {
            // Never a load: an undo or redo brings the values back itself.
            lists[(size_t) i]->selectRowWithoutLoading ((int) value);
            return;
        }
    }

    // Every other root property goes to readSlotProperty; the label is rebuilt only when that call
    // returns true.
    if (readSlotProperty (property, value))
        labelDirty = true;
}

// Each call consumes the flags raised by the lists (loaded, clicked, double-clicked, Delete key)
// and by the processor, clearing them, and brings the member names, rows and kinds up to date
// before step 8 writes them into the tree. The order matters: step 1 reads names while loadedFlag
// is still set, and step 5 clears it afterwards. Step 4 drops the flag of a list whose kind no
// longer applies. All members must be final before step 8 records them.
void BrowserComponent::syncBrowserState()
{
    const auto lists = browsers();

    // 1. Names of files loaded from disk.
    for (int i = 0; i < 4; ++i)
    {
        auto& b = *lists[(size_t) i];
        if (!b.loadedFlag)
            continue;
        // Only the list that loaded keeps its flag; the paired list's flag is cleared so step 5
        // does not drop that list's row as well. The saved rows of both lists are reset to -1.
        lists[(size_t) otherOf (i)]->loadedFlag = false;
        nameOf (i) = b.getPatchName();
        b.savedRow = -1;
        lists[(size_t) otherOf (i)]->savedRow = -1;
    }

    // 2. List clicks end the edited mark (and the display of a restored name).
    for (int i = 0; i < 4; ++i)
    {
        auto& model = lists[(size_t) i]->getModel();
        if (!model.rowClicked)
            continue;
        // A click in list 1 (user A) clears both restored flags, a click in list 3 (user B) only
        // B's, and factory clicks leave them. updatePresetLabel uses these flags to show the name
        // stored in the tree instead of the list's.
        if (i == 1)
            processor.restoredUserPatchA = false, processor.restoredUserPatchB = false;
        else if (i == 3)
            processor.restoredUserPatchB = false;
        setPatchEdited (slotOf (i) == 0 ? "A" : "B", false);
        // Cleared so that the same click is not handled again on the next call.
        model.rowClicked = false;
    }

    // 3. Selections.
    for (int i = 0; i < 4; ++i)
    {
        // getSelectedRow (0) is -1 when nothing is selected, so a list that was deselected also
        // moves its member to -1.
        const auto row = lists[(size_t) i]->getList().getSelectedRow (0);
        if (row != selectionOf (i))
        {
            selectionOf (i) = row;
            labelDirty = true;
        }
    }

    // 4. The kind follows the list that shows.
    for (int slot = 0; slot < 2; ++slot)
    {
        // For slot 1, factory is 2 and user is 3. The kind follows the visible tab only when that
        // tab's list has a row; with no row, the kind stays as it was.
        const int factory = slot * 2, user = slot * 2 + 1;
        if (!userTabOf (slot) && selectionOf (factory) != -1)
        {
            userPatchOf (slot) = false;
            lists[(size_t) user]->loadedFlag = false;
        }
        if (userTabOf (slot) && selectionOf (user) != -1)
        {
            userPatchOf (slot) = true;
            lists[(size_t) factory]->loadedFlag = false;
        }
    }

    // 5. A preset loaded from a file has no row.
    for (int i = 0; i < 4; ++i)
    {
        auto& b = *lists[(size_t) i];
        if (!b.loadedFlag)
            continue;
        // The -1 is the value step 8 then writes to the tree for this list; clearing loadedFlag
        // ends the handling of the load.
        selectionOf (i) = -1;
        b.loadedFlag = false;
        labelDirty = true;
    }

    // 6. Open-state controls.
    if (anyBrowserVisible())
    {
        // Set on every call while any list is shown, as switchSlot, stepPreset and redoAction also
        // do.
        processor.browserChangingValues = true;
        for (auto* b : lists)
            b->loadOnSelect = true;
        addOpenStateControls();

        // After a save, the active slot's user list is shown fully opaque and rebuilt. Step 9 then
        // fixes the members and clears savedFlag, so this block runs once per save.
        if (saveSection->savedFlag)
        {
            processor.restoredUserPatchA = false;
            processor.restoredUserPatchB = false;
            factoryBrowser (activeSlot).setVisible (false);
            auto& u = userBrowser (activeSlot);
            u.setAlpha (1.0f);
            u.setVisible (true);
            u.rebuildAllLists();
        }

        if (processor.lockPanelShown)
        {
            // The parent checks stop the panel and button from being added again on each call.
            if (lockPanel->getParentComponent() != this)
                addAndMakeVisible (*lockPanel);
            lockPanel->setVisible (true);
            lockPanel->showButtons();
            if (reinstallButton->getParentComponent() != this)
                addAndMakeVisible (*reinstallButton);
            reinstallButton->setVisible (true);
        }
        else
        {
            // The switches are detached from the panel, and the panel and reinstall button from
            // this component; showButtons re-adds the switches when the panel returns.
            lockPanel->hideButtons();
            removeChildComponent (lockPanel.get());
            removeChildComponent (reinstallButton.get());
        }
    }

    // 7. Visible lists: search field, one selection per slot, the Delete key.
    for (int i = 0; i < 4; ++i)
    {
        auto& x = *lists[(size_t) i];
        if (!x.isVisible())
            continue;
        auto& y = *lists[(size_t) otherOf (i)];

        // A list with no stored row shows its search field in place of the search button.
        if (selectionOf (i) == -1)
        {
            x.getSearchField().setVisible (true);
            x.getSearchButton().setVisible (false);
        }

        // A selection in x wins over its paired list y: y loses its rows, its name and its saved
        // row.
        if (x.getList().getNumSelectedRows() > 0)
        {
            if (y.getList().getNumSelectedRows() > 0)
                y.getList().deselectAllRows();
            nameOf (otherOf (i)) = {};
            y.savedRow = -1;
        }

        if (x.isUserBrowser)
        {
            auto& model = x.getModel();
            // The Delete key opens the dialog only when it is not already open; the flag is
            // cleared either way, so a press made while the dialog is open is dropped.
            if (model.deleteKeyFlag && !deleteSection->isVisible())
                openDeleteSection (x);
            model.deleteKeyFlag = false;
        }
    }

    // 8. The members into the tree, through the undo manager: equal values record nothing.
    writeSlotState (stateTree, undoManager);

    // 9.
    applySavedSlot();

    // 10. A double click closes the lists; its first click already loaded the preset.
    bool doubleClicked = false;
    // Every list is checked before any flag is cleared, so a double click in any one list hides
    // all four.
    for (auto* b : lists)
        doubleClicked = doubleClicked || b->getModel().rowDoubleClicked;
    if (doubleClicked)
    {
        for (auto* b : lists)
        {
            b->getModel().rowDoubleClicked = false;
            b->setVisible (false);
        }
    }

    // 11. A control changed by the user marks the active slot as edited.
    if (processor.controlEdited)
    {
        // Only this step sets the edited mark; list clicks and stepPreset clear it. The label
        // repaints only when its text differs from the last text seen here.
        setPatchEdited (activeSlot == 0 ? "A" : "B", true);
        if (nameLabel->getText() != lastLabelText)
        {
            lastLabelText = nameLabel->getText();
            nameLabel->repaint();
        }
        knobMaster->undoRedoImage->repaint();
        // Cleared so that one edit marks the slot only once.
        processor.controlEdited = false;
    }
}

// Completes a save for the active slot: the slot becomes a user patch with no factory row and no
// edited mark. savedFlag is then cleared, so later calls return at once.
void BrowserComponent::applySavedSlot()
{
    if (!saveSection->savedFlag)
        return;

    processor.restoredUserPatchA = false;
    processor.restoredUserPatchB = false;

    const int slot = activeSlot;
    const int factory = slot * 2, user = slot * 2 + 1;
    auto& u = userBrowser (slot);
    auto& f = factoryBrowser (slot);

    userPatchOf (slot) = true;
    selectionOf (factory) = -1;
    setPatchEdited (slot == 0 ? "A" : "B", false);

    // With no user row, the search field is shown. It takes focus only if isShowing, which
    // requires it and every parent to be visible.
    if (selectionOf (user) == -1)
    {
        u.getSearchField().setVisible (true);
        u.getSearchButton().setVisible (false);
        if (u.getSearchField().isShowing())
            u.getSearchField().grabKeyboardFocus();
    }

    if (u.getList().getNumSelectedRows() > 0)
    {
        f.getList().deselectAllRows();
        nameOf (factory) = {};
        f.savedRow = -1;
    }

    saveSection->savedFlag = false;
}

// Called with the saved file's path. The user list is cleared and rebuilt with folderType 1, and
// the row whose path matches is selected without loading.
void BrowserComponent::presetSaved (const juce::String& path)
{
    auto& u = userBrowser (activeSlot);
    u.getList().deselectAllRows();
    u.folderType = 1;
    u.rebuildAllLists();
    u.selectRowWithoutLoading (u.getModel().paths.indexOf (path));
    userPatchOf (activeSlot) = true;
    labelDirty = true;
}

//==============================================================================
void BrowserComponent::switchSlot (int slot)
{
    // Every undoManager call in this file runs under stateLock.
    processor.browserChangingValues = true;
    knobMaster->resetScListen();

    const juce::ScopedLock lock (processor.stateLock);
    // Edits made before the switch belong to the transaction before it.
    flushParameters();
    // Anything recorded after this call forms a separate undo step from the edits that the flush
    // just wrote.
    undoManager->beginNewTransaction (transactionName);

    // Choosing the slot already shown still flushes, opens a transaction and refreshes the picture
    // and label, but swaps nothing.
    if (slot != activeSlot)
    {
        processor.swapAB();
        activeSlot = slot;
    }
    showSlotImage();

    labelDirty = true;
    nameLabel->repaint();
    knobMaster->undoRedoImage->repaint();
}

// Copies the active slot's choice into the other slot's list of the same kind, and empties the
// names of the other kind in both slots. For example, active slot 0 with a user patch gives s 0, t
// 1, kind 1, sk 1 and tk 3: nameOf (3) takes nameOf (1), and nameFactoryA and nameFactoryB are
// emptied.
void BrowserComponent::copySlot()
{
    const juce::ScopedLock lock (processor.stateLock);

    const int s = activeSlot, t = 1 - activeSlot;
    const bool user = userPatchOf (s);
    const int kind = user ? 1 : 0;
    const int sk = s * 2 + kind, tk = t * 2 + kind;
    const auto lists = browsers();
    auto& sourceList = *lists[(size_t) sk];
    auto& targetList = *lists[(size_t) tk];

    if (!user)
    {
        nameOf (t * 2) = nameOf (s * 2);
        nameUserA = {};
        nameUserB = {};
    }
    else
    {
        nameOf (t * 2 + 1) = nameOf (s * 2 + 1);
        nameFactoryA = {};
        nameFactoryB = {};
    }

    selectionOf (tk) = selectionOf (sk);
    lists[(size_t) (t * 2)]->getList().deselectAllRows();
    lists[(size_t) (t * 2 + 1)]->getList().deselectAllRows();
    // Only the source list keeps its saved row; the target list receives that row below.
    for (int i = 0; i < 4; ++i)
        if (i != sk)
            lists[(size_t) i]->savedRow = -1;

    const int row = sourceList.getList().getSelectedRow (0);
    selectionOf (tk) = row;
    // loadOnSelect is cleared as well, so selecting the row in the target list loads nothing.
    targetList.loadOnSelect = false;
    targetList.selectRowWithoutLoading (row);
    targetList.savedRow = sourceList.savedRow;
    // When the source has no row, the target shows its search field instead.
    if (row == -1)
    {
        targetList.getSearchField().setVisible (true);
        targetList.getSearchButton().setVisible (false);
    }
    userPatchOf (t) = user;

    processor.storeParameters (processor.abSnapshot);
    labelDirty = true;
}

// Pending file loads are cancelled before undoing, so the next syncBrowserState takes no name from
// a loaded list and writes nothing over what the undo restores.
void BrowserComponent::undoAction()
{
    {
        const juce::ScopedLock lock (processor.stateLock);
        bool anyLoaded = false;
        for (auto* b : browsers())
            anyLoaded = anyLoaded || b->loadedFlag;
        if (anyLoaded)
            for (auto* b : browsers())
                b->loadedFlag = false;

        // An edit made just before belongs to the step it follows; written later, it would be a
        // new action that ends the redo history.
        flushParameters();
        undoManager->undo();
    }
    // The refresh runs after the lock is released.
    refreshAfterUndoOrRedo();
}

void BrowserComponent::redoAction()
{
    // Unlike undoAction, redo raises browserChangingValues and leaves the loaded flags as they
    // are.
    processor.browserChangingValues = true;
    {
        const juce::ScopedLock lock (processor.stateLock);
        flushParameters();
        undoManager->redo();
    }
    refreshAfterUndoOrRedo();
}

void BrowserComponent::refreshAfterUndoOrRedo()
{
    showSlotImage();
    knobMaster->resetScListen();
    labelDirty = true;
    nameLabel->repaint();
    knobMaster->undoRedoImage->repaint();
}

void BrowserComponent::updateUndoRedoButtons()
{
    bool canUndo = false, canRedo = false;
    {
        const juce::ScopedLock lock (processor.stateLock);
        // Both answers are read under one lock, so they describe the same history; the buttons and
        // picture are set after it is released.
        canUndo = undoManager->canUndo();
        canRedo = undoManager->canRedo();
    }

    auto& km = *knobMaster;
    km.undoArea->setEnabled (canUndo);
    km.redoArea->setEnabled (canRedo);

    // One picture for each of the four combinations: canUndo true with canRedo false gives
    // undoRedoUndo.
    const auto picture = canUndo && canRedo ? PictureB::undoRedoBoth
                         : canUndo          ? PictureB::undoRedoUndo
                         : canRedo          ? PictureB::undoRedoRedo
                                            : PictureB::undoRedoNone;
    // The pressed looks stay while a button is held.
    if (!km.undoArea->isMouseButtonDown() && !km.redoArea->isMouseButtonDown() &&
        shownPicture (*km.undoRedoImage) != picture)
        setIndicator (*km.undoRedoImage, picture);
}
