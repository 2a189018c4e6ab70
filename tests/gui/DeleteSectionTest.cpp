/*
 * Tests the dialog that confirms deleting a preset. The fixture builds a DeleteSection on a test
 * processor, registers two recording listeners and gives the section an 870 x 590 area. open()
 * replays the opening steps in the order the preset bar uses, so each test starts from that state.
 * The tests cover the name label, the confirm and cancel paths, a click on the dialog, the
 * fade-out and the layout. Deleting removes a file only from the user preset folder itself, at
 * most once, while both listeners are still told on every confirm.
 */
#include "gui/browser/DeleteSection.h"
#include "core/presets/PresetFile.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace DeleteSectionTests
{
namespace
{
// Keeps every path a listener is told about, in call order, so a test can compare what the two
// listeners heard.
struct Recorder : DeleteSection::Listener
{
    void presetDeleted (juce::String path) override { paths.add (path); }
    juce::StringArray paths;
};

// Members are built in declaration order, so the temporary folders and the test processor exist
// before section is constructed from processor.
struct DeleteSectionTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;
    DeleteSection section{processor};
    Recorder first, second;

    DeleteSectionTest()
    {
        section.addListener (&first);
        section.addListener (&second);
        section.setBounds (0, 0, 870, 590);
        // With this option true the section opens and closes at once, with no fade
        // (FadesOutBeforeHiding shows both settings), so the other tests need no message pumping.
        UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    }

    // The preset bar's opening sequence.
    void open (const juce::String& path)
    {
        // Frozen here so that a test can check that closing the section unfreezes the meters.
        processor.metersFrozen = true;
        section.layoutControls();
        section.startTimer (30);
        section.setVisible (true);
        section.setPath (path);
        // The request flag is raised before toggleShown(), which acts on it.
        section.showRequested = true;
        section.toggleShown();
    }

    // Creates the folder if needed and writes a file whose content is an empty JSON object; EXPECT
    // rather than ASSERT lets the test continue and report later failures too.
    juce::File preset (const juce::File& folder, const juce::String& name)
    {
        EXPECT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("{}"));
        return file;
    }
};
} // namespace

// Only the last path element is shown, without its extension: a dot in a folder name is kept out
// of the label, a name with no extension is shown whole, and an empty path shows nothing.
TEST_F (DeleteSectionTest, LabelShowsTheNamePart)
{
    const auto sep = juce::File::getSeparatorString();
    const std::pair<juce::String, juce::String> cases[] = {
        {sep + "a" + sep + "Warm Bass.LumenitePreset", "Warm Bass"},
        {sep + "a" + sep + "Warm Bass", "Warm Bass"},
        {sep + "a.b" + sep + "Plain", "Plain"},
        {"", ""},
    };
    for (const auto& [path, shown] : cases)
    {
        section.setPath (path);
        section.layoutControls();
        // The section is painted before the label is read, so the text checked is what would be
        // drawn.
        GuiTest::snapshot (section);
        EXPECT_EQ (section.getNameLabel().getText(), shown) << path;
    }
}

TEST_F (DeleteSectionTest, ConfirmDeletesOnlyAUserPresetFileOnce)
{
    const auto user = userPresetFolder();
    const auto target = preset (user, "Warm Bass.LumenitePreset");

    open (target.getFullPathName());
    // Cancel leaves the file, tells no listener, hides the section and unfreezes the meters.
    section.buttonClicked (&section.getCancelButton());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_TRUE (first.paths.isEmpty());
    EXPECT_FALSE (section.isVisible());
    EXPECT_FALSE (processor.metersFrozen);

    open (target.getFullPathName());
    section.buttonClicked (&section.getConfirmButton());
    // After the first confirm the path is empty, so the second confirm deletes nothing but still
    // tells the listeners, with an empty path.
    section.buttonClicked (&section.getConfirmButton()); // a double click
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (first.paths, juce::StringArray (target.getFullPathName(), ""));
    EXPECT_EQ (second.paths, first.paths);
    // A confirm clears the path, which is why the second click above reports an empty one.
    EXPECT_TRUE (section.getPath().isEmpty());

    // Nothing else is ever deleted, though the listeners are told.
    const auto folder = user.getChildFile ("Sub");
    preset (folder, "Inner.LumenitePreset");
    const auto factory = preset (factoryPresetFolder(), "F.LumenitePreset");
    const auto inDocuments = preset (getPresetRoot(), "D.LumenitePreset");
    for (const auto& path :
         {folder.getFullPathName(), factory.getFullPathName(), inDocuments.getFullPathName(), juce::String()})
    {
        open (path);
        section.buttonClicked (&section.getConfirmButton());
    }
    EXPECT_TRUE (folder.getChildFile ("Inner.LumenitePreset").existsAsFile());
    EXPECT_TRUE (factory.existsAsFile());
    EXPECT_TRUE (inDocuments.existsAsFile());
    // Six calls in all: the two from the double click plus one for each of the four paths in the
    // loop.
    EXPECT_EQ (first.paths.size(), 6);
}

TEST_F (DeleteSectionTest, ReleaseOverTheDialogKeepsItOpen)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "no display";

    section.setTopLeftPosition (200, 150);
    GuiTest::DesktopWindow window (section);
    open ({});
    // The click is made at the centre of the dialog picture. Pressing and releasing over it keeps
    // the section open, while (20, 20) lies outside the picture, which starts at (247, 147).
    window.click (section.getDialogImage().getBounds().toFloat().getCentre());
    EXPECT_TRUE (section.isVisible());
    window.click ({20, 20});
    EXPECT_FALSE (section.isVisible());
    EXPECT_FALSE (processor.metersFrozen);
}

TEST_F (DeleteSectionTest, FadesOutBeforeHiding)
{
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = false; });
    open ({});
    // With the option false the opening fades in, so the test waits for the background to reach
    // full opacity.
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return section.getBackground().getAlpha() == 1.0f; }));
    section.buttonClicked (&section.getCancelButton());
    // Cancel starts a fade-out, so the section is still visible right after the click.
    EXPECT_TRUE (section.isVisible());
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !section.isVisible(); }));

    // Animations switched off after that fade-out: the next opening shows everything at once.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    open ({});
    for (juce::Component* c : std::array<juce::Component*, 3>{
             &section.getBackground(), &section.getDialogImage(), &section.getConfirmButton()})
        EXPECT_TRUE (c->isVisible() && c->getAlpha() == 1.0f);
}

TEST_F (DeleteSectionTest, Geometry)
{
    section.layoutControls();
    // Positions at the fixture's 870 x 590 size.
    EXPECT_EQ (section.getDialogImage().getBounds(), juce::Rectangle<int> (247, 147, 377, 119));
    EXPECT_EQ (section.getNameLabel().getBounds(), juce::Rectangle<int> (324, 186, 225, 21));
    EXPECT_EQ (section.getCancelButton().getBounds(), juce::Rectangle<int> (283, 225, 130, 40));
    EXPECT_EQ (section.getConfirmButton().getX(), 458);

    section.setSize (870, 445);
    section.layoutControls();
    // Lowering the height by 145 moves the dialog up by 73, from 147 to 74.
    EXPECT_EQ (section.getDialogImage().getY(), 74);
}
} // namespace DeleteSectionTests
