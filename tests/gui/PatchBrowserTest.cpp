/*
 * Tests the patch browser, its list model and its look-and-feels against preset files written into
 * temporary folders. A fixture builds a sized, initialised, visible browser over the factory or
 * user folder. Helpers write one-setting presets, read the listed names back in row order, and
 * hand the panel a mouse-enter event. Browser tests check listing, filtering, wrap-around
 * stepping, selecting with and without loading, closing by hover-away, the bottom bar image and
 * the geometry of each size mode. Painting tests draw a list row and a scrollbar into off-screen
 * images and compare pixels within tolerances, and a table checks the colours of three
 * look-and-feels.
 */
#include "gui/browser/PatchBrowser.h"
#include "core/ParameterLayout.h"
#include "core/presets/PresetFile.h"
#include "gui/browser/BrowserLookAndFeels.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace PatchBrowserTests
{
namespace
{
// Reads the normalised value, the same scale addPreset writes, so a loaded preset's number can be
// compared directly.
float mixOf (KQ_Plugin_Template& p) { return p.apvts.getParameter (ParamIds::masterMix)->getValue(); }

// Stands for a user edit after a load: if a later step reloaded the preset, this value would be
// overwritten and the tests would see it.
void setMix (KQ_Plugin_Template& p, float v) { p.apvts.getParameter (ParamIds::masterMix)->setValueNotifyingHost (v); }

// A preset that sets "Master Mix" to the given normalised value.
juce::File addPreset (const juce::File& folder, const juce::String& name, float mix = 0.5f)
{
    folder.createDirectory();
    // Only files with this extension directly inside the folder are listed, as the natural-sort
    // test below shows.
    const auto file = folder.getChildFile (name + ".LumenitePreset");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE (file.replaceWithText ("{\"settings\": {\"Master Mix\": " + juce::String (mix) + "}}"));
    return file;
}

// Reduces each model path to its display name, so whole lists can be compared in row order.
juce::StringArray names (PatchBrowser& b)
{
    juce::StringArray result;
    for (const auto& path : b.getModel().paths)
        result.add (presetNamePart (path));
    return result;
}

// A pointer entering the panel itself at a point, as the window system reports it.
void enterPanel (PatchBrowser& b, juce::Point<float> p)
{
    // The same point serves as both the current and the mouse-down position, with no modifiers, no
    // clicks and no drag, and the browser as both event and originating component.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(),
                                  p,
                                  {},
                                  juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation,
                                  juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY,
                                  &b,
                                  &b,
                                  juce::Time::getCurrentTime(),
                                  p,
                                  juce::Time::getCurrentTime(),
                                  0,
                                  false);
    // Called directly, so no real window or desktop hit-testing is involved.
    b.mouseEnter (event);
}

struct PatchBrowserTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;

    // folderType mirrors the constructor flag, 1 for user and 0 for factory; it and the bounds are
    // set before initialise, after which the tests expect the list to be filled.
    std::unique_ptr<PatchBrowser> makeBrowser (bool user)
    {
        auto b = std::make_unique<PatchBrowser> (processor, user);
        b->folderType = user ? 1 : 0;
        b->setBounds (0, 28, 870, 590);
        b->initialise();
        b->setVisible (true);
        return b;
    }

    void search (PatchBrowser& b, const juce::String& text)
    {
        // Passing false sends no change notification, so the list is rebuilt explicitly here.
        b.getSearchField().setText (text, false);
        b.rebuildPatchList();
    }
};
} // namespace

// Each browser lists only its own folder, and "bass" matches "Bass Amp", "Bass DI" and "My Bass"
// regardless of case.
TEST_F (PatchBrowserTest, KindsNeverMixAndSearchIgnoresCase)
{
    for (const auto* name : {"Bass Amp", "Bass DI", "Guitar Clean"})
        addPreset (factoryPresetFolder(), name);
    addPreset (userPresetFolder(), "My Bass");
    addPreset (userPresetFolder(), "Lead");

    auto factory = makeBrowser (false);
    auto user = makeBrowser (true);
    EXPECT_EQ (names (*factory), juce::StringArray ("Bass Amp", "Bass DI", "Guitar Clean"));
    EXPECT_EQ (names (*user), juce::StringArray ("Lead", "My Bass"));

    search (*factory, "bass");
    search (*user, "bass");
    EXPECT_EQ (names (*factory), juce::StringArray ("Bass Amp", "Bass DI"));
    EXPECT_EQ (names (*user), juce::StringArray ("My Bass"));

    search (*factory, "");
    EXPECT_EQ (factory->getModel().getNumRows(), 3);
}

