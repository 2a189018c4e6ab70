#include "core/ParameterLayout.h"
#include "gui/layout/LayoutTable.h"
#include "gui/selectors/ModeSelectors.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace ModeSelectorTests
{
namespace
{
struct Kind
{
    const char* name;
    const ModeSelectorTable& table;
    std::function<std::unique_ptr<ModeSelector> (KQ_Plugin_Template&)> make;
};

template <typename Selector>
Kind kind (const char* name)
{
    return {name, Selector::values, [] (KQ_Plugin_Template& p) { return std::make_unique<Selector> (p); }};
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all{kind<Combo_Comp> ("Comp"),
                                       kind<Combo_Drive> ("Drive"),
                                       kind<Combo_Analog> ("Analog"),
                                       kind<Combo_Glue> ("Glue")};
    return all;
}

juce::AudioParameterChoice& choiceParameter (KQ_Plugin_Template& p, const char* id)
{
    return *dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter (id));
}

void setChoice (KQ_Plugin_Template& p, const char* id, int index)
{
    auto& parameter = choiceParameter (p, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
}

// A selector inside a panel-sized parent, as the main control panel holds it, created hidden.
struct SelectorFixture
{
    explicit SelectorFixture (const Kind& k, float scale = 1.0f, int yOffset = 0)
    {
        test.processor.currentUiScale = scale;
        selector = k.make (test.processor);
        selector->setVisible (false);
        panel.setBounds (0, 0, (int) (870 * scale), (int) (590 * scale));
        panel.addChildComponent (*selector);
        selector->setYOffset (yOffset);
        selector->setBounds (panel.getLocalBounds());
    }

    ~SelectorFixture() { selector->getParentComponent()->removeChildComponent (selector.get()); }

    const juce::Image& picture (PictureA::Name member) const { return images[member]; }
    const juce::Image& shown (int button) const
    {
        return selector->choiceButtons[(size_t) button - 1]->button->currentImage;
    }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    Image_Bank images;
    juce::Component panel;
    std::unique_ptr<ModeSelector> selector;
};

int t (float base, float s) { return (int) (base * s); }

// Windows for tests that leave the pointer alone: placed where the pointer is not, since the
// window system reports the pointer entering a window that opens under it, and a pointer
// above the pop-up closes it.
void placeAwayFromPointer (juce::Component& window)
{
    const auto pointer = juce::Desktop::getMousePosition();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    window.setTopLeftPosition (pointer.x > screen.getCentreX() ? screen.getX() : screen.getRight() - window.getWidth(),
                               pointer.y > screen.getCentreY() ? screen.getY()
                                                               : screen.getBottom() - window.getHeight());

    // On a screen less than twice the window's size the corner may still hold the pointer: park it
    // at the far edge (these tests run alone, so the pointer is theirs to move).
    if (window.getBounds().contains (pointer))
        juce::Desktop::setMousePosition (
            {window.getX() > screen.getX() ? screen.getX() : screen.getRight() - 1, pointer.y});
}
} // namespace

// Table typos (0-based numbers, a missing button) show up here rather than as a crash.
TEST (ModeSelector, TablesNameEveryButtonOnce)
{
    GuiTest::TestProcessor test;
    for (const auto& k : kinds())
    {
        SCOPED_TRACE (k.name);
        const auto& table = k.table;
        std::set<int> stacked (table.stacking.begin(), table.stacking.begin() + table.modes);
        std::set<int> pictures (table.modeImages.begin(), table.modeImages.begin() + table.modes);
        EXPECT_EQ ((int) stacked.size(), table.modes);
        EXPECT_EQ (*stacked.begin(), 1);
        EXPECT_EQ (*stacked.rbegin(), table.modes);
        EXPECT_EQ ((int) pictures.size(), table.modes);
        EXPECT_GE (table.probeButton, 1);
        EXPECT_LE (table.probeButton, table.modes);
        EXPECT_EQ (Layout::selectors[(size_t) table.layoutRow].modes, table.modes);
        EXPECT_EQ (choiceParameter (test.processor, table.parameterID).choices.size(), table.modes);
        for (int i = 0; i < table.modes; ++i)
            EXPECT_GT (table.openingMs[(size_t) i] * table.closingMs[(size_t) i], 0);
    }
}

// The mode and its picture follow the parameter from construction, from the host, and from
// the panel's comparison; a box without a selection keeps the picture.
TEST (ModeSelector, ModeAndPictureFollowTheParameter)
{
    for (const auto& k : kinds())
    {
        SCOPED_TRACE (k.name);
        const auto& table = k.table;
        GuiTest::TemporaryFolders folders;
        GuiTest::TestProcessor test;
        Image_Bank images;
        setChoice (test.processor, table.parameterID, 1);
        auto selector = k.make (test.processor);
        const auto showsMode = [&] (int m)
        { return selector->modeButton->button->currentImage == images[table.modeImages[(size_t) m - 1]]; };

        EXPECT_EQ (selector->mode, 2);
        EXPECT_TRUE (showsMode (2));
        EXPECT_TRUE (selector->modeImageChanged);

        selector->modeImageChanged = false;
        setChoice (test.processor, table.parameterID, table.modes - 1);
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return selector->modeImageChanged; }));
        EXPECT_EQ (selector->mode, table.modes);
        EXPECT_TRUE (showsMode (table.modes));
        EXPECT_FALSE (selector->syncModeWithBox()) << "nothing left to bring up to date";

        // A mode outside 1..N (a box without a selection has ID 0) keeps the last picture.
        for (const int outside : {0, table.modes + 1})
        {
            selector->mode = outside;
            selector->updateModeImage();
            EXPECT_TRUE (showsMode (table.modes));
        }

        // The panel's comparison catches a box change whose notification has not arrived.
        selector->modeBox->setSelectedId (1, juce::dontSendNotification);
        EXPECT_TRUE (selector->syncModeWithBox());
        EXPECT_TRUE (showsMode (1));
    }
}

