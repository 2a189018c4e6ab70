/*
 * Exercises the preset save dialog through its own entry points: a fixture builds the section
 * against a test processor inside temporary folders, replays the preset bar's opening sequence and
 * records every path reported through the listener. The tests check where saves land and how
 * awkward names are turned into file names, and which failures leave the dialog open with nobody
 * told. They also cover how the shown name is prepared from the label, and that closing clears the
 * meter freeze in both animation modes. Export must add the extension and ask before replacing a
 * file. Most tests set the animation option first, because opening and closing depend on it.
 */
#include "gui/browser/SaveSection.h"
#include "core/presets/PresetFile.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace SaveSectionTests
{
namespace
{
// Keeps each reported path in call order, so a test can index it by attempt or compare its size
// before and after a call.
struct Recorder : SaveSection::Listener
{
    void presetSaved (const juce::String& path) override { paths.add (path); }
    juce::StringArray paths;
};

// Members are built in declaration order, so the temporary folders and the test processor exist
// before the section is constructed with the processor.
struct SaveSectionTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;
    SaveSection section{processor};
    Recorder recorder;

    SaveSectionTest()
    {
        section.listener = &recorder;
        // Gives the section a size before the first layout in open().
        section.setBounds (0, 0, 870, 590);
    }

    // Expected locations under the temporary root; userFolder is where savePreset writes named
    // presets.
    juce::File documents() const { return folders.root.getChildFile ("Documents/Brevind/Lumenite Comp"); }
    juce::File userFolder() const { return documents().getChildFile ("Preset/UserPreset"); }

    // The preset bar's opening sequence.
    void open (const juce::String& label)
    {
        // Set here so each test can check that closing, by saving or cancelling, clears it again.
        processor.metersFrozen = true;
        section.setUpAndLayout();
        section.startTimer (30);
        section.setVisible (true);
        section.setNameText (label);
        section.prepareToShow();
        section.fadingIn = true;
        section.fade();
    }

    // The false argument suppresses the editor's change message, so only the text changes.
    void type (const juce::String& name) { section.getNameField().setText (name, false); }
};

void setAnimationsOff (bool off)
{
    // The flag is stored as given; the tests pass true to get the no-animation path, where open
    // and close happen at once.
    UserOptions::update ([off] (UserOptions::Values& v) { v.Option_Anime_OnOff = off; });
}
} // namespace

TEST_F (SaveSectionTest, SaveAttempts)
{
    setAnimationsOff (true);

    // Written: a name with characters that cannot stand in a file name, then the same again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // Both rounds save the same name, so the second one replaces the first file rather than
        // adding one.
        open ("Bass");
        type ("My:Mix?");
        // Reset each round so a true left over from the previous attempt cannot satisfy the checks
        // below.
        section.savedFlag = section.closedFlag = false;
        // Characters that cannot appear in a file name are replaced: "My:Mix?" becomes "My;Mix!",
        // and the preset extension is appended.
        const auto expected = userFolder().getChildFile ("My;Mix!.LumenitePreset");
        EXPECT_EQ (section.savePreset(), expected);
        EXPECT_TRUE (expected.existsAsFile());
        // Each attempt reports exactly one path, so attempt 0 and 1 index their own entry.
        EXPECT_EQ (recorder.paths[attempt], expected.getFullPathName());
        EXPECT_TRUE (section.savedFlag);
        EXPECT_FALSE (section.isVisible());
        EXPECT_FALSE (processor.metersFrozen);
    }
    // Both attempts wrote the same file, so the folder holds exactly one.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false).size(), 1);

    // Nothing written: the dialog stays open with the typed name and nobody is told.
    auto expectKeptOpen = [this] (const juce::String& name, const char* what)
    {
        SCOPED_TRACE (what);
        open ("Bass");
        type (name);
        section.savedFlag = section.closedFlag = false;
        const auto before = recorder.paths.size();
        EXPECT_EQ (section.savePreset(), juce::File());
        EXPECT_TRUE (section.isVisible());
        EXPECT_EQ (section.getNameField().getText(), name);
        EXPECT_EQ (recorder.paths.size(), before);
        EXPECT_FALSE (section.savedFlag);
        EXPECT_FALSE (section.closedFlag);
        // Hides the section so the next case opens from a hidden state.
        section.setVisible (false);
    };

    expectKeptOpen ("", "empty name");

    ASSERT_TRUE (userFolder().deleteRecursively());
    // A plain file now stands where the user folder should be, so the save cannot create its
    // target beneath it.
    ASSERT_TRUE (userFolder().replaceWithText ("not a folder"));
    expectKeptOpen ("Lead", "user folder is a plain file");
    EXPECT_FALSE (documents().getChildFile ("Preset/UserPreset/Lead.LumenitePreset").exists());

    // Every folder lookup now returns an empty File, so no documents folder can be found.
    Platform::setOverrides ({[] (Platform::Folder) { return juce::File(); }, nullptr});
    expectKeptOpen ("Lead", "documents folder unknown");
}