TEST_F (PatchBrowserTest, OnlyPresetFilesDirectlyInTheFolderSortedNaturally)
{
    const auto folder = userPresetFolder();
    for (const auto* name : {"Pad 10", "pad 2", "Pad 1"})
        addPreset (folder, name);
    // A folder with the preset extension, a file in a subfolder, a hidden partial write and a text
    // file must all be left out.
    folder.getChildFile ("Folder.LumenitePreset").createDirectory();
    addPreset (folder.getChildFile ("Sub"), "Nested");
    folder.getChildFile (".Pad 3.LumenitePreset.1a2b.partial").replaceWithText ("{}"); // a write under way
    folder.getChildFile ("Notes.txt").replaceWithText ("x");

    auto user = makeBrowser (true);
    // Natural order ignores case and compares the numbers as numbers, so 2 comes before 10.
    EXPECT_EQ (names (*user), juce::StringArray ("Pad 1", "pad 2", "Pad 10"));
}

TEST_F (PatchBrowserTest, StepsWrapAroundTheList)
{
    for (const auto* name : {"A", "B", "C"})
        addPreset (factoryPresetFolder(), name);
    auto b = makeBrowser (false);
    auto& list = b->getList();

    struct Case
    {
        int selected; // -1: none
        int step;
        int expected;
    };
    // With no selection either step lands on row 0; a step past row 2 wraps to 0, and a step back
    // from 0 wraps to 2.
    const Case cases[] = {{-1, 1, 0}, {-1, -1, 0}, {2, 1, 0}, {0, -1, 2}, {1, 1, 2}, {1, -1, 0}};
    for (const auto& c : cases)
    {
        b->selectRowWithoutLoading (c.selected);
        b->stepPreset (c.step);
        EXPECT_EQ (list.getSelectedRow(), c.expected) << c.selected << " " << c.step;
    }

    // The user folder is empty in this test, so stepping either way must leave no row selected.
    auto empty = makeBrowser (true);
    empty->stepPreset (1);
    empty->stepPreset (-1);
    EXPECT_EQ (empty->getList().getSelectedRow(), -1);
}

TEST_F (PatchBrowserTest, ASelectionLoadsButARebuildNeverReloads)
{
    const auto folder = userPresetFolder();
    addPreset (folder, "Mellow", 0.2f);
    addPreset (folder, "Warm", 0.3f);
    auto b = makeBrowser (true);
    auto& list = b->getList();

    // selectRow loads the preset; the mix of 0.3 confirms the load happened.
    list.selectRow (1); // "Warm", loaded
    ASSERT_FLOAT_EQ (mixOf (processor), 0.3f);
    EXPECT_EQ (b->getPatchName(), "Warm");
    setMix (processor, 0.9f); // an edit after the load

    // A file added before it moves it to another row.
    addPreset (folder, "Airy", 0.6f);
    // Airy sorts first, so Warm moves from row 1 to row 2; the selection follows it, and the
    // edited 0.9 shows nothing was reloaded.
    b->rebuildPatchList();
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_FLOAT_EQ (mixOf (processor), 0.9f);

    // A search filter moves it again.
    search (*b, "wa");
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_FLOAT_EQ (mixOf (processor), 0.9f);

    // Closing by hover-away clears the search while loadOnSelect is still on.
    ASSERT_TRUE (b->loadOnSelect);
    // A point near the panel's top-left is outside any hover area, so the panel closes, turns
    // loadOnSelect off and keeps Warm selected without reloading it.
    enterPanel (*b, {10.0f, 10.0f});
    EXPECT_FALSE (b->isVisible());
    EXPECT_FALSE (b->loadOnSelect);
    EXPECT_EQ (b->getSelectedPresetPath(), folder.getChildFile ("Warm.LumenitePreset").getFullPathName());
    EXPECT_FLOAT_EQ (mixOf (processor), 0.9f);
    EXPECT_TRUE (b->closedFlag);
}

