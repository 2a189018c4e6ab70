/*
 * Tests for the options panel (Menu_Section), each run against a freshly built panel inside a
 * fixture that redirects the platform's folders, language and link opener to test doubles. The
 * panel reads update results through an injectable function, so most tests drive status display,
 * links, option switches, layout and notice artwork directly through buttonClicked and public
 * fields without a server. The two tests that need a display open the panel in a real desktop
 * window and pump the message loop until timers, animations or the update checker's thread have
 * finished.
 */
#include "gui/browser/Menu_Section.h"
#include "gui/knobs/Knob_KQ_Simple_Single.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"
#include "gui/widgets/Single_Image_Knob2.h"
#include "support/GuiTestSupport.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace OptionsPanelTests
{
namespace
{
// Each test gets its own fixture, so the panel, the fake result and the record of opened links
// start fresh for every test.
struct OptionsPanelTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;
    std::unique_ptr<Menu_Section> panel;
    Image_Bank bank;
    // Returned by the panel's updateResult hook; tests assign it and then repaint to make the
    // panel read it.
    UpdateCheck::Result fake;
    // Every target the overridden opener received, in order; a link that the panel refuses never
    // lands here.
    juce::StringArray opened;

    OptionsPanelTest()
    {
        // Overrides, in order: every folder maps to the temporary root, the language is "en", and
        // opening a link only records it and reports success.
        Platform::setOverrides ({[r = folders.root] (Platform::Folder) { return r; },
                                 [] { return juce::String ("en"); },
                                 [this] (const juce::String& target)
                                 {
                                     opened.add (target);
                                     return true;
                                 }});
        // Cleared while a test runs and set again in the destructor, so later tests find it in its
        // usual state.
        updateStartPending = false;
        makePanel();
    }

    ~OptionsPanelTest() override { updateStartPending = true; }

    void makePanel()
    {
        panel = std::make_unique<Menu_Section> (processor);
        // Captures this, so the fake can be changed at any time and takes effect the next time the
        // panel asks.
        panel->updateResult = [this] { return fake; };
        panel->setBounds (0, 0, 870, 590);
        // Size mode 1 gives the scale-one bounds checked in LayoutAtScaleOne; layoutControls must
        // follow any size-mode change.
        panel->setSizeMode (1);
        panel->layoutControls();
    }

    static void setOption (const std::function<void (UserOptions::Values&)>& change) { UserOptions::update (change); }
    // Compares the button's current image with the bank's picture, so it checks what is drawn, not
    // the stored option.
    bool shows (On_Off_Push_Image_Button& b, PictureA::Name member) { return b.button->currentImage == bank[member]; }
    void click (On_Off_Push_Image_Button& b) { panel->buttonClicked (b.button.get()); }
};
} // namespace

TEST_F (OptionsPanelTest, UpdateStatusTable)
{
    EXPECT_EQ (panel->versionLabel->getText(), "v 1.7.13");
    EXPECT_EQ (panel->updateStatusLabel->getText(), "No Check");

    // True for Option_Anime_OnOff means animations off: clicking the switch from the default sets
    // it true and shows animationOff.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    const struct
    {
        int status;
        juce::String text;
        juce::uint32 colour;
    } cases[] = {
        {UpdateCheck::noConnection, "No Internet Connect", 0xFFFFA500},
        {UpdateCheck::upToDate, "No New Update", 0xFF808080},
        {UpdateCheck::newerVersion, "v 2.0.1", 0xFFFFA500},
    };
    for (const auto& c : cases)
    {
        // Only the status varies between cases; the version "2.0.1" is what the newer-version case
        // shows as "v 2.0.1".
        fake = {c.status, "2.0.1", {}, "https://example.com/get"};
        // Painting is what makes the panel query updateResult and refresh the label, so each case
        // is checked after a snapshot.
        GuiTest::snapshot (*panel);
        EXPECT_EQ (panel->updateStatusLabel->getText(), c.text);
        EXPECT_EQ (panel->updateStatusLabel->findColour (juce::Label::textColourId).getARGB(), c.colour);
    }
    // The last case was newerVersion, which leaves the download button shown and raises the global
    // updateAvailable flag.
    EXPECT_TRUE (panel->downloadButton->isVisible());
    EXPECT_TRUE (updateAvailable.load());
    // The flag is global, so it is lowered here so that later tests do not start with it raised.
    updateAvailable = false;

    // The download opens through the checked opener only.
    panel->buttonClicked (panel->downloadButton.get());
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/get"));
}

