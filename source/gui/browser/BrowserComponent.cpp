/*
 * Builds and runs the preset bar, the top layer of the editor. The constructor creates the main
 * panel, the name label, four preset lists (factory and user for each of slots A and B), invisible
 * click areas and the save, delete and options sections. Every click area reports to
 * buttonClicked, which dispatches by comparing pointers and then rebinds undo and redo. Painting
 * runs the slot-state steps under the processor's stateLock. It also picks up a tree the host
 * restored and removes the open-state controls once every list has closed. paintOverChildren draws
 * the resize hint for as long as the hint timer runs.
 */
#include "BrowserComponent.h"

#include "FactoryPresets.h"
#include "core/Palette.h"
#include "core/PluginProcessor.h"
#include "core/ProductConstants.h"
#include "core/UserSettings.h"
#include "gui/panel/KnobMaster.h"
#include "gui/selectors/ModeSelector.h"

namespace
{
// How long the resize or mode hint stays up: paintOverChildren starts the timer with it, and
// timerCallback stops the timer and clears the hint.
constexpr int hintMilliseconds = 700;
// Interval given to the save and delete sections' timers when they open; their timers drive the
// fades.
constexpr int sectionTimerMs = 30;
// Interval given to the options panel's timer when it opens.
constexpr int optionsTimerMs = 100;
} // namespace

// The order of the steps matters: listLook must exist before makeBrowser hands it to the lists,
// and deleteSection must exist before the user models get a pointer to it.
BrowserComponent::BrowserComponent (KQ_Plugin_Template& p)
    : processor (p)
    , undoManager (&p.undoManager)
{
    setName ("BrowserComponent");
    setOpaque (false);
    // Clicks on the bar's empty areas reach the panels below.
    setInterceptsMouseClicks (false, true);

    // Colours of the label and search fields are set by their look-and-feels' constructors.
    listLook = std::make_unique<KQ_Browser_LookAndFeel>();
    listLook->setScrollbarStyle (0.2f);

    // Every click area of the main panel reports to buttonClicked, which tells them apart by
    // pointer.
    knobMaster = std::make_unique<KnobMaster> (processor);
    for (auto* area : {knobMaster->undoArea.get(),
                       knobMaster->redoArea.get(),
                       knobMaster->previousArea.get(),
                       knobMaster->nextArea.get(),
                       knobMaster->slotAArea.get(),
                       knobMaster->slotBArea.get(),
                       knobMaster->copyArea.get(),
                       knobMaster->saveArea.get(),
                       knobMaster->menuArea.get(),
                       knobMaster->titleArea.get(),
                       knobMaster->updateArea.get()})
        area->addListener (this);

    nameLabel = std::make_unique<juce::Label> ("nameLabel");
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setEditable (false, false, false);
    nameLabel->setColour (juce::Label::textColourId, ProductConstants::presetNameTextColour);
    nameLabel->setLookAndFeel (&labelColours);
    // Placeholder text only: labelDirty starts true, so the first paint without an open popup
    // calls updatePresetLabel and replaces it.
    nameLabel->setText ("A:Fact Default", juce::dontSendNotification);
    nameLabel->setBufferedToImage (true);
    nameLabel->setInterceptsMouseClicks (false, false);

    // Factory lists get folderType 0 and user lists 1. Every list starts fully transparent, so
    // browse can fade it in from alpha 0 to 1.
    auto makeBrowser = [this] (bool user)
    {
        auto b = std::make_unique<PatchBrowser> (processor, user);
        b->folderType = user ? 1 : 0;
        b->getSearchField().setLookAndFeel (&searchColours);
        b->getList().setLookAndFeel (listLook.get());
        b->setAlpha (0.0f);
        b->rebuildAllLists();
        return b;
    };
    factoryBrowserA = makeBrowser (false);
    userBrowserA = makeBrowser (true);
    factoryBrowserB = makeBrowser (false);
    userBrowserB = makeBrowser (true);

    // makeClickArea returns a new button that these unique_ptrs then own.
    browseButton.reset (makeClickArea());
    factoryTabButton.reset (makeClickArea());
    userTabButton.reset (makeClickArea());

    menuSection = std::make_unique<Menu_Section> (processor);
    menuSection->setAlwaysOnTop (true);

    saveSection = std::make_unique<SaveSection> (processor);
    saveSection->listener = this;
    saveSection->setAlwaysOnTop (true);

    deleteSection = std::make_unique<DeleteSection> (processor);
    deleteSection->addListener (this);
    // Both user models point at the one delete section; the destructor clears these pointers.
    userBrowserA->getModel().deleteSection = deleteSection.get();
    userBrowserB->getModel().deleteSection = deleteSection.get();
    deleteSection->setAlwaysOnTop (true);

    saveButton.reset (makeClickArea());
    deleteButton.reset (makeClickArea());
    exportButton.reset (makeClickArea());
    loadButton.reset (makeClickArea());

    // The lock switch starts transparent; browse fades it in together with the list it opens.
    lockPanelSwitch = std::make_unique<On_Off_Push_Image_Button> (1);
    lockPanelSwitch->setAlpha (0.0f);
    lockPanelSwitch->button->addListener (this);
    lockPanel = std::make_unique<Browser_Lock> (processor);
    reinstallButton.reset (makeClickArea());

    // Only the main panel, the label and the browse area are shown from the start. The lists and
    // sections are added hidden. The open-state controls, the lock panel and the reinstall area
    // are added only when a list opens.
    addAndMakeVisible (*knobMaster);
    addAndMakeVisible (*nameLabel);
    for (auto* b : browsers())
        addChildComponent (*b);
    addAndMakeVisible (*browseButton);
    addChildComponent (*saveSection);
    addChildComponent (*deleteSection);
    addChildComponent (*menuSection);

    setPatchEdited ("A", false);
    setPatchEdited ("B", false);
    // Matches what closeOpenStateControls does for every list.
    for (auto* b : browsers())
        b->loadOnSelect = false;

    {
        // A host may restore a state on another thread meanwhile.
        const juce::ScopedLock lock (processor.stateLock);
        // stateTree refers to the same tree as the processor's parameter state. It is read first
        // and only then listened to, all under the lock.
        stateTree = processor.apvts.state;
        readBrowserState();
        stateTree.addListener (this);
    }

    // The slot picture follows the activeSlot that readBrowserState has just loaded.
    showSlotImage();
    saveSection->fadingIn = false;
    deleteSection->showRequested = false;
    menuSection->showRequested = false;

    // Listening to every child makes mouseEnter and the other handlers receive events on the click
    // areas, with eventComponent naming the area.
    addMouseListener (this, true);
    addKeyListener (this);
    paintedOver = false;
    // Sets the switch picture and the lists to processor.lockPanelShown.
    updateLockPanelSwitch();
}