// Host automation of the flavour must not be undone by the selector's own hand-over: the
// picture update hands the new flavour on, never the previous one.
TEST (ModeSelector, AnalogFlavorReachesTheProcessor)
{
    SelectorFixture f (kinds()[2]);
    auto& cache = f.test.processor.parameterCache;
    EXPECT_EQ (cache.analogFlavor.load(), 0);

    // Choice 2 through its button.
    f.selector->choiceButtons[1]->button->triggerClick();
    EXPECT_TRUE (GuiTest::pumpUntil (
        [&] { return choiceParameter (f.test.processor, ParamIds::analogFlavor).getIndex() == 1; }));
    EXPECT_EQ (cache.analogFlavor.load(), 1);
    EXPECT_TRUE (f.selector->modeChosen);
    EXPECT_EQ (f.selector->mode, 2);

    // From the host.
    setChoice (f.test.processor, ParamIds::analogFlavor, 5);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return f.selector->mode == 6; }));
    GuiTest::pumpPending();
    EXPECT_EQ (cache.analogFlavor.load(), 5);

    // A box without a selection (mode 0) hands nothing on: no flavour -1.
    f.selector->mode = 0;
    f.selector->updateModeImage();
    EXPECT_EQ (cache.analogFlavor.load(), 5);
}

TEST (ModeSelector, SizesAndCatchersFollowScaleAndOffset)
{
    struct Case
    {
        float scale;
        int yOffset;
        int choiceSide, modeSide;
        juce::Rectangle<int> topCatcher;
    };
    const Case cases[] = {
        {1.0f, 0, 117, 99, {0, 0, 870, 342}},
        {1.0f, 145, 117, 99, {0, -145, 870, 342}},
        {2.0f, 145, 234, 198, {0, -290, 1740, 684}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " / " + juce::String (c.yOffset));
        SelectorFixture f (kinds()[0], c.scale, c.yOffset);
        EXPECT_EQ (f.selector->topCatcher->getBounds(), c.topCatcher);
        EXPECT_EQ (
            f.selector->modeButton->getBounds(),
            juce::Rectangle<int> (t (36, c.scale), t ((float) (479 - c.yOffset), c.scale), c.modeSide, c.modeSide));
        for (auto& button : f.selector->choiceButtons)
            EXPECT_EQ (button->getBounds(),
                       juce::Rectangle<int> (
                           t (71, c.scale), t ((float) (510 - c.yOffset), c.scale), c.choiceSide, c.choiceSide));
    }
}