TEST_F (OptionsPanelTest, LinksOpenOnlyWhenAcceptable)
{
    // Refused for the scheme, for a quote or a shell substitution in the path, for being empty,
    // and for having no host.
    const juce::String refused[] = {"http://example.com/x",
                                    "file:///etc/passwd",
                                    "javascript:alert(1)",
                                    "https://example.com/a\"b",
                                    "https://example.com/$(touch x)",
                                    "",
                                    "https:///x"};
    for (const auto& link : refused)
    {
        panel->downloadUrl = juce::URL (link);
        panel->buttonClicked (panel->downloadButton.get());
    }
    EXPECT_TRUE (opened.isEmpty()) << opened.joinIntoString (" | ");

    // A plain https link with a host gets through, and exactly once per click.
    panel->downloadUrl = juce::URL ("https://example.com/get");
    panel->buttonClicked (panel->downloadButton.get());
    EXPECT_EQ (opened.size(), 1);
}

TEST_F (OptionsPanelTest, RangeResetAndSwitches)
{
    // Each button maps to its stored Option_Change_Range value and to the indicator picture: 5 dB
    // to 3, 10 dB to 2, 30 dB to 1.
    const std::pair<juce::TextButton*, std::pair<int, PictureA::Name>> ranges[] = {
        {panel->range5Button.get(), {3, PictureA::range5db}},
        {panel->range10Button.get(), {2, PictureA::range10db}},
        {panel->range30Button.get(), {1, PictureA::range30db}}};
    for (const auto& [button, expected] : ranges)
    {
        // Cleared before each click so the flag proves that this click raised it.
        panel->rangeOptionChanged = false;
        panel->buttonClicked (button);
        EXPECT_EQ (UserOptions::get().Option_Change_Range, expected.first);
        EXPECT_TRUE (shows (*panel->rangeIndicator, expected.second));
        EXPECT_TRUE (panel->rangeOptionChanged) << "raised even for an unchanged value";
    }

    click (*panel->clickSwitch);
    EXPECT_TRUE (UserOptions::get().Option_Lumenite_Click);
    EXPECT_TRUE (panel->clickOptionChanged);
    EXPECT_TRUE (shows (*panel->clickSwitch, PictureA::clickSingle));

    // Option_Anime_OnOff true with the animationOff picture: the switch now reads animations off.
    click (*panel->animationSwitch);
    EXPECT_TRUE (UserOptions::get().Option_Anime_OnOff);
    EXPECT_TRUE (panel->animationOptionChanged);
    EXPECT_TRUE (shows (*panel->animationSwitch, PictureA::animationOff));

    // The update check starts switched on, so one click turns it off and the switch shows manual.
    click (*panel->updateCheckSwitch);
    EXPECT_FALSE (UserOptions::get().Option_Update_Check_OnOff);
    EXPECT_TRUE (panel->updateCheckOptionChanged);
    EXPECT_TRUE (shows (*panel->updateCheckSwitch, PictureA::updateManual));

    // Range set away from its default so that the reset has something to undo.
    panel->buttonClicked (panel->range5Button.get());
    click (*panel->resetButton);
    const auto options = UserOptions::get();
    EXPECT_FALSE (options.Option_Lumenite_Click);
    EXPECT_FALSE (options.Option_Anime_OnOff);
    // Reset brings the range back to 1, the 30 dB setting, and the indicator follows.
    EXPECT_EQ (options.Option_Change_Range, 1);
    EXPECT_TRUE (panel->resetRequested);
    EXPECT_TRUE (shows (*panel->clickSwitch, PictureA::clickDouble));
    EXPECT_TRUE (shows (*panel->animationSwitch, PictureA::animationOn));
    EXPECT_TRUE (shows (*panel->rangeIndicator, PictureA::range30db));
}