BrowserComponent::~BrowserComponent()
{
    // The timer and animations stop first, so no callback runs on a bar that is being torn down.
    stopTimer();
    animator.cancelAllAnimations (false);
    {
        const juce::ScopedLock lock (processor.stateLock);
        // The listener is removed under the same lock it was added under.
        stateTree.removeListener (this);
    }
    removeMouseListener (this);
    removeKeyListener (this);
    for (auto* b : browsers())
    {
        b->getSearchField().setLookAndFeel (nullptr);
        b->getList().setLookAndFeel (nullptr);
    }
    nameLabel->setLookAndFeel (nullptr);
    deleteSection->removeListener (this);
    saveSection->listener = nullptr;
    // Pairs with the constructor, which gave both user models this pointer.
    userBrowserA->getModel().deleteSection = nullptr;
    userBrowserB->getModel().deleteSection = nullptr;
    // The click areas may hold actions that call back into the bar.
    knobMaster->undoArea->onClick = nullptr;
    knobMaster->redoArea->onClick = nullptr;
}

juce::TextButton* BrowserComponent::makeClickArea()
{
    // The area has alpha 0, so its pictures come from the main panel's images. It takes no
    // keyboard focus, so a click does not pull focus from a list's search field.
    auto* area = new juce::TextButton();
    area->setAlpha (0.0f);
    area->addListener (this);
    area->setWantsKeyboardFocus (false);
    return area;
}

bool BrowserComponent::anyBrowserVisible() const
{
    // True as soon as any of the four lists is visible.
    for (auto* b : browsers())
        if (b->isVisible())
            return true;
    return false;
}