// Fly-out and return with animation: the parts fade and fly as the pop-up opens and closes,
// and a finished close hides the selector. Needs a window, since the selector finishes its
// animations when it paints.
TEST (ModeSelector, AnimatedOpenAndClose)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";
    if (!GuiTest::windowPaintsArrive())
        GTEST_SKIP() << "the animations end in paint, which does not complete in this window under Wine";

    for (const int yOffset : {0, 145})
    {
        SCOPED_TRACE (yOffset);
        SelectorFixture f (kinds()[0], 1.0f, yOffset);
        placeAwayFromPointer (f.panel);
        GuiTest::DesktopWindow window (f.panel);
        auto& s = *f.selector;
        const auto& open = Layout::selectors[0].open;
        const juce::Rectangle<int> flyOut (71, 510 - yOffset, 117, 117);

        // Taken before the animation starts: the checks below take their own time on a loaded machine.
        const auto opened = juce::Time::getMillisecondCounter();
        s.openPopup();
        EXPECT_TRUE (s.isVisible());
        EXPECT_TRUE (f.test.processor.popupOpen);
        for (int k = 1; k <= 6; ++k)
        {
            const auto& b = *s.choiceButtons[(size_t) k - 1];
            EXPECT_EQ (b.getBounds(), flyOut);
            EXPECT_EQ (b.getAlpha(), 0.0f);
            EXPECT_TRUE (f.shown (k) == f.picture (PictureA::choiceSmallCompModern + (k - 1)))
                << "flies with its small picture";
        }

        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.animator.isAnimating(); }));
        // JUCE's animator counts from its last tick (up to 20 ms before the start), and a loaded
        // machine only delivers ticks later: at least about 300 ms, never a jump.
        EXPECT_GE (juce::Time::getMillisecondCounter() - opened, 250u) << "the last choice takes 300 ms";
        EXPECT_TRUE (GuiTest::pumpUntil (
            [&]
            {
                for (int k = 1; k <= 6; ++k)
                    if (!(f.shown (k) == f.picture (PictureA::choiceCompModern + (k - 1))))
                        return false;
                return true;
            }))
            << "each button gets its full-size picture when it arrives";
        for (int k = 1; k <= 6; ++k)
        {
            const auto& b = *s.choiceButtons[(size_t) k - 1];
            const auto& p = open[(size_t) k - 1];
            EXPECT_EQ (b.getBounds(), juce::Rectangle<int> ((int) p.x, (int) p.y - yOffset, 117, 117)) << k;
            EXPECT_EQ (b.getAlpha(), 1.0f);
            EXPECT_TRUE (b.isVisible());
        }
        EXPECT_EQ (s.dimPanel->getAlpha(), 1.0f);
        EXPECT_TRUE (s.dimPanel->isVisible());
        EXPECT_TRUE (s.isVisible());

        f.test.processor.metersFrozen = true;
        s.openRequested = false;
        s.togglePopup();
        EXPECT_FALSE (f.test.processor.popupOpen);
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.isVisible(); })) << "a finished close hides";
        for (auto& b : s.choiceButtons)
            EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (71, 510 - yOffset, 90, 90));
        EXPECT_FALSE (f.test.processor.metersFrozen);

        // Opening again starts from the collapsed squares and still lands on the open places.
        s.openPopup();
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.animator.isAnimating(); }));
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ (
                s.choiceButtons[(size_t) k - 1]->getBounds(),
                juce::Rectangle<int> ((int) open[(size_t) k - 1].x, (int) open[(size_t) k - 1].y - yOffset, 117, 117));
        GuiTest::pumpPending();
        EXPECT_TRUE (s.isVisible());
    }
}

