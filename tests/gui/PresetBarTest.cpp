/*
 * Drives the preset bar (BrowserComponent) against a real test processor, with the factory presets
 * installed and three user presets that differ only in their "Master Mix" value. Each test builds
 * the bar through makeBar, which sets the processor's UI scale before construction and only then
 * applies bounds, size mode and a first layout. Many effects of clicks and state changes appear
 * only after paint(), which runs the bar's queued paint steps as an editor repaint would. For that
 * reason the tests alternate actions with paint and flush. click calls the bar's listener before
 * the button's onClick, and results are read back through the processor's parameters, undo manager
 * and A/B snapshot.
 */
#include "core/ParameterLayout.h"
#include "core/ProductConstants.h"
#include "core/presets/PresetFile.h"
#include "gui/browser/BrowserComponent.h"
#include "gui/browser/FactoryPresets.h"
#include "gui/panel/KnobMaster.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace PresetBarTests
{
namespace
{
using namespace ProductConstants::Ids;

// Reads the parameter's normalised value through getValue, the same scale that setMix writes and
// that the tests compare against.
float mixOf (KQ_Plugin_Template& p) { return p.apvts.getParameter (ParamIds::masterMix)->getValue(); }
// setValueNotifyingHost takes the host-notifying path, so listeners on the parameter see the
// change as they would see a host or user edit.
void setMix (KQ_Plugin_Template& p, float v) { p.apvts.getParameter (ParamIds::masterMix)->setValueNotifyingHost (v); }

// Writes a minimal preset that holds only "Master Mix" into folder and returns the file. The
// folder is created first so the write also works in a fresh user folder.
juce::File addPreset (const juce::File& folder, const juce::String& name, float mix)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".LumenitePreset");
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in void functions. A
    // failed write still marks the test as failed, and the file is returned anyway.
    EXPECT_TRUE (file.replaceWithText ("{\"settings\": {\"Master Mix\": " + juce::String (mix) + "}}"));
    return file;
}

// Builds a synthetic mouse event at (2, 2) with c as both the event component and the originator,
// so mouse handlers can be called directly without a window.
juce::MouseEvent eventOn (juce::Component& c)
{
    const juce::Point<float> p (2.0f, 2.0f);
    // The same point serves as the position and the mouse-down position, with zero clicks and no
    // drag flag, so handlers see a plain hover rather than a press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             p,
                             {},
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &c,
                             &c,
                             juce::Time::getCurrentTime(),
                             p,
                             juce::Time::getCurrentTime(),
                             0,
                             false);
}

// A bar with a real processor, the factory presets installed and three user presets (sorted:
// Bright Keys 0.1, Deep Bass 0.2, Warm Pad 0.3 as "Master Mix").
struct PresetBarTest : ::testing::Test
{
    // Members are built in declaration order and destroyed in reverse, so these folders are set up
    // before the processor and outlive both the processor and the bar.
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    // Shorthand for the processor that test owns. This binding is valid only because test is
    // declared, and therefore constructed, before it.
    KQ_Plugin_Template& p = test.processor;
    // Held by pointer so each test, or each case in a loop, can build a fresh bar with makeBar and
    // drop it with reset.
    std::unique_ptr<BrowserComponent> bar;
    juce::File brightKeys, deepBass, warmPad;

    void SetUp() override
    {
        // Factory presets go in before the user presets so that any bar built later sees the full
        // factory list, 70 rows as the tests below expect.
        installFactoryPresets();
        // The names sort as Bright Keys, Deep Bass, Warm Pad, so user rows 0, 1 and 2 hold mix
        // 0.1, 0.2 and 0.3, and a loaded row can be identified by its mix.
        brightKeys = addPreset (userPresetFolder(), "Bright Keys", 0.1f);
        deepBass = addPreset (userPresetFolder(), "Deep Bass", 0.2f);
        warmPad = addPreset (userPresetFolder(), "Warm Pad", 0.3f);
        // Options off for animations, so panels open and close at once.
        auto values = UserOptions::get();
        values.Option_Anime_OnOff = true;
        // values is a copy, so the option change takes effect only when it is written back here.
        UserOptions::set (values);
    }

    // Destroys the bar before the fixture's other members are torn down, which also ends any timer
    // it started.
    void TearDown() override { bar.reset(); }

    // currentUiScale is set before construction so the new bar reads it. The bounds are 870x590 in
    // mode 1 and 870x445 in any other mode, scaled and truncated; for example, scale 1.5 in mode 1
    // gives 1305x885. Any previous bar is released on assignment.
    BrowserComponent& makeBar (float scale = 1.0f, int mode = 1)
    {
        p.currentUiScale = scale;
        bar = std::make_unique<BrowserComponent> (p);
        bar->setBounds (0, 0, (int) (870 * scale), (int) ((mode == 1 ? 590 : 445) * scale));
        // The second argument is 0 in mode 1 and 145 in any other mode, which matches the 590 -
        // 145 = 445 difference in the height above.
        bar->setSizeMode (mode, mode == 1 ? 0 : 145);
        // updateLayout(false) is the host-set kind of layout, so building a bar never raises the
        // resize hint (see ResizeHintAfterTheFirstPaint).
        bar->updateLayout (false);
        return *bar;
    }