//==============================================================================
void BrowserComponent::updateLayout (bool resizedByUser)
{
    // Positions below are in design units multiplied by the UI scale and truncated. For example,
    // at s = 1.5 the box (348, 1, 197, 34) becomes (522, 1, 295, 51).
    const float s = processor.currentUiScale;

    // A user's resize shows the hint only after the first paint; hideChildren makes
    // paintOverChildren start the hint timer.
    if (paintedOver && resizedByUser)
        processor.hideChildren = true;

    knobMaster->setBounds (getLocalBounds());
    knobMaster->layoutControls();

    // The lists are laid out at their unscaled design bounds with an identity transform. They are
    // scaled further down by a transform, so their inner layout always works in design units.
    for (auto* b : browsers())
    {
        b->setTransform ({});
        b->setBounds (0, 28, 870, 590);
        b->layoutPanel();
    }

    // Size mode 1 counts as normal. Other modes move rows up, for example the save row from y 450
    // to y 393.
    const bool normal = sizeMode == 1;
    auto box = [s] (float x, float y, float w, float h)
    { return juce::Rectangle<int> ((int) (x * s), (int) (y * s), (int) (w * s), (int) (h * s)); };

    lockPanelSwitch->setBounds (lockSwitchBounds (imageBank[PictureA::lockToggleHidden], s, normal));
    lockPanel->setBounds (box (590.0f, normal ? 77.0f : 52.0f, 150.0f, 350.0f));
    reinstallButton->setBounds (box (598.0f, normal ? 395.0f : 348.0f, 140.0f, 20.0f));
    nameLabel->setBounds ((int) (343.0f * s + 0.3f), (int) (10.0 * (double) s), (int) (205.0f * s), (int) (20.0f * s));
    browseButton->setBounds (box (348.0f, 1.0f, 197.0f, 34.0f));
    // The save, delete and options sections each cover the whole bar.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{saveSection.get(), deleteSection.get(), menuSection.get()})
        c->setBounds (getLocalBounds());
    factoryTabButton->setBounds (box (321.0f, 38.0f, 110.0f, 25.0f));
    userTabButton->setBounds (box (456.0f, 38.0f, 110.0f, 25.0f));
    const float rowY = normal ? 450.0f : 393.0f;
    saveButton->setBounds (box (303.0f, rowY, 68.0f, 24.0f));
    deleteButton->setBounds (box (374.0f, rowY, 68.0f, 24.0f));
    loadButton->setBounds (box (445.0f, rowY, 68.0f, 24.0f));
    exportButton->setBounds (box (517.0f, rowY, 68.0f, 24.0f));

    nameLabel->setFont (ProductConstants::presetNameFont().withHeight (13.3f * s));
    nameLabel->setTransform (juce::AffineTransform::translation (0.0f, -0.9f));

    for (auto* b : browsers())
        b->setTransform (juce::AffineTransform::scale (s));

    // While a hint is pending, visible sections are laid out again at the new scale. Hidden ones
    // are laid out again when they are hovered or opened.
    if (processor.hideChildren)
    {
        if (saveSection->isVisible())
            saveSection->setUpAndLayout();
        if (deleteSection->isVisible())
            deleteSection->layoutControls();
        if (menuSection->isVisible())
            menuSection->layoutControls();
    }
}

// For example, a 40 x 30 picture at s = 2 gives w = (int)(40 * 0.5 * 2 + 1) = 41 and h = 31,
// placed at x 1096 and, in normal mode, y 514.
juce::Rectangle<int> BrowserComponent::lockSwitchBounds (const juce::Image& picture, float s, bool normal)
{
    // Half the picture's size plus one pixel; a missing picture counts as 0 x 0.
    const double ds = (double) s;
    const int w = (int) (picture.getWidth() * 0.5 * ds + 1.0);
    const int h = (int) (picture.getHeight() * 0.5 * ds + 1.0);
    return {(int) (548.0f * s), (int) ((normal ? 257.0f : 219.0f) * s), w, h};
}

void BrowserComponent::setSizeMode (int mode, int panelValue)
{
    // Kept for the next updateLayout, which reads it to pick row positions.
    sizeMode = mode;
    // The main panel also gives its side-chain and layout buttons the pictures of the mode.
    knobMaster->setSizeMode (mode, panelValue);
    menuSection->setSizeMode (mode);
    for (auto* b : browsers())
        b->setSizeMode (mode);
}