TEST_F (SaveSectionTest, PreparedNameIsShownWhenOpened)
{
    setAnimationsOff (true);
    // Pairs of label and expected shown name: "Default" with or without a leading asterisk shows
    // nothing, "*Bass*Amp" loses both asterisks to give "BassAmp", while "Bass*" keeps its
    // trailing one.
    const std::pair<const char*, const char*> cases[] = {
        {"Default", ""}, {"*Default", ""}, {"*Bass*Amp", "BassAmp"}, {"Bass", "Bass"}, {"Bass*", "Bass*"}};
    for (const auto& [label, shown] : cases)
    {
        open (label);
        EXPECT_EQ (section.nameToShow, shown) << label;
        EXPECT_EQ (section.getNameField().getText(), shown) << label;
        // Cancelling hides the section and empties the field, so the next case starts from a blank
        // field.
        section.buttonClicked (&section.getCancelButton());
        EXPECT_FALSE (section.isVisible());
        EXPECT_TRUE (section.getNameField().isEmpty()) << "emptied once hidden";
    }
}

TEST_F (SaveSectionTest, FirstSetUpCreatesTheDefaultFoldersEvenWhenCancelled)
{
    setAnimationsOff (true);
    open ("Bass");
    section.buttonClicked (&section.getCancelButton());

    // The first set-up creates these three folders even though nothing is saved.
    for (const auto* path : {"Preset", "Preset/FactoryPreset_v1_5", "Preset/UserPreset"})
        EXPECT_TRUE (documents().getChildFile (path).isDirectory()) << path;
    EXPECT_TRUE (recorder.paths.isEmpty());
    EXPECT_TRUE (section.closedFlag);
    EXPECT_FALSE (section.savedFlag);
}

TEST_F (SaveSectionTest, BackdropReleaseClosesAndReturnSaves)
{
    // The clicks go through a real desktop window, which needs a display.
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "no display";
    setAnimationsOff (true);

    section.setTopLeftPosition (200, 150);
    GuiTest::DesktopWindow window (section);
    open ("Bass");
    const auto dialog = section.getDialogImage().getBounds().toFloat();

    window.click (dialog.getCentre()); // on the dialog: stays open
    EXPECT_TRUE (section.isVisible());

    // This point is outside the dialog image, so the release lands on the backdrop and closes
    // without saving.
    window.click ({20, 20}); // on the backdrop outside the dialog
    EXPECT_FALSE (section.isVisible());
    EXPECT_TRUE (recorder.paths.isEmpty());
    EXPECT_FALSE (section.savedFlag);

    section.setVisible (true);
    open ("Bass");
    // Return saves under the prepared name "Bass".
    section.textEditorReturnKeyPressed (section.getNameField());
    EXPECT_TRUE (userFolder().getChildFile ("Bass.LumenitePreset").existsAsFile());
    EXPECT_EQ (recorder.paths.size(), 1);
}