TEST (ModeSelector, ClosingWhileOpeningSendsTheButtonsBack)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";
    if (!GuiTest::windowPaintsArrive())
        GTEST_SKIP() << "the animations end in paint, which does not complete in this window under Wine";

    SelectorFixture f (kinds()[2]);
    placeAwayFromPointer (f.panel);
    GuiTest::DesktopWindow window (f.panel);
    auto& s = *f.selector;
    // Closed before the opening can end: the message loop does not run in between, so no
    // animator tick can finish it first, however late the machine delivers it.
    s.openPopup();
    ASSERT_TRUE (s.animator.isAnimating());
    s.openRequested = false;
    s.togglePopup();
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.isVisible(); }));
    for (int k = 1; k <= 9; ++k)
    {
        EXPECT_EQ (s.choiceButtons[(size_t) k - 1]->getBounds(), juce::Rectangle<int> (407, 510, 90, 90)) << k;
        EXPECT_FALSE (s.imagePending[(size_t) k - 1]);
        EXPECT_TRUE (f.shown (k) == f.picture (PictureA::choiceSmallAnalogBypass + (k - 1)))
            << "the full-size picture is not set";
    }
}

// A resize lays the choices out at the fly-out point again, which ends the pop-up: it must not
// leave the processor believing a pop-up is open, or the preset bar stays paused.
TEST (ModeSelector, LayingOutAnOpenPopupEndsItCleanly)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";
    if (!GuiTest::windowPaintsArrive())
        GTEST_SKIP() << "the animations end in paint, which does not complete in this window under Wine";

    SelectorFixture f (kinds()[1]);
    placeAwayFromPointer (f.panel);
    GuiTest::DesktopWindow window (f.panel);
    auto& s = *f.selector;
    s.openPopup();
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.animator.isAnimating(); }));
    ASSERT_TRUE (f.test.processor.popupOpen);

    f.test.processor.currentUiScale = 0.9f;
    s.setBounds (0, 0, 783, 531);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.isVisible(); }));
    EXPECT_FALSE (f.test.processor.popupOpen);
    EXPECT_FALSE (s.openRequested);

    s.openPopup();
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !s.animator.isAnimating(); }));
    EXPECT_TRUE (s.isVisible());
    EXPECT_TRUE (f.test.processor.popupOpen);
}

TEST (ModeSelector, WithoutAnimationOpensAndClosesAtOnce)
{
    SelectorFixture f (kinds()[3]);
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    f.selector->layoutModeButtons();
    auto& s = *f.selector;

    s.openPopup();
    EXPECT_FALSE (s.animator.isAnimating());
    for (int k = 1; k <= 4; ++k)
    {
        const auto& b = *s.choiceButtons[(size_t) k - 1];
        const auto& p = Layout::selectors[3].open[(size_t) k - 1];
        EXPECT_EQ (b.getPosition(), juce::Point<int> ((int) p.x, (int) p.y));
        EXPECT_EQ (b.getAlpha(), 1.0f);
        EXPECT_TRUE (b.isVisible());
        EXPECT_TRUE (f.shown (k) == f.picture (PictureA::choiceGlueStudioConsole + (k - 1)))
            << "shows its picture without a hover first";
    }
    EXPECT_EQ (s.dimPanel->getAlpha(), 1.0f);
    EXPECT_EQ (s.panelImage->getAlpha(), 1.0f);

    s.openRequested = false;
    s.togglePopup();
    EXPECT_FALSE (s.isVisible());
    EXPECT_FALSE (f.test.processor.popupOpen);
}

// Escape: the panel closes the first visible selector in the order Comp, Drive, Analog, Glue.
TEST (ModeSelector, EscapeClosesTheFirstVisibleSelectorOnly)
{
    GuiTest::TemporaryFolders folders;
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    GuiTest::TestProcessor test;
    Combo_Comp comp (test.processor);
    Combo_Drive drive (test.processor);
    Combo_Analog analog (test.processor);
    Combo_Glue glue (test.processor);
    for (ModeSelector* s :
         {(ModeSelector*) &comp, (ModeSelector*) &drive, (ModeSelector*) &analog, (ModeSelector*) &glue})
    {
        s->setBounds (0, 0, 870, 590);
        s->setVisible (false);
    }

    EXPECT_FALSE (ModeSelector::closeFirstVisible ({&comp, &drive, &analog, &glue})) << "no selector open";

    comp.openPopup();
    analog.openPopup();
    EXPECT_TRUE (ModeSelector::closeFirstVisible ({&comp, &drive, &analog, &glue}));
    EXPECT_FALSE (comp.isVisible());
    EXPECT_TRUE (analog.isVisible());
    EXPECT_TRUE (ModeSelector::closeFirstVisible ({&comp, &drive, &analog, &glue}));
    EXPECT_FALSE (analog.isVisible());
}