    // A paint as the editor's repaint would run it.
    void paint()
    {
        // Runs the bar's queued per-paint work first, then paints over the children into a
        // throwaway 8x8 image. Only the side effects matter, not the pixels.
        bar->runPaintSteps();
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (image);
        bar->paintOverChildren (g);
    }

    KnobMaster& km() { return bar->getMainPanel(); }
    // As JUCE delivers a click: the listeners first, then the button's click action.
    void click (juce::Button& b)
    {
        bar->buttonClicked (&b);
        // onClick may be unset, so it is called only when present.
        if (b.onClick != nullptr)
            b.onClick();
    }
    // The copy is discarded; the call is made only for its effect on the parameter tree's state
    // before the next check.
    void flush() { (void) p.apvts.copyState(); }
    // Row count of slot A's factory list model, 70 once every factory preset is installed.
    int factoryRows() { return bar->factoryBrowserA->getModel().getNumRows(); }
    // Returns an empty string on a match, so an EXPECT_EQ against "" prints the expected picture
    // number when the check fails.
    juce::String shownImageOf (juce::ImageComponent& image, PictureB::Name expected)
    {
        return image.getImage() == bar->imageBank2[expected] ? "" : "picture is not B" + juce::String ((int) expected);
    }
};
} // namespace

//==============================================================================
TEST_F (PresetBarTest, ConstructionSelectsStoredRowsWithoutLoading)
{
    // Stored selections (factory A row 4, user B row 2) are placed in the state before the bar
    // exists, so construction has to pick them up on its own.
    p.apvts.state.setProperty (patchSelectFactoryA, 4, nullptr);
    p.apvts.state.setProperty (patchSelectUserB, 2, nullptr);
    // A mix value that no preset holds, so any load during construction would show up as a change.
    setMix (p, 0.123f);

    auto& b = makeBar();
    // Label text straight after construction, before any paint has run the queued steps.
    EXPECT_EQ (b.nameLabel->getText(), "A:Fact Default");
    EXPECT_EQ (b.factoryBrowserA->getList().getSelectedRow(), 4);
    EXPECT_EQ (b.userBrowserB->getList().getSelectedRow(), 2);
    // User A had no stored selection, so its list shows -1.
    EXPECT_EQ (b.userBrowserA->getList().getSelectedRow(), -1);
    EXPECT_FLOAT_EQ (mixOf (p), 0.123f);
    EXPECT_EQ (shownImageOf (*km().slotImage, PictureB::slotA), "");

    // Always-present children: attached to the bar and visible from the start.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{b.knobMaster.get(), b.nameLabel.get(), b.browseButton.get()})
        EXPECT_TRUE (c->getParentComponent() == &b && c->isVisible()) << c->getName();
    // Panels that exist as children but stay hidden until browsing, saving, deleting or the menu
    // opens them.
    for (juce::Component* c : std::initializer_list<juce::Component*>{b.factoryBrowserA.get(),
                                                                      b.userBrowserA.get(),
                                                                      b.factoryBrowserB.get(),
                                                                      b.userBrowserB.get(),
                                                                      b.saveSection.get(),
                                                                      b.deleteSection.get(),
                                                                      b.menuSection.get()})
        EXPECT_TRUE (c->getParentComponent() == &b && !c->isVisible()) << c->getName();
    // Controls that start with no parent. Later tests show them being attached: save after a
    // browse and a paint, and the lock panel and reinstall after a lock opens the panel.
    for (juce::Component* c : std::initializer_list<juce::Component*>{b.lockPanelSwitch.get(),
                                                                      b.lockPanel.get(),
                                                                      b.factoryTabButton.get(),
                                                                      b.userTabButton.get(),
                                                                      b.saveButton.get(),
                                                                      b.deleteButton.get(),
                                                                      b.loadButton.get(),
                                                                      b.exportButton.get(),
                                                                      b.reinstallButton.get()})
        EXPECT_EQ (c->getParentComponent(), nullptr);
}

