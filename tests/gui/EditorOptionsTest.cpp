// Option changes raised by the panels reach the editor's children and the settings file at the
// next paint.
#include "gui/art/ArtManifest.h"
#include "gui/browser/Browser_Lock.h"
#include "gui/browser/Menu_Section.h"
#include "gui/editor/SizePresets.h"
#include "gui/graph/GainReduction_Curve.h"
#include "support/EditorTestAccess.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace EditorOptionsTests
{
namespace
{
using A = EditorTestAccess;
using Editor = KQ_Plugin_Template_Editor;

// Parses the whole settings file as JSON; the checks index the result by option name.
juce::var readSettings() { return juce::JSON::parse (userSettingsFile().loadFileAsString()); }

class EditorOptions : public ::testing::Test
{
protected:
    // Each test starts with a scale-1 editor whose timer has fired once and which has painted
    // once, so anything the opening raised is already written.
    void SetUp() override
    {
        auto& p = harness.processor;
        p.settingsLoaded = true;
        p.savedUiScale = 1.0f;
        editor = std::make_unique<Editor> (p);
        A::fireTimer (*editor);
        paint();
    }

    // A paint of the editor, after which the file holds what this paint wrote (if anything).
    void paint()
    {
        // The file is removed first, so its existence afterwards shows that this paint wrote it.
        userSettingsFile().deleteFile();
        GuiTest::snapshot (*editor);
    }

    Editor& e() { return *editor; }
    Menu_Section& options() { return *A::browser (*editor).menuSection; }
    KnobMaster& mainPanel() { return A::mainPanel (*editor); }
    Browser_Lock& lockPanel() { return *A::browser (*editor).lockPanel; }
    KQ_Plugin_Template& processor() { return harness.processor; }

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor harness;
    std::unique_ptr<Editor> editor;
};

// Colours are compared by hue only.
float hueOf (juce::Colour c) { return c.getHue(); }
} // namespace

TEST_F (EditorOptions, EachChangeIsCarriedOutAndSavedAtTheNextPaint)
{
    struct Scenario
    {
        const char* name;
        std::function<void()> change;
        std::function<void (const juce::var& file)> check;
    };

    // Baseline hue of colour 4, the colour the back-colour knob changes (the last test reads it
    // after setting Graph_Color_Back to 0.25).
    const float backHue = hueOf (A::graph (e()).getHistoryView().getDrawColours()[4]);
    // The scenarios share one editor and run in order. "meter layout back to normal" relies on the
    // compact layout set by the one before it.
    const Scenario scenarios[] = {
        {"meter floor -40",
         [&] { options().meterScaleKnob->knob->setValue (-40.0, juce::sendNotificationSync); },
         [&] (const juce::var& file)
         {
             // One meter-floor change reaches the meters, the graph, the background picture and
             // the meter-scale overlay, and is saved as a string.
             EXPECT_EQ (A::meters (e()).getFloorDb(), -40.0);
             EXPECT_EQ (A::graph (e()).getFloorDb(), -40.0);
             EXPECT_EQ (A::background (e()).getImage(),
                        ArtImages::editorPicture (ArtManifest::editorBackgroundForFloor (-40)));
             Image_Bank bank;
             EXPECT_EQ (A::panel (e()).meterScaleImage->getImage(), bank[ArtManifest::meterScaleOverlayForFloor (-40)]);
             EXPECT_TRUE (file["Option_Meter_Scale"].isString());
             EXPECT_EQ (file["Option_Meter_Scale"].toString(), "-40");
         }},
        {"graph knobs, two of them faded",
         [&]
         {
             // An alpha of 0.6 marks these two knobs as faded. Their changes must not apply, yet
             // their values are still saved.
             mainPanel().graphBackKnob->setAlpha (0.6f);
             mainPanel().graphWaveKnob->setAlpha (0.6f);
             mainPanel().graphBackKnob->knob->setValue (0.3, juce::sendNotificationSync);
             mainPanel().graphWaveKnob->knob->setValue (0.5, juce::sendNotificationSync);
             mainPanel().graphCurveKnob->knob->setValue (3.0, juce::sendNotificationSync);
             // Only the shown curve knob's change sets this back to true, so clearing it here
             // shows that the change was carried out.
             processor().curveCheck1 = false;
         },
         [&] (const juce::var& file)
         {
             // Faded knobs change nothing visible and leave the options alone...
             EXPECT_FLOAT_EQ (hueOf (A::graph (e()).getHistoryView().getDrawColours()[4]), backHue);
             EXPECT_EQ (UserOptions::get().Graph_Bri_Wave, 1.0);
             // ...a shown one takes effect...
             EXPECT_EQ (UserOptions::get().Graph_Bri_CompC, 3.0);
             EXPECT_TRUE (processor().curveCheck1);
             // ...and the file holds every knob's value.
             EXPECT_EQ (file["Graph_Color_Back"].toString(), "0.3");
             EXPECT_EQ (file["Graph_Bri_Wave"].toString(), "0.5");
             EXPECT_EQ (file["Graph_Bri_CompC"].toString(), "3");
             // Restored so later scenarios work with shown knobs.
             mainPanel().graphBackKnob->setAlpha (1.0f);
             mainPanel().graphWaveKnob->setAlpha (1.0f);
         }},
        {"graph colour shown",
         [&] { mainPanel().graphColourKnob->knob->setValue (0.4, juce::sendNotificationSync); },
         [&] (const juce::var& file)
         {
             EXPECT_NEAR (hueOf (A::graph (e()).getHistoryView().getDrawColours()[2]), 0.4f, 0.01f);
             EXPECT_EQ (file["Graph_Color_GR"].toString(), "0.4");
         }},
        {"lock-panel switch",
         [&]
         {
             processor().lockPanelShown = true;
             // The flag is raised directly, as the panel would raise it. The paint clears it and
             // saves Lock_Check.
             A::browser (e()).lockPanelSwitchChanged = true;
         },
         [&] (const juce::var& file)
         {
             EXPECT_FALSE (A::browser (e()).lockPanelSwitchChanged);
             EXPECT_TRUE ((bool) file["Lock_Check"]);
         }},
        {"lock button 3",
         [&] { lockPanel().buttonClicked (lockPanel().getSwitch (3).button.get()); },
         [&] (const juce::var& file)
         {
             EXPECT_FALSE (lockPanel().locksChanged);
             EXPECT_TRUE ((bool) file["No_Ou_Load"]);
             EXPECT_FALSE ((bool) file["No_Th_Load"]);
         }},
        {"meter layout to compact",
         [&] { mainPanel().buttonClicked (mainPanel().meterLayoutArea.get()); },
         [&] (const juce::var& file)
         {
             // Compact layout: 870 x 445, with the aspect ratio 870 / 445 = 1.95505618, the graph
             // hidden, meter layout mode 3 and layout factor 1.02.
             EXPECT_EQ (e().getWidth(), 870);
             EXPECT_EQ (e().getHeight(), 445);
             EXPECT_DOUBLE_EQ (e().getConstrainer()->getFixedAspectRatio(), 1.95505618);
             EXPECT_FALSE (A::graph (e()).isVisible());
             EXPECT_EQ (A::meters (e()).getLayoutMode(), 3);
             EXPECT_FLOAT_EQ (processor().layoutFactor, 1.02f);
             EXPECT_TRUE ((bool) file["Option_Change_Meter"]);
         }},
        {"meter layout back to normal",
         [&] { mainPanel().buttonClicked (mainPanel().meterLayoutArea.get()); },
         [&] (const juce::var& file)
         {
             EXPECT_EQ (e().getHeight(), 590);
             // Back to 870 x 590: the aspect ratio is 870 / 590 = 1.47457627.
             EXPECT_DOUBLE_EQ (e().getConstrainer()->getFixedAspectRatio(), 1.47457627);
             EXPECT_TRUE (A::graph (e()).isVisible());
             EXPECT_FALSE ((bool) file["Option_Change_Meter"]);
         }},
        {"range option 2",
         [&] { options().buttonClicked (options().range10Button.get()); },
         [&] (const juce::var& file)
         {
             // The 10 dB range option sets both the input and output knobs to a -10 to 10
             // sub-range and is saved as 2.
             for (auto* knob : {mainPanel().inputKnob.get(), mainPanel().outputKnob.get()})
             {
                 EXPECT_EQ (knob->knob->subRangeLow, -10.0);
                 EXPECT_EQ (knob->knob->subRangeHigh, 10.0);
             }
             EXPECT_EQ ((int) file["Option_Change_Range"], 2);
         }},
        {"slider weight, click, animation and update-check switches",
         [&]
         {
             // Four option changes in one step; a single paint must save all of them and clear
             // every change flag.
             options().sliderWeightKnob->knob->setValue (1.6, juce::sendNotificationSync);
             options().buttonClicked (options().clickSwitch->button.get());
             options().buttonClicked (options().animationSwitch->button.get());
             options().buttonClicked (options().updateCheckSwitch->button.get());
         },
         [&] (const juce::var& file)
         {
             EXPECT_EQ (file["Option_Slider_Weight"].toString(), "1.6");
             EXPECT_TRUE ((bool) file["Option_Lumenite_Click"]);
             EXPECT_TRUE ((bool) file["Option_Anime_OnOff"]);
             EXPECT_FALSE ((bool) file["Option_Update_Check_OnOff"]);
             EXPECT_FALSE (options().sliderWeightChanged || options().clickOptionChanged ||
                           options().animationOptionChanged || options().updateCheckOptionChanged);
         }},
    };

    for (const auto& s : scenarios)
    {
        SCOPED_TRACE (s.name);
        s.change();
        paint();
        // A pending change means the paint wrote the file and cleared the dirty flag.
        ASSERT_TRUE (userSettingsFile().existsAsFile());
        EXPECT_FALSE (A::settingsDirty (e()));
        s.check (readSettings());

        // Nothing more to carry out: the next paint writes nothing.
        paint();
        EXPECT_FALSE (userSettingsFile().exists());
    }
}

TEST_F (EditorOptions, ResetRestoresThePresetSizeOncePerShowing)
{
    auto& p = processor();
    // The preset row is chosen from the measured display, and its defaultScale sets the size a
    // reset restores.
    const auto preset = SizePresets::rowFor (A::measureDisplay (e()));

    options().meterScaleKnob->knob->setValue (-40.0, juce::sendNotificationSync);
    options().sliderWeightKnob->knob->setValue (1.6, juce::sendNotificationSync);
    options().buttonClicked (options().range10Button.get());
    options().buttonClicked (options().clickSwitch->button.get());
    // A size away from the preset, so that the reset's resize can be seen.
    e().setSize (1000, 678);
    paint();

    options().buttonClicked (options().resetButton->button.get());
    // The click only requests the reset; it is carried out at the next paint.
    EXPECT_TRUE (options().resetRequested);
    paint();
    // The preset bar starts its resize hint after every resize, and the hint hides the children,
    // which begins a new showing. This test stays in one showing: the hint is left out.
    p.hideChildren = false;

    // The preset width is 870 base units times defaultScale, truncated, so a match within one
    // pixel is allowed.
    const int presetWidth = (int) (preset.defaultScale * 870.0f);
    EXPECT_NEAR (e().getWidth(), presetWidth, 1);
    EXPECT_NEAR (p.currentUiScale, preset.defaultScale, 1.0f / 870.0f);
    // Reset defaults: floor -30, range option 1 and slider weight 1, with the click and animation
    // options off.
    EXPECT_EQ (A::meters (e()).getFloorDb(), -30.0);
    EXPECT_EQ (mainPanel().inputKnob->knob->subRangeLow, -30.0);
    EXPECT_EQ (options().meterScaleKnob->knob->getValue(), -30.0);
    EXPECT_EQ (UserOptions::get().Option_Slider_Weight, 1.0);

    const auto file = readSettings();
    EXPECT_NEAR ((double) file["Option_Resize_Scale"], preset.defaultScale, 1.0 / 870.0);
    EXPECT_EQ (file["Option_Meter_Scale"].toString(), "-30");
    EXPECT_EQ (file["Option_Slider_Weight"].toString(), "1");
    EXPECT_EQ ((int) file["Option_Change_Range"], 1);
    EXPECT_FALSE ((bool) file["Option_Lumenite_Click"]);
    EXPECT_FALSE ((bool) file["Option_Anime_OnOff"]);

    // The knobs' delayed notifications repeat the same changes.
    GuiTest::pumpPending();
    paint();
    EXPECT_EQ (A::meters (e()).getFloorDb(), -30.0);
    EXPECT_EQ (UserOptions::get().Option_Meter_Scale, -30.0f);

    // A second reset in the same showing keeps the window's size...
    e().setSize (1000, 678);
    p.hideChildren = false;
    options().buttonClicked (options().resetButton->button.get());
    paint();
    // Still 1000 wide: only one reset per showing restores the size.
    EXPECT_EQ (e().getWidth(), 1000);

    // ...until the preset bar's resize hint has hidden the children once.
    p.hideChildren = true;
    paint();
    p.hideChildren = false;
    options().buttonClicked (options().resetButton->button.get());
    paint();
    EXPECT_NEAR (e().getWidth(), presetWidth, 1);
}

TEST_F (EditorOptions, AnUnwritableSettingsPathIsSkippedUntilItIsFree)
{
    const auto file = userSettingsFile();
    // A directory at the settings path makes the write fail.
    ASSERT_TRUE (file.deleteFile() && file.createDirectory());

    processor().lockPanelShown = true;
    A::browser (e()).lockPanelSwitchChanged = true;
    GuiTest::snapshot (e());
    // The failed write still clears the dirty flag and leaves the directory in place.
    EXPECT_FALSE (A::settingsDirty (e()));
    EXPECT_TRUE (file.isDirectory());

    ASSERT_TRUE (file.deleteRecursively());
    // The dirty flag was cleared by the failed attempt, so a new change must be raised before
    // anything is written.
    A::browser (e()).lockPanelSwitchChanged = true;
    GuiTest::snapshot (e());
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE ((bool) readSettings()["Lock_Check"]);
}

// Options changed in one editor, the editor closed: a new processor's editor opens with them.
TEST_F (EditorOptions, ChangesReachTheNextProcessorsEditor)
{
    options().meterScaleKnob->knob->setValue (-50.0, juce::sendNotificationSync);
    options().sliderWeightKnob->knob->setValue (1.6, juce::sendNotificationSync);
    // The 5 dB range option is saved as 3.
    options().buttonClicked (options().range5Button.get());
    options().buttonClicked (options().clickSwitch->button.get());
    mainPanel().graphBackKnob->knob->setValue (0.25, juce::sendNotificationSync);
    mainPanel().buttonClicked (mainPanel().meterLayoutArea.get());
    // Switch 1 sets the first preset-load lock.
    lockPanel().buttonClicked (lockPanel().getSwitch (1).button.get());
    // The compact layout is in place at the paint; then a corner drag in it.
    paint();
    // 1044 / 870 gives scale 1.2, so the next editor's compact height is 445 x 1.2 = 534.
    e().setSize (1044, 534);
    paint();
    // The first editor is closed before the new processor is made.
    editor.reset();

    // Clearing the in-memory options means the next editor can get them only from the settings
    // file.
    UserOptions::set ({});
    GuiTest::TestProcessor next;
    auto& p = next.processor;
    auto second = std::make_unique<Editor> (p);

    EXPECT_TRUE (p.settingsLoaded);
    EXPECT_TRUE (p.compactMeters);
    EXPECT_TRUE (p.presetLoadLocks[0]);
    EXPECT_NEAR (p.currentUiScale, 1044.0f / 870.0f, 1.0e-6);
    EXPECT_EQ (second->getHeight(), (int) (445.0f * p.currentUiScale));

    const auto o = UserOptions::get();
    EXPECT_EQ (o.Option_Meter_Scale, -50.0f);
    EXPECT_EQ (o.Option_Slider_Weight, 1.6);
    EXPECT_EQ (o.Option_Change_Range, 3);
    EXPECT_TRUE (o.Option_Lumenite_Click);
    EXPECT_EQ (o.Graph_Color_Back, 0.25);
    EXPECT_EQ (A::meters (*second).getFloorDb(), -50.0);
    EXPECT_EQ (A::browser (*second).menuSection->meterScaleKnob->knob->getValue(), -50.0);
    EXPECT_EQ (A::mainPanel (*second).graphBackKnob->knob->getValue(), 0.25);

    // The saved values are how the editor is built, not changes: each knob points at its value,
    // and once the messages of the opening are handled no option change waits for the paint (which
    // would carry it out again: the background, the meter scale and the graph drawn once more).
    auto& secondPanel = A::mainPanel (*second);
    auto& secondOptions = *A::browser (*second).menuSection;
    for (auto* knob : {secondPanel.graphBackKnob.get(),
                       secondPanel.graphColourKnob.get(),
                       secondPanel.graphWaveKnob.get(),
                       secondPanel.graphCurveKnob.get(),
                       secondOptions.meterScaleKnob.get(),
                       secondOptions.sliderWeightKnob.get()})
    {
        const double angle = knob->knob->angle;
        // Resetting the rotation range recomputes the angle from the current value, so an
        // unchanged angle shows the knob already pointed at its value.
        knob->knob->setRotationRange (knob->knob->rotationRange);
        EXPECT_DOUBLE_EQ (knob->knob->angle, angle) << "a knob does not point at its value";
    }
    auto handled = std::make_shared<bool> (false);
    // Messages run in the order they were posted, so once this one has run, every message queued
    // while the editor opened has been handled.
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    ASSERT_TRUE (GuiTest::pumpUntil ([handled] { return *handled; }));
    for (const bool raised : {secondPanel.graphBackChanged,
                              secondPanel.graphColourChanged,
                              secondPanel.graphWaveChanged,
                              secondPanel.graphCurveChanged,
                              secondOptions.meterScaleChanged,
                              secondOptions.sliderWeightChanged})
        EXPECT_FALSE (raised) << "the opening raised an option change";
    // The back colour shows the saved 0.25 hue without any change being raised.
    EXPECT_NEAR (hueOf (A::graph (*second).getHistoryView().getDrawColours()[4]), 0.25f, 5.0e-3f);
}
} // namespace EditorOptionsTests