void BrowserComponent::applyAnimationOption()
{
    // Each mode selector rebuilds its buttons, and the two sections apply the current animation
    // option.
    for (auto* selector : knobMaster->selectorList())
        selector->layoutModeButtons();
    saveSection->applyAnimationOption();
    deleteSection->applyAnimationOption();
}

//==============================================================================
void BrowserComponent::paint (juce::Graphics&) { runPaintSteps(); }

void BrowserComponent::runPaintSteps()
{
    // All steps run under the lock, since the host may restore a state on another thread.
    const juce::ScopedLock lock (processor.stateLock);

    if (processor.stateRestored.load())
    {
        // The host replaced the tree: follow the new one and take its browser state.
        stateTree = processor.apvts.state;
        readBrowserState();
        processor.stateRestored = false;
    }

    // While a popup is open, the label, slot-state sync and undo/redo pictures wait for a later
    // paint.
    if (!processor.popupOpen)
    {
        if (labelDirty)
            updatePresetLabel();
        syncBrowserState();
        updateUndoRedoButtons();
    }

    // A list that closes sets its closedFlag. The controls are removed only once no list is
    // visible, and the flags are cleared so each close is handled once.
    bool anyClosed = false;
    for (auto* b : browsers())
        anyClosed = anyClosed || b->closedFlag;
    if (anyClosed)
    {
        if (!anyBrowserVisible())
            closeOpenStateControls();
        for (auto* b : browsers())
            b->closedFlag = false;
    }
}

std::array<juce::Component*, 7> BrowserComponent::openStateControls() const
{
    // The seven controls that exist only while a list is open.
    return {factoryTabButton.get(),
            userTabButton.get(),
            saveButton.get(),
            deleteButton.get(),
            loadButton.get(),
            exportButton.get(),
            lockPanelSwitch.get()};
}

void BrowserComponent::closeOpenStateControls()
{
    // The controls are removed as children, not just hidden. The lock panel hides its buttons
    // first, and browserChangingValues is cleared.
    for (auto* b : browsers())
        b->loadOnSelect = false;
    for (auto* c : openStateControls())
        removeChildComponent (c);
    lockPanel->hideButtons();
    removeChildComponent (lockPanel.get());
    removeChildComponent (reinstallButton.get());
    processor.browserChangingValues = false;
}

void BrowserComponent::addOpenStateControls()
{
    // Only controls that are not already a visible child are added, so opening again does not add
    // twice.
    for (auto* c : openStateControls())
        if (c->getParentComponent() != this || !c->isVisible())
            addAndMakeVisible (c);
}

juce::String BrowserComponent::hintText() const
{
    // The mode-change hint takes priority over the resize percentage.
    if (processor.modeChangeHint)
        return "Mode Change";
    // Percent is (current - (default - 1)) * 100, rounded. With default 1.5 and current 1.5 that
    // is (1.5 - 0.5) * 100 = 100, giving "Resize : 100%".
    const auto percent = juce::roundToInt ((processor.currentUiScale - (processor.defaultUiScale - 1.0f)) * 100.0f);
    return "Resize : " + juce::String (percent) + "%";
}

void BrowserComponent::paintOverChildren (juce::Graphics& g)
{
    // Marks the first paint, after which updateLayout may request the hint.
    paintedOver = true;
    // Restarts the timer on every request, so the hint stays 700 ms after the last resize.
    if (processor.hideChildren)
        startTimer (hintMilliseconds);

    if (isTimerRunning())
        drawHint (g);

    if (processor.diagnosticsEnabled)
        drawSlotState (g);
}

void BrowserComponent::drawHint (juce::Graphics& g)
{
    // Covers the whole bar with the backdrop, so children are hidden behind the hint. drawHint
    // clears hideChildren so the next paint does not restart the timer.
    g.fillAll (juce::Colour (Palette::backdropOpaque));
    g.setColour (juce::Colours::white);
    g.setFont (ProductConstants::captionFont().withHeight (19.0f * processor.currentUiScale));
    g.drawText (hintText(), getLocalBounds(), juce::Justification::centred, true);
    processor.hideChildren = false;
    repaint();
}