TEST_F (PresetBarTest, LayoutSpotValues)
{
    struct Case
    {
        float scale;
        int mode;
        juce::Rectangle<int> label, lockSwitch, save;
    };
    // Three scale and mode pairs. At scale 1.5 the label x of 343 becomes 514 and the save y of
    // 450 becomes 675. In mode 3 the label stays put, while the lock switch moves up 38 and the
    // save button moves up 57.
    const Case cases[] = {
        {1.0f, 1, {343, 10, 205, 20}, {548, 257, 29, 34}, {303, 450, 68, 24}},
        {1.5f, 1, {514, 15, 307, 30}, {822, 385, 43, 50}, {454, 675, 102, 36}},
        {1.0f, 3, {343, 10, 205, 20}, {548, 219, 29, 34}, {303, 393, 68, 24}},
    };
    for (const auto& c : cases)
    {
        auto& b = makeBar (c.scale, c.mode);
        const auto what = "scale " + std::to_string (c.scale) + " mode " + std::to_string (c.mode);
        EXPECT_EQ (b.nameLabel->getBounds(), c.label) << what;
        EXPECT_EQ (b.lockPanelSwitch->getBounds(), c.lockSwitch) << what;
        EXPECT_EQ (b.saveButton->getBounds(), c.save) << what;
        // The browser panel bounds stay at 870x590 at y 28 in every case. Mode and scale reach the
        // browsers only through the yOffset and heightAdjust values checked next.
        EXPECT_EQ (b.factoryBrowserA->getBounds(), juce::Rectangle<int> (0, 28, 870, 590)) << what;
        // Mode 1 needs no shift, while any other mode shifts every browser up by 56 and shrinks it
        // by 71.
        const int offset = c.mode == 1 ? 0 : -56, adjust = c.mode == 1 ? 0 : -71;
        for (auto* browser : b.browsers())
        {
            EXPECT_EQ (browser->yOffset, offset) << what;
            EXPECT_EQ (browser->heightAdjust, adjust) << what;
        }
        // The menu section has its own offset: 82 in mode 1 and 0 otherwise.
        EXPECT_EQ (b.menuSection->yOffset, c.mode == 1 ? 82 : 0) << what;
    }
    // With an empty picture, lockSwitchBounds keeps the scale-1 mode-1 position (548, 257) but
    // returns a 1x1 size.
    EXPECT_EQ (BrowserComponent::lockSwitchBounds ({}, 1.0f, true), juce::Rectangle<int> (548, 257, 1, 1))
        << "without its picture";
}

TEST_F (PresetBarTest, ResizeHintAfterTheFirstPaint)
{
    // The default scale equals the current one, so the hint reads 100%. When the current scale
    // becomes 1.5 it reads 130%, which is 30 points more for a 0.3 rise.
    p.defaultUiScale = 1.2f;
    auto& b = makeBar (1.2f);
    // A user-side resize before the first paint raises no hint.
    b.updateLayout (true);
    EXPECT_FALSE (p.hideChildren) << "no hint before the first paint";

    paint();
    b.updateLayout (false);
    EXPECT_FALSE (p.hideChildren) << "no hint for a size the host sets";
    // Only a user-side resize after the first paint sets hideChildren.
    b.updateLayout (true);
    EXPECT_TRUE (p.hideChildren);
    // The paint takes up hideChildren, clears it and starts a 700 ms timer for hiding the hint
    // again.
    paint();
    EXPECT_TRUE (b.isTimerRunning());
    EXPECT_EQ (b.getTimerInterval(), 700);
    EXPECT_FALSE (p.hideChildren);
    EXPECT_EQ (b.hintText(), "Resize : 100%");

    p.currentUiScale = 1.5f;
    EXPECT_EQ (b.hintText(), "Resize : 130%");
    // modeChangeHint takes priority over the size text.
    p.modeChangeHint = true;
    EXPECT_EQ (b.hintText(), "Mode Change");

    // Calling the callback directly stands in for the 700 ms passing. It stops the timer and
    // clears the mode-change flag.
    b.timerCallback();
    EXPECT_FALSE (b.isTimerRunning());
    EXPECT_FALSE (p.modeChangeHint);
}

TEST_F (PresetBarTest, EscapeClosesOnePanelPerPress)
{
    auto& b = makeBar();
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    // keyPressed acts only while the bar itself is visible.
    b.setVisible (true);
    // Returns false when nothing is open, so the key passes on to other handlers.
    EXPECT_FALSE (b.keyPressed (escape, &b)) << "nothing open";

    // Four panels open at once to check the closing order: the menu first, then the delete
    // section, then every browser together.
    b.menuSection->setVisible (true);
    b.deleteSection->setVisible (true);
    b.factoryBrowserA->setVisible (true);
    b.userBrowserB->setVisible (true);

    EXPECT_TRUE (b.keyPressed (escape, &b));
    EXPECT_FALSE (b.menuSection->isVisible());
    EXPECT_TRUE (b.deleteSection->isVisible());

    EXPECT_TRUE (b.keyPressed (escape, &b));
    EXPECT_FALSE (b.deleteSection->isVisible());
    EXPECT_TRUE (b.factoryBrowserA->isVisible());

    // The third press hides both open browsers in one go, and a fourth press finds nothing left to
    // close.
    EXPECT_TRUE (b.keyPressed (escape, &b));
    EXPECT_FALSE (b.anyBrowserVisible());
    EXPECT_FALSE (b.keyPressed (escape, &b));

    b.factoryBrowserA->setVisible (true);
    // A browser left open on a hidden bar stays open, because the press is ignored.
    b.setVisible (false);
    EXPECT_FALSE (b.keyPressed (escape, &b)) << "hidden bar";
    EXPECT_TRUE (b.factoryBrowserA->isVisible());
    // Keys other than escape are not consumed.
    EXPECT_FALSE (b.keyPressed (juce::KeyPress ('a'), &b));
}