TEST_F (SaveSectionTest, OpensAndClosesInBothAnimationModes)
{
    // A fade-out, then animations off: the next opening shows everything at once.
    setAnimationsOff (false);
    open ("Bass");
    section.buttonClicked (&section.getCancelButton());
    // With animations on, the backdrop hides at once while the section itself stays up until the
    // fade-out ends.
    EXPECT_FALSE (section.getBackdrop().isVisible());
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !section.isVisible(); }));
    EXPECT_FALSE (processor.metersFrozen);

    setAnimationsOff (true);
    open ("Bass");
    for (auto* c : {&section.getBackdrop(), &section.getDialogImage()})
    {
        EXPECT_TRUE (c->isVisible());
        EXPECT_EQ (c->getAlpha(), 1.0f);
    }
    section.buttonClicked (&section.getCancelButton());
    EXPECT_FALSE (section.isVisible());

    // On: visible while fading out, hidden after the fade and the next tick.
    setAnimationsOff (false);
    open ("Bass");
    // Waits for the fade-in to finish so the backdrop is at full alpha before cancelling.
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !section.getAnimator().isAnimating(); }));
    EXPECT_EQ (section.getBackdrop().getAlpha(), 1.0f);
    section.buttonClicked (&section.getCancelButton());
    // Still visible here: hiding waits for the fade-out and the next timer tick.
    EXPECT_TRUE (section.isVisible());
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !section.isVisible(); }));
    EXPECT_FALSE (processor.metersFrozen);
    EXPECT_TRUE (section.closedFlag);
}

TEST_F (SaveSectionTest, ExportAppendsTheExtensionAndAsksBeforeReplacingAnotherFile)
{
    const auto out = folders.root.getChildFile ("Out");
    ASSERT_TRUE (out.createDirectory());

    juce::File written;
    // The callback receives the file actually written; "X" has no extension, so ".LumenitePreset"
    // is appended.
    section.exportChosenFile (out.getChildFile ("X"), [&] (juce::File f) { written = f; });
    EXPECT_EQ (written, out.getChildFile ("X.LumenitePreset"));

    // The dot in "Bass v1.2" is kept as part of the name, and the preset's Info field holds
    // "Preset Name" followed by that name.
    section.exportChosenFile (out.getChildFile ("Bass v1.2"), [&] (juce::File f) { written = f; });
    ASSERT_EQ (written, out.getChildFile ("Bass v1.2.LumenitePreset"));
    EXPECT_EQ (juce::JSON::parse (written.loadFileAsString())["Info"].toString(), "Preset NameBass v1.2");

    // Exporting "X.txt" targets this existing file, so the section must ask first.
    const auto existing = out.getChildFile ("X.txt.LumenitePreset");
    ASSERT_TRUE (existing.replaceWithText ("keep"));
    std::function<void (bool)> answer;
    juce::File asked;
    // Stores the answer callback instead of replying, so the test decides the outcome later.
    section.confirmOverwrite = [&] (const juce::File& f, std::function<void (bool)> a) { asked = f, answer = a; };

    // A non-empty marker makes a callback with an empty File detectable.
    written = juce::File ("/marker");
    section.exportChosenFile (out.getChildFile ("X.txt"), [&] (juce::File f) { written = f; });
    EXPECT_EQ (asked, existing);
    ASSERT_TRUE (answer);
    answer (false);
    // Declining reports an empty File and leaves the old content untouched.
    EXPECT_EQ (written, juce::File());
    EXPECT_EQ (existing.loadFileAsString(), "keep");

    section.exportChosenFile (out.getChildFile ("X.txt"), [&] (juce::File f) { written = f; });
    // The second export replaced the stored answer callback; answering yes writes the file and
    // reports it.
    answer (true);
    EXPECT_EQ (written, existing);
    EXPECT_NE (existing.loadFileAsString(), "keep");
}
} // namespace SaveSectionTests