void BrowserComponent::drawSlotState (juce::Graphics& g)
{
    // A diagnostic overlay listing the slot state, drawn in design units times the scale.
    const float s = processor.currentUiScale;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xB2));
    g.fillRect (juce::Rectangle<float> (210.0f, 310.0f, 300.0f, 400.0f) * s);
    g.setFont (ProductConstants::captionFont().withHeight (15.0f * s));
    g.setColour (juce::Colour (0xFFFF0000));

    const struct
    {
        const char* text;
        juce::String value;
        float y, w;
    } lines[] = {{"AB : ", juce::String (activeSlot), 320.0f, 300.0f},
                 {"Factory or User A : ", juce::String ((int) userPatchA), 340.0f, 300.0f},
                 {"Factory or User B : ", juce::String ((int) userPatchB), 360.0f, 300.0f},
                 {"Text Factory A : ", nameFactoryA, 390.0f, 400.0f},
                 {"Text User A     : ", nameUserA, 410.0f, 400.0f},
                 {"Text Factory B : ", nameFactoryB, 430.0f, 400.0f},
                 {"Text User B     : ", nameUserB, 450.0f, 400.0f},
                 {"Patch Factory A : ", juce::String (selectedFactoryA), 480.0f, 300.0f},
                 {"Patch User A     : ", juce::String (selectedUserA), 500.0f, 300.0f},
                 {"Patch Factory B : ", juce::String (selectedFactoryB), 520.0f, 300.0f},
                 {"Patch User B     : ", juce::String (selectedUserB), 540.0f, 300.0f}};
    for (const auto& line : lines)
        g.drawText (juce::String (line.text) + line.value,
                    (int) (240.0f * s),
                    (int) (line.y * s),
                    (int) (line.w * s),
                    (int) (30.0f * s),
                    juce::Justification::centredLeft,
                    true);

    // Asks for its own area again, so the overlay refreshes on every frame while diagnostics are
    // on.
    repaint ((juce::Rectangle<float> (210.0f, 310.0f, 350.0f, 400.0f) * s).getSmallestIntegerContainer());
}

void BrowserComponent::timerCallback()
{
    // One-shot: the hint text goes back to the resize form, and the repaint removes the hint.
    processor.modeChangeHint = false;
    stopTimer();
    repaint();
}

//==============================================================================
bool BrowserComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Escape while the bar is visible is consumed. The options panel closes first, then the
    // delete section, then every list.
    if (key != juce::KeyPress::escapeKey || !isVisible())
        return false;

    if (menuSection->isVisible())
    {
        // Clearing showRequested before toggleShown makes the panel fade out, as the menu click
        // does.
        menuSection->showRequested = false;
        menuSection->toggleShown();
        return true;
    }
    if (deleteSection->isVisible())
    {
        deleteSection->showRequested = false;
        deleteSection->toggleShown();
        return true;
    }
    if (anyBrowserVisible())
    {
        for (auto* b : browsers())
            b->setVisible (false);
        return true;
    }
    return false;
}

//==============================================================================
void BrowserComponent::mouseEnter (const juce::MouseEvent& event)
{
    // Hovering prepares what a click would open: pictures are buffered and sections laid out in
    // advance. Hovering a slot area closes any open list.
    auto* over = event.eventComponent;
    auto& km = *knobMaster;

    if (over == km.saveArea.get())
        saveSection->bufferDialogImage();
    if (over == browseButton.get())
        for (auto* b : browsers())
            b->bufferBackground();
    if (over == km.menuArea.get() || over == km.titleArea.get() || over == km.updateArea.get())
    {
        menuSection->layoutControls();
        menuSection->bufferPanelImages();
    }
    if (over == km.saveArea.get() || over == saveButton.get())
        saveSection->setUpAndLayout();
    if (over == deleteButton.get())
        deleteSection->layoutControls();
    if (over == km.slotAArea.get() || over == km.slotBArea.get())
        for (auto* b : browsers())
            if (b->isVisible())
                b->setVisible (false);
}