TEST_F (PresetBarTest, BrowseOpensTheActiveListAndClosesBoth)
{
    auto& b = makeBar();
    // Slot A holds a factory preset, so browse opens its factory list and not its user list.
    click (*b.browseButton);
    EXPECT_TRUE (b.factoryBrowserA->isVisible());
    EXPECT_FALSE (b.userBrowserA->isVisible());
    EXPECT_EQ (factoryRows(), 70);
    // Controls such as the save button are attached to the bar on the paint after the list opens.
    paint();
    EXPECT_EQ (b.saveButton->getParentComponent(), &b);
    // Opening through browse sets loadOnSelect, so picking a row loads it.
    EXPECT_TRUE (b.factoryBrowserA->loadOnSelect);

    // Browse while the slot's other list shows closes both.
    b.switchTab (true);
    // switchTab(true) moves slot A to its user list and hides the factory list.
    EXPECT_TRUE (b.userBrowserA->isVisible());
    EXPECT_FALSE (b.factoryBrowserA->isVisible());
    // Pressing browse while one of this slot's lists is open closes every list instead of
    // switching back to the active one.
    click (*b.browseButton);
    EXPECT_FALSE (b.anyBrowserVisible());
    paint();
    EXPECT_EQ (b.saveButton->getParentComponent(), nullptr) << "closed lists take their controls along";
    // Closing also clears loadOnSelect.
    EXPECT_FALSE (b.factoryBrowserA->loadOnSelect);

    // Slot B holding a user preset browses its user list.
    b.userPatchB = true;
    // userPatchB makes the user list slot B's active list, so after switching to slot 1, browse
    // opens userBrowserB.
    b.switchSlot (1);
    click (*b.browseButton);
    EXPECT_TRUE (b.userBrowserB->isVisible());

    // Hovering a slot button closes every list.
    b.mouseEnter (eventOn (*km().slotAArea));
    EXPECT_FALSE (b.anyBrowserVisible());

    // Any preset-load lock opens the lock panel with the list.
    EXPECT_FALSE (p.lockPanelShown);
    // Any single lock is enough; index 3 is used here.
    p.presetLoadLocks[3] = true;
    click (*b.browseButton);
    EXPECT_TRUE (p.lockPanelShown);
    paint();
    // After the paint, the lock panel and the reinstall button are attached to the bar.
    EXPECT_EQ (b.lockPanel->getParentComponent(), &b);
    EXPECT_EQ (b.reinstallButton->getParentComponent(), &b);
}

TEST_F (PresetBarTest, LockSwitchIgnoresClicksUntilFadedIn)
{
    auto& b = makeBar();
    click (*b.browseButton);
    // The clicks go to the button inside the switch component.
    auto& inner = *b.lockPanelSwitch->button;

    // The click is recorded in lockPanelSwitchChanged but is not acted on while the switch is
    // still fading in.
    click (inner);
    EXPECT_FALSE (p.lockPanelShown) << "still fading in";
    EXPECT_TRUE (b.lockPanelSwitchChanged);

    // Pumps the message loop until the alpha reaches 1. ASSERT stops the test if the fade never
    // completes, rather than running on against a half-visible switch.
    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return b.lockPanelSwitch->getAlpha() == 1.0f; }));
    // Cleared so the next check shows that this click set the flag again.
    b.lockPanelSwitchChanged = false;
    click (inner);
    EXPECT_TRUE (p.lockPanelShown);
    EXPECT_TRUE (b.lockPanelSwitchChanged);
    // The switch picture follows the panel state: the shown picture after opening, the hidden
    // picture after closing.
    EXPECT_TRUE (inner.currentImage == b.imageBank[PictureA::lockToggleShown]);
    click (inner);
    EXPECT_FALSE (p.lockPanelShown);
    EXPECT_TRUE (inner.currentImage == b.imageBank[PictureA::lockToggleHidden]);
}