TEST_F (OptionsPanelTest, StoredKnobValuesAreSnappedOnce)
{
    // -45 is stored before the panel exists, so the value is snapped when the new panel loads it.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Meter_Scale = -45.0f; });
    makePanel();
    // The snap is reported asynchronously, so the message loop is pumped until meterScaleChanged
    // is raised.
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return panel->meterScaleChanged; }));
    EXPECT_EQ (UserOptions::get().Option_Meter_Scale, -40.0f);
    // The slider weight knob places 1.0 at exactly half of its travel.
    EXPECT_DOUBLE_EQ (panel->sliderWeightKnob->knob->valueToProportionOfLength (1.0), 0.5);
}

TEST_F (OptionsPanelTest, NoticeYear)
{
    // Pairs of current year and shown picture: a year inside the picture range shows its own
    // picture, and one below it or past it falls back to the first.
    const std::pair<int, int> cases[] = {{2025, 2025}, {2019, 2022}, {2031, 2022}, {2022, 2022}, {2029, 2029}};
    for (const auto& [year, shown] : cases)
    {
        panel->currentYear = [y = year] { return y; };
        panel->updateNoticeImage();
        // Pictures are consecutive from notice2022, so a shown year of 2025 selects notice2022 +
        // 3.
        const auto expected = ArtImages::editorPicture (ArtManifest::EditorPicture::notice2022 + shown - 2022);
        ASSERT_TRUE (expected.isValid());
        EXPECT_EQ (panel->noticePicture, expected) << year;
        EXPECT_EQ (panel->noticeImage->getImage(), expected) << year;
    }
    // Guards against all notice pictures being identical, which would let the comparisons above
    // pass for any year.
    EXPECT_NE (ArtImages::editorPicture (ArtManifest::EditorPicture::notice2022 + 3),
               Menu_Section::noticePictureFor (2022));
}

TEST_F (OptionsPanelTest, LayoutAtScaleOne)
{
    // Bounds in panel coordinates for size mode 1, set by the fixture.
    EXPECT_EQ (panel->userGuideButton->getBounds(), juce::Rectangle<int> (510, 124, 105, 20));
    EXPECT_EQ (panel->sliderWeightKnob->getBounds(), juce::Rectangle<int> (133, 316, 48, 48));
    EXPECT_EQ (panel->rangeIndicator->getBounds(), juce::Rectangle<int> (80, 450, 209, 19));

    panel->setSizeMode (3);
    panel->layoutControls();
    // Size mode 3 moves the user guide button from y 124 up to y 42 and keeps its x and size.
    EXPECT_EQ (panel->userGuideButton->getBounds(), juce::Rectangle<int> (510, 42, 105, 20));
}

TEST_F (OptionsPanelTest, DiagnosticsOnlyWhileBypassed)
{
    // Without bypass the switch is ignored; with bypass it enables diagnostics, and a later click
    // without bypass leaves them on.
    panel->buttonClicked (panel->diagnosticsSwitch.get());
    EXPECT_FALSE (processor.diagnosticsEnabled);
    processor.parameterCache.bypass = true;
    panel->buttonClicked (panel->diagnosticsSwitch.get());
    EXPECT_TRUE (processor.diagnosticsEnabled);
    processor.parameterCache.bypass = false;
    panel->buttonClicked (panel->diagnosticsSwitch.get());
    EXPECT_TRUE (processor.diagnosticsEnabled);
}