TEST_F (PatchBrowserTest, HoverAwayAfterASearchRestoresTheRowWithoutLoading)
{
    for (const auto* name : {"A", "B", "C"})
        addPreset (factoryPresetFolder(), name, 0.7f);
    auto b = makeBrowser (false);
    b->selectRowWithoutLoading (1);
    setMix (processor, 0.1f);

    // Opening search stores the selected row in savedRow and clears the selection, so filtering
    // cannot load anything.
    b->buttonClicked (&b->getSearchButton());
    EXPECT_EQ (b->savedRow, 1);
    EXPECT_EQ (b->getList().getSelectedRow(), -1);
    search (*b, "zzz");
    EXPECT_EQ (b->getModel().getNumRows(), 0);

    // Over a hover area nothing happens.
    enterPanel (*b, {300.0f, 100.0f});
    EXPECT_TRUE (b->isVisible());

    // Leaving the panel here clears the search and restores saved row 1 without loading it, so the
    // edited 0.1 stays.
    enterPanel (*b, {50.0f, 500.0f});
    EXPECT_FALSE (b->isVisible());
    EXPECT_EQ (b->getSearchField().getText(), "");
    EXPECT_EQ (b->getList().getSelectedRow(), 1);
    EXPECT_FLOAT_EQ (mixOf (processor), 0.1f);
}

TEST_F (PatchBrowserTest, ChooserAndRowSetTheLoadedFlag)
{
    const auto chosen = addPreset (folders.root.getChildFile ("Elsewhere"), "Chosen", 0.4f);
    addPreset (factoryPresetFolder(), "Row", 0.6f);
    auto b = makeBrowser (false);

    // A file from outside both folders loads, sets loadedFlag and records its parent folder's
    // name.
    b->loadChosenFile (chosen);
    EXPECT_TRUE (b->loadedFlag);
    EXPECT_FLOAT_EQ (mixOf (processor), 0.4f);
    EXPECT_EQ (b->presetInfo["folder_name"], "Elsewhere");

    // Loading from a row clears the flag set by the chooser.
    b->getList().selectRow (0);
    EXPECT_FALSE (b->loadedFlag);
    EXPECT_FLOAT_EQ (mixOf (processor), 0.6f);

    // Re-selecting without loading leaves everything as it is.
    setMix (processor, 0.2f);
    b->selectRowWithoutLoading (0);
    // A null file changes neither the parameter nor the flag.
    b->loadChosenFile (juce::File());
    EXPECT_FLOAT_EQ (mixOf (processor), 0.2f);
    EXPECT_FALSE (b->loadedFlag);
}

TEST_F (PatchBrowserTest, OnlyAUserRowSwitchesTheBottomBar)
{
    addPreset (factoryPresetFolder(), "Factory");
    addPreset (userPresetFolder(), "Mine");
    auto factory = makeBrowser (false);
    auto user = makeBrowser (true);
    const Image_Bank bank;
    // Compares pixel-data pointers, so it holds only when the browser shows the very image held by
    // the bank.
    const auto shows = [] (const juce::Image& shown, const juce::Image& expected)
    { return shown.getPixelData() == expected.getPixelData(); };

    EXPECT_TRUE (shows (user->getBottomBarImage(), bank[PictureA::bottomBar]));
    factory->getList().selectRow (0);
    EXPECT_TRUE (shows (factory->getBottomBarImage(), bank[PictureA::bottomBar]));
    EXPECT_FALSE (factory->userPatchSelected);

    user->getList().selectRow (0);
    EXPECT_TRUE (shows (user->getBottomBarImage(), bank[PictureA::bottomBarSelected]));
    EXPECT_TRUE (user->userPatchSelected);

    user->getList().deselectAllRows();
    EXPECT_TRUE (shows (user->getBottomBarImage(), bank[PictureA::bottomBar]));
    EXPECT_FALSE (user->userPatchSelected);
}