TEST_F (PresetBarTest, DeleteOpensOnlyForAVisibleUserListWithTheCurrentFile)
{
    auto& b = makeBar();
    auto& list = *b.userBrowserA;

    // A selection made while the list was open, then the list closed.
    click (*b.browseButton);
    b.switchTab (true);
    // Row 2 is Warm Pad.
    list.selectRowWithoutLoading (2);
    ASSERT_TRUE (list.userPatchSelected);
    // Hiding the list directly, not through browse, keeps its selection.
    list.setVisible (false);
    click (*b.deleteButton);
    // With no visible user list, the delete button does nothing and the meters stay running.
    EXPECT_FALSE (b.deleteSection->isVisible()) << "no visible user list";
    EXPECT_FALSE (p.metersFrozen);

    struct Case
    {
        const char* what;
        int row;
        bool deleteFirst;
        bool byKey;
        juce::String expected;
    };
    // Row 0 is Bright Keys and row 2 is Warm Pad. When the file is deleted first, the section
    // still opens but gets an empty path.
    const Case cases[] = {
        {"existing file", 2, false, false, warmPad.getFullPathName()},
        {"new selection after a cancel", 0, false, false, brightKeys.getFullPathName()},
        {"file deleted meanwhile", 1, true, false, {}},
        {"Delete key", 0, false, true, brightKeys.getFullPathName()},
    };
    list.setVisible (true);
    for (const auto& c : cases)
    {
        // Rebuilt before each case so the list reflects the folder as it stands, including a file
        // removed by an earlier case.
        list.rebuildAllLists();
        list.selectRowWithoutLoading (c.row);
        if (c.deleteFirst)
        {
            // Removes the selected file (row 1, Deep Bass) from disk after selection, so the list
            // still shows a row whose file is gone.
            ASSERT_TRUE (juce::File (list.getSelectedPresetPath()).deleteFile());
        }
        if (c.byKey)
        {
            // The Delete key goes through the list model, and its effect appears on the next
            // paint.
            list.getModel().deleteKeyPressed (c.row);
            paint();
        }
        else
            click (*b.deleteButton);

        EXPECT_TRUE (b.deleteSection->isVisible()) << c.what;
        // An open delete section freezes the meters, and cancelling unfreezes them.
        EXPECT_TRUE (p.metersFrozen) << c.what;
        EXPECT_EQ (b.deleteSection->getPath(), c.expected) << c.what;

        // Cancel goes through the section's own button handler, as a real click would.
        b.deleteSection->buttonClicked (&b.deleteSection->getCancelButton());
        EXPECT_FALSE (b.deleteSection->isVisible()) << c.what;
        EXPECT_FALSE (p.metersFrozen) << c.what;
    }
}

TEST_F (PresetBarTest, SlotSwitchSwapsValuesInANewTransaction)
{
    auto& b = makeBar();
    paint();
    const float initial = mixOf (p);
    // Slot A's edit. The flush makes it part of the tree's state before the switch.
    setMix (p, 0.25f);
    flush();

    // Switching to B stores A's live values in abSnapshot and brings back B's values, which are
    // still the initial ones.
    click (*km().slotBArea);
    flush();
    EXPECT_EQ (b.activeSlot, 1);
    // The switch starts its own undo transaction, with the description "AAA".
    EXPECT_EQ (p.undoManager.getUndoDescription(), "AAA");
    EXPECT_FLOAT_EQ (mixOf (p), initial);
    EXPECT_FLOAT_EQ ((float) p.abSnapshot.getDoubleAttribute (ParamIds::masterMix), 0.25f);
    EXPECT_EQ (shownImageOf (*km().slotImage, PictureB::slotB), "");

    setMix (p, 0.75f);
    // Clicking B while B is active swaps nothing, so 0.75 stays.
    click (*km().slotBArea);
    EXPECT_FLOAT_EQ (mixOf (p), 0.75f) << "the active slot's own button swaps nothing";

    // Back to A: A's 0.25 returns and B's 0.75 moves into the snapshot. Each switch exchanges the
    // live values with the snapshot.
    click (*km().slotAArea);
    EXPECT_FLOAT_EQ (mixOf (p), 0.25f);
    EXPECT_FLOAT_EQ ((float) p.abSnapshot.getDoubleAttribute (ParamIds::masterMix), 0.75f);
    EXPECT_EQ (shownImageOf (*km().slotImage, PictureB::slotA), "");
    click (*km().slotBArea);
    EXPECT_FLOAT_EQ (mixOf (p), 0.75f);
    EXPECT_FLOAT_EQ ((float) p.abSnapshot.getDoubleAttribute (ParamIds::masterMix), 0.25f);
}