// The pointer's gestures on an open pop-up, with the real pointer (the selector asks the
// window system what is under it).
TEST (ModeSelector, PointerGestures)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    SelectorFixture f (kinds()[0]);
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; });
    f.selector->layoutModeButtons();
    GuiTest::DesktopWindow desktop (f.panel);
    ASSERT_NE (desktop.peer(), nullptr);
    GuiTest::SystemPointer pointer (desktop, f.panel);
    ASSERT_TRUE (pointer.isLocked());
    auto& s = *f.selector;
    const auto centre = [&] (int k) { return s.choiceButtons[(size_t) k - 1]->getBounds().getCentre().toFloat(); };
    const juce::Point<float> emptyPanelArea (20, 585);
    auto& compMode = choiceParameter (f.test.processor, ParamIds::compMode);

    // Hover pictures; the empty panel area turns them off without closing. The pop-up opens
    // under the pointer as it does for a user, who clicked the panel's mode button there.
    pointer.mouseMove (s.modeButton->getBounds().getCentre().toFloat());
    s.openPopup();
    pointer.mouseMove (centre (1));
    EXPECT_TRUE (f.shown (1) == f.picture (PictureA::choiceHoverCompModern));
    pointer.mouseMove (emptyPanelArea);
    EXPECT_TRUE (f.shown (1) == f.picture (PictureA::choiceCompModern));
    EXPECT_TRUE (s.isVisible());

    // A click on choice 3 picks the third model and leaves the pop-up open.
    pointer.click (centre (3));
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return compMode.getIndex() == 2; }));
    EXPECT_EQ (compMode.getCurrentChoiceName(), "Luxe VCA");
    EXPECT_EQ (s.mode, 3);
    EXPECT_TRUE (s.modeButton->button->currentImage == f.picture (PictureA::modeCompLuxeVca));
    EXPECT_TRUE (s.modeChosen);
    EXPECT_TRUE (s.isVisible());

    // With the one-click option the same gesture also closes.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Lumenite_Click = true; });
    pointer.click (centre (5));
    EXPECT_FALSE (s.isVisible());
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return compMode.getIndex() == 4; }));
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Lumenite_Click = false; });

    struct Trigger
    {
        const char* name;
        std::function<void()> gesture;
    };
    const Trigger triggers[] = {
        {"pointer above the pop-up",
         [&] {
             pointer.mouseMove ({400, 100});
         }},
        {"pointer left of it",
         [&] {
             pointer.mouseMove ({5, 500});
         }},
        {"pointer right of it",
         [&] {
             pointer.mouseMove ({700, 500});
         }},
        {"press on the panel area",
         [&]
         {
             pointer.mouseMove (emptyPanelArea);
             pointer.mouseDown (emptyPanelArea);
             pointer.mouseUp (emptyPanelArea);
         }},
        {"double-click on a choice",
         [&]
         {
             pointer.click (centre (2));
             pointer.click (centre (2));
         }},
        {"click on the mode button", [&] { pointer.click (s.modeButton->getBounds().getCentre().toFloat()); }},
    };
    for (const auto& trigger : triggers)
    {
        SCOPED_TRACE (trigger.name);
        // Start from inside the pop-up, over choice 1.
        s.openPopup();
        pointer.mouseMove (centre (1));
        ASSERT_TRUE (s.isVisible());
        s.modeChosen = false;
        trigger.gesture();
        EXPECT_FALSE (s.isVisible());
        EXPECT_FALSE (f.test.processor.popupOpen);
    }
    EXPECT_TRUE (s.modeChosen) << "the mode button's click counts as a choice";
    GuiTest::pumpPending();
}
} // namespace ModeSelectorTests