TEST_F (PatchBrowserTest, GeometryFollowsTheSizeMode)
{
    auto b = makeBrowser (false);
    // The rectangles, row heights and image sizes below are fixed values for size modes 1 and 2;
    // showing the lock panel widens the background from 712 to 1013.
    b->setSizeMode (1);
    b->layoutPanel();
    EXPECT_EQ (b->getList().getBounds(), juce::Rectangle<int> (306, 59, 281, 357));
    EXPECT_EQ (b->getList().getRowHeight(), 21);
    EXPECT_EQ (b->getBackgroundImage().getWidth(), 712);
    EXPECT_EQ (b->getSearchField().getBounds(), juce::Rectangle<int> (315, 37, 257, 20));

    b->setSizeMode (2);
    b->layoutPanel();
    EXPECT_EQ (b->getList().getHeight(), 300);
    EXPECT_EQ (b->getList().getRowHeight(), 20);
    EXPECT_EQ (b->getBackgroundImage().getHeight(), 893);

    b->setLockPanelShown (true);
    EXPECT_EQ (b->getBackgroundImage().getWidth(), 1013);
}

TEST_F (PatchBrowserTest, UnknownDocumentsFolderGivesEmptyLists)
{
    addPreset (factoryPresetFolder(), "Bass Amp");
    // Every folder lookup returns a null file, so both lists are empty and stepping finds no row.
    Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
    auto factory = makeBrowser (false);
    auto user = makeBrowser (true);
    EXPECT_EQ (factory->getModel().getNumRows(), 0);
    EXPECT_EQ (user->getModel().getNumRows(), 0);
    factory->stepPreset (1);
    EXPECT_EQ (factory->getList().getSelectedRow(), -1);
}

TEST_F (PatchBrowserTest, InitialiseMayRunAgain)
{
    addPreset (factoryPresetFolder(), "One");
    auto b = makeBrowser (false);
    b->selectRowWithoutLoading (0);
    b->initialise();
    b->initialise();
    EXPECT_EQ (b->getModel().getNumRows(), 1);
    EXPECT_EQ (b->getList().getSelectedRow(), 0);
    // Repeated initialise keeps one row, its selection and nine children rather than adding more.
    EXPECT_EQ (b->getNumChildComponents(), 9);
}

//==============================================================================
namespace
{
// A per-channel tolerance of 6 out of 255 absorbs rounding from blending.
bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Image paintRow (FileListBoxModel& model, bool selected)
{
    // Transparent 200×21 image, so any pixel with alpha comes from the row's painting.
    juce::Image image (juce::Image::ARGB, 200, 21, true);
    juce::Graphics g (image);
    model.paintListBoxItem (0, g, 200, 21, selected);
    return image;
}

// True when some pixel of the text area is closer to the colour than to the row's fill.
bool hasTextIn (const juce::Image& image, juce::Colour text, juce::Colour fill)
{
    const auto distance = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
               std::abs (a.getBlue() - b.getBlue());
    };
    // Scans the left text area only, above the bottom line at y 20 and away from the fill sample
    // at x 190.
    for (int y = 2; y < 18; ++y)
        for (int x = 5; x < 100; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Opaque pixels must be nearer the text colour than the fill and within 90 of it; grey
            // B0 text against fill 44 differs by 3×108 = 324, so antialiased edges between them
            // are rejected.
            if (c.getAlpha() > 200 && distance (c, text) < distance (c, fill) && distance (c, text) < 90)
                return true;
        }
    return false;
}
} // namespace