TEST_F (PresetBarTest, CopyGivesTheOtherSlotTheRowAndName)
{
    struct Case
    {
        const char* what;
        bool user;
        int row;
    };
    // Three sources: a factory row, a user row, and a factory list with no row (-1).
    const Case cases[] = {{"factory row", false, 4}, {"user row", true, 1}, {"factory, no row", false, -1}};
    for (const auto& c : cases)
    {
        auto& b = makeBar();
        paint();
        // Opposite edit marks on the two slots, checked afterwards to show that copying leaves
        // them as they were.
        b.patchEditedA = true;
        b.patchEditedB = false;
        auto& source = c.user ? *b.userBrowserA : *b.factoryBrowserA;
        auto& target = c.user ? *b.userBrowserB : *b.factoryBrowserB;
        b.userPatchA = c.user;
        b.userTabA = c.user;
        source.selectRowWithoutLoading (c.row);
        // A distinct name for each slot and list kind, so the copy's effect on every one of them
        // can be told apart.
        b.nameFactoryA = "FA", b.nameUserA = "UA", b.nameFactoryB = "FB", b.nameUserB = "UB";
        setMix (p, 0.6f);
        flush();
        // Number of actions in the current transaction before the copy, to show that the copy
        // opens no new transaction.
        const auto undoable = p.undoManager.getNumActionsInCurrentTransaction();

        // Copy gives B A's row, list kind and name, empties the other kind's name on both slots,
        // and stores A's live values in abSnapshot without loading anything.
        click (*km().copyArea);
        EXPECT_EQ (target.getList().getSelectedRow(), c.row) << c.what;
        EXPECT_EQ (c.user ? b.selectedUserB : b.selectedFactoryB, c.row) << c.what;
        EXPECT_EQ (b.userPatchB, c.user) << c.what;
        EXPECT_EQ (c.user ? b.nameUserB : b.nameFactoryB, c.user ? "UA" : "FA") << c.what;
        EXPECT_TRUE ((c.user ? b.nameFactoryA : b.nameUserA).isEmpty()) << c.what;
        EXPECT_TRUE ((c.user ? b.nameFactoryB : b.nameUserB).isEmpty()) << c.what;
        // The target's search field is shown only when there is no row to show.
        EXPECT_EQ (target.getSearchField().isVisible(), c.row == -1) << c.what;
        EXPECT_FLOAT_EQ ((float) p.abSnapshot.getDoubleAttribute (ParamIds::masterMix), 0.6f) << c.what;
        EXPECT_TRUE (b.patchEditedA) << c.what;
        EXPECT_FALSE (b.patchEditedB) << c.what;
        EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), undoable) << c.what << ": no new transaction";
        EXPECT_FLOAT_EQ (mixOf (p), 0.6f) << c.what << ": nothing loaded";
        // Each case starts with a fresh bar and an empty undo history.
        bar.reset();
        p.undoManager.clearUndoHistory();
    }
}

TEST_F (PresetBarTest, UndoAndRedoRestoreValuesRowAndNameWithoutReading)
{
    auto& b = makeBar();
    paint();
    paint();
    flush();
    // History is cleared after the bar has settled, so any later undo entry comes from this test's
    // own actions.
    p.undoManager.clearUndoHistory();
    paint();
    paint();
    EXPECT_FALSE (p.undoManager.canUndo()) << "paints without a change record nothing";
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoNone), "");

    // An edit just before the step is undone with what came before it.
    setMix (p, 0.42f);
    click (*km().nextArea); // Default: row 1
    paint();
    // Mix and label after the step, kept for comparison after the redo.
    const float stepped = mixOf (p);
    const auto steppedName = b.nameLabel->getText();
    ASSERT_EQ (b.factoryBrowserA->getList().getSelectedRow(), 1);
    flush();
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoUndo), "");

    // A file changed afterwards shows whether undo or redo read it again.
    const auto file = juce::File (b.factoryBrowserA->getSelectedPresetPath());
    // The file on disk now holds 0.999, and no later check sees that value. This shows that undo
    // and redo restore from history rather than from the file.
    ASSERT_TRUE (file.replaceWithText ("{\"settings\": {\"Master Mix\": 0.999}}"));

    // Undo goes back past the step: mix 0.42, no selected row, label "Default".
    click (*km().undoArea);
    paint();
    EXPECT_FLOAT_EQ (mixOf (p), 0.42f);
    EXPECT_EQ (b.factoryBrowserA->getList().getSelectedRow(), -1);
    EXPECT_EQ (b.nameLabel->getText(), "Default");
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoBoth), "");

    // What the parameter tree's timer would write meanwhile, and whatever else is posted.
    flush();
    // Runs whatever is queued on the message loop. A late write that recorded a new action would
    // drop the redo, and the next check would catch it.
    GuiTest::pumpPending();
    paint();
    EXPECT_TRUE (p.undoManager.canRedo()) << "nothing recorded after the undo";

    // Redo brings back the stepped mix, row 1 and the name.
    click (*km().redoArea);
    paint();
    EXPECT_FLOAT_EQ (mixOf (p), stepped);
    EXPECT_EQ (b.factoryBrowserA->getList().getSelectedRow(), 1);
    EXPECT_EQ (b.nameLabel->getText(), steppedName);
    flush();
    GuiTest::pumpPending();
    paint();
    EXPECT_FALSE (p.undoManager.canRedo());
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoUndo), "");

    // Undo twice: the edit before the step goes too, and only redo is left.
    click (*km().undoArea);
    paint();
    click (*km().undoArea);
    paint();
    flush();
    EXPECT_NE (mixOf (p), 0.42f);
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoRedo), "");
}