void BrowserComponent::mouseExit (const juce::MouseEvent&)
{
    auto& km = *knobMaster;
    // When the mouse has left the undo or redo area while its pressed picture is still shown, the
    // image is repainted.
    const auto undoRedoShown = shownPicture (*km.undoRedoImage);
    if (!km.undoArea->isMouseOver() &&
        (undoRedoShown == PictureB::undoPressed || undoRedoShown == PictureB::undoPressedRedo))
        km.undoRedoImage->repaint();
    if (!km.redoArea->isMouseOver() &&
        (undoRedoShown == PictureB::redoPressed || undoRedoShown == PictureB::redoPressedUndo))
        km.undoRedoImage->repaint();

    // A pressed slot picture left behind by a pointer that has left its area is replaced by the
    // plain one for the active slot.
    const auto slotShown = shownPicture (*km.slotImage);
    if ((!km.slotAArea->isMouseOver() &&
         (slotShown == PictureB::slotAPressedInB || slotShown == PictureB::slotAPressedInA)) ||
        (!km.slotBArea->isMouseOver() &&
         (slotShown == PictureB::slotBPressedInA || slotShown == PictureB::slotBPressedInB)))
        showSlotImage();
}

void BrowserComponent::mouseDown (const juce::MouseEvent& event)
{
    auto& km = *knobMaster;
    auto* over = event.eventComponent;

    // The pressed picture depends on the slot clicked and on which slot is active, e.g. pressing B
    // while A is active shows slotBPressedInA.
    if (over == km.slotAArea.get())
        setIndicator (*km.slotImage, activeSlot == 0 ? PictureB::slotAPressedInA : PictureB::slotAPressedInB);
    if (over == km.slotBArea.get())
        setIndicator (*km.slotImage, activeSlot == 0 ? PictureB::slotBPressedInA : PictureB::slotBPressedInB);

    // Pressed undo or redo pictures appear only when that action is possible, read from the undo
    // manager under the lock.
    const juce::ScopedLock lock (processor.stateLock);
    if (over == km.undoArea.get() && undoManager->canUndo())
        setIndicator (*km.undoRedoImage, undoManager->canRedo() ? PictureB::undoPressedRedo : PictureB::undoPressed);
    if (over == km.redoArea.get() && undoManager->canRedo())
        setIndicator (*km.undoRedoImage, undoManager->canUndo() ? PictureB::redoPressedUndo : PictureB::redoPressed);
}

void BrowserComponent::mouseUp (const juce::MouseEvent& event)
{
    auto& km = *knobMaster;
    auto* over = event.eventComponent;
    // Releasing on a stepping, slot, undo or redo area clears browserChangingValues, which
    // bindUndoRedo sets.
    for (auto* area : {km.previousArea.get(),
                       km.nextArea.get(),
                       km.slotAArea.get(),
                       km.slotBArea.get(),
                       km.undoArea.get(),
                       km.redoArea.get()})
        if (over == area)
            processor.browserChangingValues = false;
}

void BrowserComponent::setIndicator (juce::ImageComponent& image, PictureB::Name picture)
{
    // The picture is stretched to fill the image component.
    image.setImage (imageBank2[picture], juce::RectanglePlacement::stretchToFit);
}

int BrowserComponent::shownPicture (const juce::ImageComponent& image) const
{
    // Scans undoRedoNone through slotBPressedInB for the bank image equal to the shown one.
    // juce::Image equality compares the shared pixel data, so only the bank's own images match;
    // null or anything else gives -1.
    const auto& shown = image.getImage();
    if (shown.isNull())
        return -1;
    for (auto n = PictureB::undoRedoNone; n <= PictureB::slotBPressedInB; n = n + 1)
        if (shown == imageBank2[n])
            return n;
    return -1;
}

void BrowserComponent::showSlotImage()
{
    setIndicator (*knobMaster->slotImage, activeSlot == 0 ? PictureB::slotA : PictureB::slotB);
}