TEST (FileListBoxModel, ARowShowsItsFillTextAndLine)
{
    FileListBoxModel model;
    // Wide letters fill the text area so the scan is sure to hit glyph pixels.
    model.paths.add (juce::File::getSeparatorString() + "x" + juce::File::getSeparatorString() +
                     "WWWW MMMM.LumenitePreset");

    const auto plain = paintRow (model, false);
    const auto selected = paintRow (model, true);

    // Right of the text the row shows only its fill: grey 44 at alpha 0x33 when plain and 0xB2
    // when selected.
    EXPECT_TRUE (near (plain.getPixelAt (190, 5), juce::Colour (0x33444444)));
    EXPECT_TRUE (near (selected.getPixelAt (190, 5), juce::Colour (0xB2444444)));
    EXPECT_TRUE (hasTextIn (plain, juce::Colour (0xFFB0B0B0), juce::Colour (0xFF444444)));
    EXPECT_TRUE (hasTextIn (selected, juce::Colour (0xFF0ADFFF), juce::Colour (0xFF444444)));
    EXPECT_FALSE (hasTextIn (plain, juce::Colour (0xFF0ADFFF), juce::Colour (0xFF444444)));

    // The bottom line: the row's fill with 0x66000000 over it.
    const auto line = juce::Colour (0x33444444).overlaidWith (juce::Colour (0x66000000));
    // The line is the last pixel row, y 20; y 19 must still be plain fill.
    EXPECT_TRUE (near (plain.getPixelAt (190, 20), line)) << plain.getPixelAt (190, 20).toDisplayString (true);
    EXPECT_FALSE (near (plain.getPixelAt (190, 19), line));

    // A row outside the list paints the fill and the line without text.
    juce::Image outside (juce::Image::ARGB, 200, 21, true);
    {
        juce::Graphics g (outside);
        // Row 5 is past the single path, so it gets fill and line but no text.
        model.paintListBoxItem (5, g, 200, 21, false);
    }
    EXPECT_FALSE (hasTextIn (outside, juce::Colour (0xFFB0B0B0), juce::Colour (0xFF444444)));
}

TEST (BrowserLookAndFeels, ScrollbarThumbOnly)
{
    KQ_Browser_LookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 8);

    juce::ScrollBar bar (true);
    const auto draw = [&] (int thumbSize, bool over)
    {
        juce::Image image (juce::Image::ARGB, 8, 100, true);
        juce::Graphics g (image);
        // Vertical bar, 8×100, thumb starting at 20.
        lookAndFeel.drawScrollbar (g, bar, 0, 0, 8, 100, true, 20, thumbSize, over, false);
        return image;
    };

    // A zero thumb size draws nothing, not even a track.
    const auto none = draw (0, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (none.getPixelAt (x, y).getAlpha(), 0);

    const auto idle = draw (40, false);
    const auto hovered = draw (40, true);
    // y 40 lies inside the 20–60 thumb and has the same colour with or without hover; y 5 lies
    // outside it.
    EXPECT_EQ (idle.getPixelAt (4, 40), juce::Colour (0xFF555555));
    EXPECT_EQ (hovered.getPixelAt (4, 40), juce::Colour (0xFF555555));
    EXPECT_EQ (idle.getPixelAt (4, 5).getAlpha(), 0) << "no track";
    // Only the outline, which shows just outside the thumb's ends, is stronger while hovered.
    EXPECT_GT (hovered.getPixelAt (4, 19).getAlpha(), idle.getPixelAt (4, 19).getAlpha());

    // The style call narrows the bar to 5 and sets the thumb outline's alpha to the given value.
    lookAndFeel.setScrollbarStyle (0.2f);
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 5);
    EXPECT_FLOAT_EQ (lookAndFeel.thumbOutlineAlpha, 0.2f);
}

TEST (BrowserLookAndFeels, ColourSets)
{
    KQ_Browser_Search_Color search;
    KQ_Browser_Editor_Color editor;
    KQ_Browser_Label_Color label;
    struct Case
    {
        juce::LookAndFeel& lookAndFeel;
        int id;
        juce::uint32 argb;
    };
    // The expected ARGB for each look-and-feel and colour ID; a failure prints the ID in hex.
    const Case cases[] = {
        {search, juce::TextEditor::textColourId, 0xCC0ADFFF},
        {search, juce::TextEditor::backgroundColourId, 0x00000000},
        {search, juce::TextEditor::outlineColourId, 0x00000000},
        {search, juce::CaretComponent::caretColourId, 0xE6888888},
        {search, juce::TextEditor::highlightColourId, 0x80888888},
        {editor, juce::TextEditor::textColourId, 0xCC0ADFFF},
        {editor, juce::TextEditor::backgroundColourId, 0xFF323232},
        {editor, juce::TextEditor::outlineColourId, 0xFF666666},
        {editor, juce::TextEditor::focusedOutlineColourId, 0xFF666666},
        {label, juce::Label::backgroundColourId, 0x00000000},
        {label, juce::Label::outlineWhenEditingColourId, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
}
} // namespace PatchBrowserTests