TEST_F (PresetBarTest, UndoIndicatorKeepsItsPressedLook)
{
    // Needs a real window, because the pressed look comes from mouse events routed through the
    // desktop.
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";
    auto& b = makeBar();
    GuiTest::DesktopWindow window (b);
    paint();
    // The step gives the test something to undo.
    click (*km().nextArea);
    paint();
    ASSERT_TRUE (p.undoManager.canUndo());

    const auto centre = km().undoArea->getBounds().getCentre().toFloat();
    window.mouseMove (centre);
    // Mouse down shows the pressed picture before anything is undone.
    window.mouseDown (centre);
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoPressed), "");
    paint();
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoPressed), "")
        << "pressed look kept while the button is down";
    // Releasing the mouse performs the undo. Only the step was recorded, so only redo remains.
    window.mouseUp (centre);
    paint();
    EXPECT_EQ (shownImageOf (*km().undoRedoImage, PictureB::undoRedoRedo), "") << "undone: only redo is left";
}

TEST_F (PresetBarTest, SteppingWrapsAndClearsMarks)
{
    auto& b = makeBar();
    paint();
    // Index of the last factory row, 69 for 70 rows.
    const int last = factoryRows() - 1;
    ASSERT_EQ (last, 69);

    struct Case
    {
        const char* what;
        int startRow; // -1: "Default" with no selection
        int step;
        int expected;
    };
    // Wrap rules: from Default (-1), next goes to 1 and previous to the last row. From the last
    // row, next wraps to 0, and from row 0, previous wraps to the last row.
    const Case cases[] = {{"next from Default", -1, 1, 1},
                          {"previous from Default", -1, -1, last},
                          {"next from the last row", last, 1, 0},
                          {"previous from row 0", 0, -1, last},
                          {"next from row 4", 4, 1, 5}};
    for (const auto& c : cases)
    {
        b.factoryBrowserA->selectRowWithoutLoading (c.startRow);
        b.nameFactoryA = c.startRow < 0 ? "Default" : "Other";
        // Marks set before each step; the step is expected to clear all of them.
        b.patchEditedA = true;
        p.restoredUserPatchA = true;
        p.restoredUserPatchB = true;
        // A mix that no preset holds, so a value that stays the same means nothing was loaded.
        setMix (p, 0.0123f);
        const float before = mixOf (p);
        b.stepPreset (c.step);
        paint();
        EXPECT_EQ (b.factoryBrowserA->getList().getSelectedRow(), c.expected) << c.what;
        EXPECT_NE (mixOf (p), before) << c.what << ": the preset was loaded";
        // After a step, the slot's name is the name part of the selected preset's file.
        EXPECT_EQ (b.nameFactoryA, presetNamePart (b.factoryBrowserA->getSelectedPresetPath())) << c.what;
        EXPECT_FALSE (b.patchEditedA) << c.what;
        EXPECT_FALSE (b.nameLabel->getText().startsWith ("*")) << c.what;
        EXPECT_FALSE (p.restoredUserPatchA.load() || p.restoredUserPatchB.load()) << c.what;
        EXPECT_FALSE (b.factoryBrowserA->loadOnSelect) << c.what;
    }

    // An empty user list loads nothing.
    for (const auto& f : userPresetFolder().findChildFiles (juce::File::findFiles, false))
        f.deleteFile();
    // With the user folder emptied, the rebuilt list has no rows.
    b.userBrowserA->rebuildAllLists();
    b.userPatchA = true;
    setMix (p, 0.0123f);
    const float before = mixOf (p);
    // Stepping through an empty list loads nothing and leaves the selection at -1.
    b.stepPreset (1);
    EXPECT_FLOAT_EQ (mixOf (p), before);
    EXPECT_EQ (b.userBrowserA->getList().getSelectedRow(), -1);
}

TEST_F (PresetBarTest, SteppingReinstallsMissingFactoryPresets)
{
    struct Case
    {
        const char* what;
        bool removeMarker;
        bool reinstalled;
    };
    // In the first case only -Default- is deleted, so stepping reinstalls nothing and the list has
    // 69 rows. In the second case every factory file is deleted, and stepping reinstalls them all,
    // back to 70 rows.
    const Case cases[] = {{"only -Default- missing", false, false}, {"Bass Amp missing as well", true, true}};
    for (const auto& c : cases)
    {
        // Reinstalled at the start of each case, because the previous case deleted files.
        installFactoryPresets();
        auto& b = makeBar();
        const auto folder = factoryPresetFolder();
        ASSERT_TRUE (folder.getChildFile ("-Default-.LumenitePreset").deleteFile());
        if (c.removeMarker)
            for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
                f.deleteFile();
        b.factoryBrowserA->rebuildAllLists();

        b.stepPreset (1);
        EXPECT_EQ (folder.getChildFile ("-Default-.LumenitePreset").existsAsFile(), c.reinstalled) << c.what;
        EXPECT_EQ (factoryRows(), c.reinstalled ? 70 : 69) << c.what;
        // Either way, stepping ends on a valid row.
        EXPECT_GE (b.factoryBrowserA->getList().getSelectedRow(), 0) << c.what;
        bar.reset();
    }
}