TEST_F (OptionsPanelTest, OpensAndClosesInBothModes)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "no display";

    panel->setTopLeftPosition (150, 120);
    GuiTest::DesktopWindow window (*panel);
    // The steps the editor takes to show the panel; meters are frozen while it is open and must be
    // unfrozen once it closes.
    auto open = [this]
    {
        processor.metersFrozen = true;
        panel->startTimer (100);
        panel->setVisible (true);
        panel->showRequested = true;
        panel->toggleShown();
    };

    // Off between two on runs, so the on path is checked again after the off path has run.
    for (const bool animationsOff : {false, true, false})
    {
        SCOPED_TRACE (animationsOff ? "animations off" : "animations on");
        UserOptions::update ([=] (UserOptions::Values& v) { v.Option_Anime_OnOff = animationsOff; });
        open();
        // Opening is finished once the animator is idle, whichever mode is in use; only then is
        // the background fully opaque.
        ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !panel->getAnimator().isAnimating(); }));
        EXPECT_TRUE (panel->backgroundLabel->isVisible());
        EXPECT_EQ (panel->backgroundLabel->getAlpha(), 1.0f);

        // Releases on a shield, a control or a click area keep it open.
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 panel->clickShieldTop.get(), panel->range10Button.get(), panel->userGuideButton.get()})
        {
            const auto at = c->getBounds().getCentre().toFloat();
            window.mouseDown (at);
            window.mouseUp (at);
            EXPECT_TRUE (panel->isVisible());
        }
        // The click on range10 above raises this flag, so it is cleared before the panel closes.
        panel->rangeOptionChanged = false;

        // A press and release at (20, 20), away from every shield and control, closes the panel.
        window.mouseDown ({20, 20});
        window.mouseUp ({20, 20});
        ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !panel->isVisible(); }));
        EXPECT_FALSE (processor.metersFrozen);
    }

    // Switched inside the open panel: it closes the new way.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    open();
    // Switching animations on inside the open panel should make the close animate: the panel is
    // still visible right after toggleShown.
    click (*panel->animationSwitch); // animations now run
    panel->showRequested = false;
    panel->toggleShown();
    EXPECT_TRUE (panel->isVisible());
    ASSERT_TRUE (GuiTest::pumpUntil ([this] { return !panel->isVisible(); }));
}

TEST_F (OptionsPanelTest, CheckNowRunsOnTheCheckersThread)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "no display";

    // The server holds its 404 answer until releaseAnswers, so the check stays in flight for as
    // long as the test needs.
    LocalHttpServer server;
    ASSERT_TRUE (server.isListening());
    // A slow server that fails late, once the test lets it (Wine's HTTP client never gives up on a
    // silent one).
    server.setAnswer ("/download/brevind_updater", {404, "", LocalHttpServer::Delivery::whenReleased});
    ASSERT_TRUE (UpdateCheck::useLocalServerForTests (server.base()));
    // The real checker's result replaces the fixture's fake for this test.
    panel->updateResult = [] { return UpdateCheck::result(); };

    panel->setTopLeftPosition (150, 120);
    GuiTest::DesktopWindow window (*panel);
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    panel->startTimer (100);
    panel->setVisible (true);
    panel->showRequested = true;
    panel->toggleShown();

    auto checker = LatestVersionCheckerAndUpdater::getInstance();
    panel->buttonClicked (panel->checkNowButton.get());
    // No answer has been sent yet, so a returned click means the check runs off the message
    // thread.
    EXPECT_EQ (server.answerCount(), 0) << "the click waited for the server";
    ASSERT_TRUE (GuiTest::pumpUntil ([&] { return server.requestCount() == 1; }));
    // A second click while the first check is still in flight must not leave a new start pending.
    panel->buttonClicked (panel->checkNowButton.get());
    EXPECT_FALSE (updateStartPending.load());
    server.releaseAnswers();

    // The late failure shows as a result without any mouse event (where the window's repaints do
    // not arrive, the panel is painted here as the window would).
    EXPECT_TRUE (GuiTest::pumpUntil (
        [this]
        {
            if (!GuiTest::windowPaintsArrive())
                GuiTest::snapshot (*panel);
            return panel->updateStatusLabel->getText() != "No Check";
        },
        2 * testPatienceMs));
    EXPECT_EQ (panel->updateStatusLabel->getText(), "No Internet Connect");
    // A single check may try the address and its fallback; more requests would mean the second
    // click started another check.
    EXPECT_LE (server.requestCount(), 2) << "one check: the address and its fallback at most";
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !checker->isThreadRunning(); }));
    // An empty base removes the redirect to the local server, after the checker's thread has
    // stopped.
    UpdateCheck::useLocalServerForTests ({});
}
} // namespace OptionsPanelTests