//==============================================================================
void BrowserComponent::buttonClicked (juce::Button* button)
{
    auto& km = *knobMaster;

    // Exactly one branch runs per click; bindUndoRedo runs after every click.
    if (button == saveButton.get())
    {
        openSaveSection();
        saveSection->fade();
    }
    else if (button == deleteButton.get())
    {
        // Delete acts only when either user list has a user patch selected. Slot A's list is tried
        // before slot B's.
        if (userBrowserA->userPatchSelected || userBrowserB->userPatchSelected)
        {
            if (userBrowserA->isVisible())
                openDeleteSection (*userBrowserA);
            else if (userBrowserB->isVisible())
                openDeleteSection (*userBrowserB);
        }
    }
    else if (button == km.saveArea.get())
    {
        if (saveSection->isVisible())
            saveSection->fadingIn = false; // its timer hides it once the fade-out ends
        else
            openSaveSection();
        saveSection->fade();
    }
    else if (button == km.menuArea.get() || button == km.titleArea.get() || button == km.updateArea.get())
    {
        if (menuSection->isVisible())
            menuSection->showRequested = false; // its timer hides it once the fade-out ends
        else
        {
            menuSection->startTimer (optionsTimerMs);
            processor.metersFrozen = true;
            menuSection->setVisible (true);
            if (menuSection->isShowing())
                menuSection->grabKeyboardFocus();
            menuSection->showRequested = true;
        }
        menuSection->toggleShown();
    }
    else if (button == lockPanelSwitch->button.get())
    {
        // The lock switch toggles only when fully faded in (alpha 1); a click during the fade only
        // sets lockPanelSwitchChanged.
        if (lockPanelSwitch->getAlpha() == 1.0f)
        {
            processor.lockPanelShown = !processor.lockPanelShown;
            updateLockPanelSwitch();
        }
        lockPanelSwitchChanged = true;
    }
    else if (button == reinstallButton.get())
    {
        // After reinstalling, all four lists rebuild to show the reinstalled presets.
        installFactoryPresets();
        for (auto* b : browsers())
            b->rebuildAllLists();
    }
    else if (button == km.slotAArea.get() || button == km.slotBArea.get())
        switchSlot (button == km.slotAArea.get() ? 0 : 1);
    else if (button == km.copyArea.get())
        copySlot();
    else if (button == factoryTabButton.get() || button == userTabButton.get())
        switchTab (button == userTabButton.get());
    else if (button == browseButton.get())
        browse();
    else if (button == exportButton.get())
        saveSection->exportWithChooser();
    else if (button == loadButton.get())
        (userPatchOf (activeSlot) ? userBrowser (activeSlot) : factoryBrowser (activeSlot)).loadFromFile();
    else if (button == km.previousArea.get() || button == km.nextArea.get())
        stepPreset (button == km.previousArea.get() ? -1 : 1);

    bindUndoRedo();
}

void BrowserComponent::bindUndoRedo()
{
    // Parameters are flushed and canUndo is read under the lock, so pending edits count before the
    // check.
    bool canUndo = false;
    {
        const juce::ScopedLock lock (processor.stateLock);
        flushParameters();
        canUndo = undoManager->canUndo();
    }
    // JUCE calls a button's listeners before its click action, so a click on the undo or redo
    // area itself runs the action bound here.
    if (canUndo)
    {
        processor.browserChangingValues = true;
        // Undo is bound only when there is something to undo; redo is bound on every click.
        knobMaster->undoArea->onClick = [this] { undoAction(); };
    }
    knobMaster->redoArea->onClick = [this] { redoAction(); };
}

void BrowserComponent::openSaveSection()
{
    // Meters freeze while the section is up. Layout comes before visibility, and the name is
    // copied from the label. fadingIn true makes the following fade() fade it in.
    processor.metersFrozen = true;
    saveSection->setUpAndLayout();
    saveSection->startTimer (sectionTimerMs);
    saveSection->setVisible (true);
    saveSection->setNameText (nameLabel->getText());
    saveSection->prepareToShow();
    saveSection->fadingIn = true;
}

void BrowserComponent::openDeleteSection (PatchBrowser& userList)
{
    // Every opening freezes the meters; the section clears the flag when it is hidden.
    processor.metersFrozen = true;
    deleteSection->layoutControls();
    deleteSection->startTimer (sectionTimerMs);
    deleteSection->setVisible (true);

    // Never the previous target: a selection that is gone (or none) leaves the section without one.
    const auto path = userList.getSelectedPresetPath();
    // The target must be non-empty, absolute and an existing file; a relative name or a deleted
    // file leaves the section with an empty path.
    const bool exists = path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    deleteSection->setPath (exists ? path : juce::String());
    deleteSection->setVisible (true);

    deleteSection->showRequested = true;
    deleteSection->toggleShown();
}

void BrowserComponent::updateLockPanelSwitch()
{
    // The switch picture and every list follow processor.lockPanelShown.
    lockPanelSwitch->setStripImage (
        imageBank[processor.lockPanelShown ? PictureA::lockToggleShown : PictureA::lockToggleHidden], true);
    for (auto* b : browsers())
        b->setLockPanelShown (processor.lockPanelShown);
}