TEST_F (PresetBarTest, LabelShowsTheActiveSlotsName)
{
    auto& b = makeBar();
    paint();
    EXPECT_EQ (b.nameLabel->getText(), "Default");

    // A factory row of slot A, edited.
    b.factoryBrowserA->selectRowWithoutLoading (4);
    // The edit shows as a leading * on the label once the paints have run.
    p.controlEdited = true;
    paint();
    paint();
    EXPECT_EQ (b.nameLabel->getText(), "*Bass Amp");

    // Slot B: no row of its own while slot A has one.
    b.switchSlot (1);
    paint();
    EXPECT_EQ (b.nameLabel->getText(), "Default");
    // A visible search field in B's factory list makes the label read "Search" once labelDirty
    // asks for a refresh.
    b.factoryBrowserB->getSearchField().setVisible (true);
    b.labelDirty = true;
    paint();
    EXPECT_EQ (b.nameLabel->getText(), "Search");
    b.switchSlot (0);
    paint();
    EXPECT_EQ (b.nameLabel->getText(), "*Bass Amp");

    // Names are cut at their last dot after the last separator.
    const auto sep = juce::File::getSeparatorString();
    struct Case
    {
        juce::String path, name;
    };
    // A dot in a folder name is ignored, a name made of a leading dot is kept whole, and only the
    // last dot cuts, so "v1.2" keeps its inner dot. An empty path gives an empty name.
    const Case names[] = {{sep + "x" + sep + "Bass Amp.LumenitePreset", "Bass Amp"},
                          {sep + "x.y" + sep + "No Dot", "No Dot"},
                          {sep + "x" + sep + ".hidden", ".hidden"},
                          {"v1.2 Mix.LumenitePreset", "v1.2 Mix"},
                          {"", ""}};
    for (const auto& c : names)
        EXPECT_EQ (BrowserComponent::displayName (c.path), c.name) << c.path;
}

TEST_F (PresetBarTest, SaveMakesTheSlotAUserSlot)
{
    auto& b = makeBar();
    b.factoryBrowserA->selectRowWithoutLoading (4);
    p.controlEdited = true;
    paint();
    paint();
    ASSERT_EQ (b.nameLabel->getText(), "*Bass Amp");

    // A failed save (no name) changes nothing here.
    b.openSaveSection();
    b.saveSection->getNameField().setText ("", false);
    // An empty name saves nothing and returns a default File.
    EXPECT_EQ (b.saveSection->savePreset(), juce::File());
    paint();
    EXPECT_FALSE (b.userPatchA);
    EXPECT_EQ (b.nameLabel->getText(), "*Bass Amp");

    b.saveSection->getNameField().setText ("My Mix", false);
    const auto saved = b.saveSection->savePreset();
    ASSERT_TRUE (saved.existsAsFile());
    paint();
    paint();
    EXPECT_TRUE (b.userPatchA);
    // The factory selection is cleared, the edit mark is dropped, and the user list selects the
    // saved path.
    EXPECT_EQ (b.selectedFactoryA, -1);
    EXPECT_FALSE (b.patchEditedA);
    EXPECT_EQ (b.nameLabel->getText(), "My Mix");
    EXPECT_EQ (b.userBrowserA->getSelectedPresetPath(), saved.getFullPathName());
}

TEST_F (PresetBarTest, RestoreWithUserSlotBShowsItsNameInSlotA)
{
    auto& b = makeBar();
    paint();
    // Builds a state in which changeAB is 1 and slot B holds user preset Warm Pad with no row,
    // then restores it the way a host would.
    auto state = p.apvts.copyState();
    state.setProperty (changeAB, 1, nullptr);
    state.setProperty (factoryOrUserB, true, nullptr);
    state.setProperty (patchNameUserB, "Warm Pad", nullptr);
    state.setProperty (patchSelectUserB, -1, nullptr);
    juce::MemoryBlock chunk;
    // copyXmlToBinary produces the binary block that setStateInformation reads.
    p.copyXmlToBinary (*state.createXml(), chunk);
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    paint();
    // After the restore, slot A is active, shows B's user name, and has no row selected in A's
    // user list.
    EXPECT_EQ (b.activeSlot, 0);
    EXPECT_TRUE (b.userPatchA);
    EXPECT_EQ (b.nameLabel->getText(), "Warm Pad");
    EXPECT_EQ (b.userBrowserA->getList().getSelectedRow(), -1);
    // The bar's stateTree follows the processor's replaced state.
    EXPECT_EQ (b.stateTree, p.apvts.state);

    // A click in slot A's user list ends the restored display.
    b.userBrowserA->getModel().rowClicked = true;
    paint();
    // The click clears restoredUserPatchB on the next paint.
    EXPECT_FALSE (p.restoredUserPatchB.load());
}
} // namespace PresetBarTests