void BrowserComponent::switchTab (bool user)
{
    // Acts on the active slot only. The chosen list is shown fully opaque without a fade, and the
    // other remembers or restores its row.
    const int slot = activeSlot;
    auto& f = factoryBrowser (slot);
    auto& u = userBrowser (slot);
    auto& shown = user ? u : f;
    auto& other = user ? f : u;

    userTabOf (slot) = user;
    other.setVisible (false);
    shown.setAlpha (1.0f);
    shown.setVisible (true);
    shown.rebuildAllLists();
    other.rememberOrRestoreRow();
    const int selection =
        user ? (slot == 0 ? selectedUserA : selectedUserB) : (slot == 0 ? selectedFactoryA : selectedFactoryB);
    // Focus goes to the search field only when this tab of the slot has no selection (-1).
    if (selection == -1 && shown.getSearchField().isShowing())
        shown.getSearchField().grabKeyboardFocus();
}

void BrowserComponent::browse()
{
    // Every list is initialised on each press of the browse area.
    for (auto* b : browsers())
        b->initialise();

    // Any preset load lock that is set forces the lock panel to show.
    for (auto locked : processor.presetLoadLocks)
        if (locked)
            processor.lockPanelShown = true;

    // Factory presets are ensured before the lists are rebuilt below. Both sections are hidden and
    // their pictures buffered again.
    ensureFactoryPresets();
    lockPanel->updateButtons();
    updateLockPanelSwitch();
    saveSection->setVisible (false);
    saveSection->bufferDialogImage();
    deleteSection->setVisible (false);
    deleteSection->bufferPicture();

    const int slot = activeSlot;
    const bool user = userPatchOf (slot);
    auto& k = user ? userBrowser (slot) : factoryBrowser (slot);
    auto& o = user ? factoryBrowser (slot) : userBrowser (slot);
    const int selection =
        user ? (slot == 0 ? selectedUserA : selectedUserB) : (slot == 0 ? selectedFactoryA : selectedFactoryB);

    // The press toggles: an open list of the active tab closes. Otherwise, with no list open, it
    // fades in with the lock switch over fadeMilliseconds.
    if (k.isVisible())
        k.setVisible (false);
    else
    {
        if (!o.isVisible())
        {
            // Faded in without a proxy: a proxy would hide the list during the fade, and a hidden
            // list reports itself closed.
            addOpenStateControls();
            k.setAlpha (0.0f);
            k.setVisible (true);
            animator.animateComponent (&k, k.getBounds(), 1.0f, (int) fadeMilliseconds, false, 1.0, 1.0);
            lockPanelSwitch->setAlpha (0.0f);
            lockPanelSwitch->setVisible (true);
            animator.animateComponent (
                lockPanelSwitch.get(), lockPanelSwitch->getBounds(), 1.0f, (int) fadeMilliseconds, false, 1.0, 1.0);
            if (selection == -1)
            {
                if (k.getSearchField().isShowing())
                    k.getSearchField().grabKeyboardFocus();
            }
            else if (k.isShowing())
                k.grabKeyboardFocus();
        }
        // When the other tab's list was already open, both lists close.
        if (o.isVisible())
        {
            k.setVisible (false);
            o.setVisible (false);
        }
    }

    // Rebuilds the list and scrolls so a selected row (index 0 or above) is on screen.
    k.rebuildAllLists();
    if (selection >= 0)
        k.getList().scrollToEnsureRowIsOnscreen (selection);
}

void BrowserComponent::presetDeleted (juce::String)
{
    // Only visible user lists are reset: rebuilt, deselected, search field shown and focused, and
    // marked to keep the cleared selection on close.
    for (auto* u : {userBrowserA.get(), userBrowserB.get()})
    {
        if (!u->isVisible())
            continue;
        u->rebuildAllLists();
        u->getList().deselectAllRows();
        u->getSearchField().setVisible (true);
        u->getSearchButton().setVisible (false);
        if (u->getSearchField().isShowing())
            u->getSearchField().grabKeyboardFocus();
        u->keepSelectionOnClose = true;
    }
    // Both user lists lose their user-patch selection, so Delete stays off until a new selection.
    for (auto* u : {userBrowserA.get(), userBrowserB.get()})
    {
        u->userPatchSelected = false;
        u->showBottomBar (false); // the picture without Delete
    }
}
