/*
 * Google Test checks for the main panel (KnobMaster), each built on a PanelBench that owns the
 * processor and the picture banks. The bench drives the panel: build() creates it, hostSets() and
 * setValueNotifyingHost() change parameters, paint() runs a paint pass, and layout(scale, compact)
 * lays it out again without rebuilding. Tests read back control states, bounds, pictures, value
 * texts and the processor's flags and parameter cache. Shared option state is set through
 * UserOptions::update and KnobMaster::updateFlag(). Where a test sets these before build(), it
 * does so because the panel reads them while it is being built.
 */
#include "MainPanelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace MainPanelTests
{
using namespace PanelTest;

namespace
{
// The control of each parameter as the number it shows (choices as their 0-based index).
std::map<juce::String, std::function<double()>> controlsOf (KnobMaster& k)
{
    // Maps each parameter ID to a closure that reads its control. The closures hold references
    // into k, so the map is only usable while that panel lives.
    std::map<juce::String, std::function<double()>> controls;
    // The control's slider value is used directly as the parameter's plain value.
    const auto knob = [&] (const char* id, auto& control)
    { controls[id] = [&control] { return control->knob->getValue(); }; };
    // A switch reads 1.0 when on and 0.0 when off, the plain values of a boolean parameter.
    const auto toggle = [&] (const char* id, std::unique_ptr<On_Off_Push_Image_Button>& b)
    { controls[id] = [&b] { return b->button->getToggleState() ? 1.0 : 0.0; }; };
    // mode is 1-based and the choice parameter's plain value is 0-based, so mode 3 reads as 2.0.
    const auto choice = [&] (const char* id, ModeSelector& s) { controls[id] = [&s] { return s.mode - 1.0; }; };

    // 18 knobs, 9 switches, 4 choices and the side-chain entry make 32 entries, the count the
    // first test asserts.
    knob (ParamIds::input, k.inputKnob);
    knob (ParamIds::scFilter, k.scFilterKnob);
    knob (ParamIds::threshold, k.thresholdKnob);
    knob (ParamIds::ratio, k.ratioKnob);
    knob (ParamIds::attack, k.attackKnob);
    knob (ParamIds::release, k.releaseKnob);
    knob (ParamIds::punch, k.punchKnob);
    knob (ParamIds::groove, k.grooveKnob);
    knob (ParamIds::imager, k.imagerKnob);
    knob (ParamIds::output, k.outputKnob);
    knob (ParamIds::preampMix, k.preampMixKnob);
    knob (ParamIds::glueMix, k.glueMixKnob);
    knob (ParamIds::masterMix, k.masterMixKnob);
    knob (ParamIds::lookaheadTime, k.lookaheadKnob);
    knob (ParamIds::knee, k.kneeKnob);
    knob (ParamIds::peakRms, k.peakRmsKnob);
    knob (ParamIds::range, k.rangeKnob);
    knob (ParamIds::noise, k.noiseKnob);
    toggle (ParamIds::autoAttack, k.autoAttackButton);
    toggle (ParamIds::autoRelease, k.autoReleaseButton);
    toggle (ParamIds::autoGain, k.autoGainButton);
    toggle (ParamIds::feedBack, k.feedBackButton);
    toggle (ParamIds::msMode, k.msModeButton);
    toggle (ParamIds::stereoLink, k.stereoLinkButton);
    toggle (ParamIds::overSampling, k.overSamplingButton);
    toggle (ParamIds::bypass, k.bypassButton);
    toggle (ParamIds::scListen, k.scListenButton);
    choice (ParamIds::compMode, *k.compSelector);
    choice (ParamIds::preampSpice, *k.driveSelector);
    choice (ParamIds::analogFlavor, *k.analogSelector);
    choice (ParamIds::glueMagic, *k.glueSelector);
    // The hidden slider, and the source pair must agree with it.
    controls[ParamIds::extSideChain] = [&k]
    {
        // The hidden slider carries the value. The two source buttons only have to agree with it.
        const auto source = k.sideChainSlider->getValue();
        const auto external = k.externalSourceButton->button->getToggleState();
        // Returns the slider value only if the external button is on exactly when the value is 1
        // and the internal button is the opposite. Value 1 with external on and internal off gives
        // 1.0. Both buttons on gives -1.0, which is outside the tolerance of both 0 and 1.
        return external == (source == 1.0) && external != k.internalSourceButton->button->getToggleState() ? source
                                                                                                           : -1.0;
    };
    // The map is returned by value, but its closures still refer to k's members.
    return controls;
}
} // namespace

// For every parameter, a host change followed by a paint must show up on its control as the same
// plain value.
TEST (MainPanel, EveryParameterHasItsControl)
{
    PanelBench b;
    auto& k = b.build();
    auto controls = controlsOf (k);
    const auto selectors = k.selectorList();
    const auto modeButtons = k.modeButtonList();

    // ASSERT stops the test here, so a changed parameter count fails once instead of failing per
    // ID.
    ASSERT_EQ (ParamIds::all().size(), 32);
    for (const auto& id : ParamIds::all())
    {
        SCOPED_TRACE (id.toStdString());
        // std::map::count is only 0 or 1, so this also rules out a parameter without a control.
        ASSERT_EQ (controls.count (id), 1u) << "no control for this parameter";
        auto& p = b.parameter (id);
        // Away from the default: the far end for switches and choices, a point inside for the rest.
        for (const float normalised : {1.0f, 0.37f})
        {
            // setValueNotifyingHost takes the normalised 0..1 value; the expected number comes
            // from plainValue.
            p.setValueNotifyingHost (normalised);
            // The control is read only after a paint, so the test accepts a panel that brings its
            // controls up to date while painting.
            b.paint();
            // The tolerance grows with the value: 0.001 at 0, 0.021 at 20 dB. This allows for
            // float rounding in the parameter's conversion.
            EXPECT_NEAR (controls[id](), b.plainValue (id), 1.0e-3 * (1.0 + std::abs (b.plainValue (id))));
        }
        // Leaves each parameter at its top, so every choice stays on its last mode for the
        // selector checks below.
        p.setValueNotifyingHost (1.0f);
        b.paint();
    }

    // The mode buttons and the selectors' own show the chosen mode's picture.
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        // Selectors and mode buttons are paired by index in the two lists.
        const auto& table = selectors[i]->table;
        // Combo box IDs are 1-based, so the last mode's ID equals the mode count.
        EXPECT_EQ (selectors[i]->modeBox->getSelectedId(), table.modes) << table.parameterID;
        // modeImages is 0-based, so the last mode's picture sits at modes - 1.
        EXPECT_TRUE (shownPicture (*modeButtons[i]) == b.bank[table.modeImages[(size_t) table.modes - 1]])
            << table.parameterID;
        // The selector's own mode button must match the panel's button, not just the picture bank.
        EXPECT_TRUE (shownPicture (*selectors[i]->modeButton) == shownPicture (*modeButtons[i])) << table.parameterID;
    }
}

//==============================================================================
TEST (MainPanel, ConstructionVisibilitySourceAndBuffering)
{
    // One build per combination of the update flag and the compact layout.
    struct Case
    {
        bool update, compact;
    };
    // All four combinations. Each gets a fresh bench, so no state carries over from the previous
    // build.
    for (const auto c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE (juce::String ("update ") + (c.update ? "on" : "off") + (c.compact ? ", compact" : ", normal"));
        PanelBench b;
        // The flag is set before build() because the test expects the badge's visibility to be
        // decided during construction.
        KnobMaster::updateFlag() = c.update;
        auto& k = b.build (1.0f, c.compact);
        EXPECT_EQ (k.updateBadge->isVisible(), c.update);
        EXPECT_EQ (k.updateArea->isVisible(), c.update);
        // The graph options button, the graph panel and every selector start hidden. The
        // meter-layout button shows only in compact.
        EXPECT_FALSE (k.graphOptionsButton->isVisible());
        EXPECT_EQ (k.meterLayoutButton->isVisible(), c.compact);
        EXPECT_FALSE (k.graphPanel->isVisible());
        for (auto* selector : k.selectorList())
            EXPECT_FALSE (selector->isVisible());
    }

    {
        SCOPED_TRACE ("an external side chain set before the panel exists");
        PanelBench b;
        // The parameter changes before any panel exists, so the built panel must take the source
        // from the parameter's current value.
        b.hostSets (ParamIds::extSideChain, 1.0f);
        auto& k = b.build();
        EXPECT_TRUE (k.externalSourceButton->button->getToggleState());
        EXPECT_FALSE (k.internalSourceButton->button->getToggleState());
        // The processor's cache must hold the external source too, not just the buttons.
        EXPECT_EQ (b.processor.parameterCache.extSideChain.load(), 1);
        EXPECT_TRUE (shownPicture (*k.externalSourceButton) == b.bank2[PictureB::scExternalOn]);
    }

    {
        SCOPED_TRACE ("buffering happens once");
        PanelBench b;
        auto& k = b.build();
        // Nothing is cached right after building; buffering waits for bufferImagesOnce.
        EXPECT_EQ (k.stepImage->getCachedComponentImage(), nullptr);
        // The first call turns on image caching for the step image and the knobs.
        k.bufferImagesOnce();
        EXPECT_NE (k.stepImage->getCachedComponentImage(), nullptr);
        EXPECT_NE (k.thresholdKnob->knob->getCachedComponentImage(), nullptr);
        // Caching is switched off by hand.
        k.stepImage->setBufferedToImage (false);
        // A second call leaves it off, which shows the buffering runs only once.
        k.bufferImagesOnce();
        EXPECT_EQ (k.stepImage->getCachedComponentImage(), nullptr);
    }
}

TEST (MainPanel, ValueTextsOfTheKnobs)
{
    PanelBench b;
    auto& k = b.build();
    struct Case
    {
        Knob_KQ_Basic* knob;
        double value;
        const char* text;
    };
    // Some ends have their own words: lookahead 0 is Off, knee 0/100 is Hard/Soft, master mix
    // 0/100 is Dry/Wet, side-chain filter 19 is Off. Other values show the number with the knob's
    // decimals and unit.
    const Case cases[] = {
        {k.lookaheadKnob.get(), 0.0, "Off"},
        {k.lookaheadKnob.get(), 20.0, "20ms"},
        {k.kneeKnob.get(), 0.0, "Hard"},
        {k.kneeKnob.get(), 100.0, "Soft"},
        {k.masterMixKnob.get(), 0.0, "Dry"},
        {k.masterMixKnob.get(), 100.0, "Wet"},
        {k.scFilterKnob.get(), 19.0, "Off"},
        {k.scFilterKnob.get(), 800.0, "800Hz"},
        {k.rangeKnob.get(), -60.0, "-60.0dB"},
        {k.ratioKnob.get(), 4.0, "4.0:1"},
        {k.punchKnob.get(), 0.0, "Off"},
        // The empty maximum text lies above the range: the top shows its number.
        {k.punchKnob.get(), 100.0, "100.0%"},
        {k.inputKnob.get(), -12.5, "-12.5dB"},
    };
    // Each knob formats with its own decimals field, the way it is called here.
    for (const auto& c : cases)
        EXPECT_EQ (c.knob->valueText (c.value, c.knob->decimals), juce::String (c.text)) << c.text;
}

//==============================================================================
TEST (MainPanel, LayoutSpotChecks)
{
    // The saved scale is set before build so the first layout uses scale 1.
    PanelBench b;
    b.processor.savedUiScale = 1.0f;
    auto& k = b.build();

    // The knob's background starts 2 px left of the knob, so a negative x is expected.
    EXPECT_EQ (k.thresholdKnob->background->getX(), -2);
    EXPECT_EQ (k.thresholdKnob->valueLabel->getPosition(), juce::Point<int> (14, 83));
    EXPECT_EQ (k.masterMixKnob->getBounds(), juce::Rectangle<int> (774, 466, 89, 80));
    EXPECT_EQ (k.autoGainButton->getBounds(), juce::Rectangle<int> (763, 354, 103, 21));
    EXPECT_EQ (k.compModeButton->getBounds(), juce::Rectangle<int> (36, 479, 99, 99));

    // The read-out corrections by the saved scale (half-open ranges). The saved scale is a
    // float: 0.94f lies just below 0.94 and still takes the lower range's correction.
    struct Case
    {
        float saved;
        int largeY, mixY, sliderY;
    };
    // Each row is a saved scale with the expected y of the large-knob, mix-knob and slider
    // read-outs. For example, 0.9 and 0.94 move the large read-out to 85, while 0.95 gives 84.
    // 0.87 moves only the mix read-out, to 10.
    for (const auto c : {Case{1.0f, 83, 9, 2},
                         Case{0.87f, 83, 10, 2},
                         Case{0.9f, 85, 9, 2},
                         Case{0.94f, 85, 9, 2},
                         Case{0.95f, 84, 9, 2},
                         Case{0.82f, 84, 9, 3},
                         Case{1.15f, 84, 8, 2},
                         Case{1.44f, 83, 9, 2}})
    {
        SCOPED_TRACE (c.saved);
        b.processor.savedUiScale = c.saved;
        // layout() is called again after each change, so the saved scale must be read at layout
        // time, not only at construction.
        b.layout (1.0f, false);
        EXPECT_EQ (k.thresholdKnob->valueLabel->getY(), c.largeY);
        EXPECT_EQ (k.outputKnob->valueLabel->getY(), c.largeY);
        EXPECT_EQ (k.preampMixKnob->valueLabel->getY(), c.mixY);
        EXPECT_EQ (k.kneeKnob->valueLabel->getY(), c.sliderY);
        // The input read-out stays at 20 on every saved scale.
        EXPECT_EQ (k.inputKnob->valueLabel->getY(), 20);
    }

    // Compact: the lower rows move up, the top bar and the side-chain column keep their y.
    b.processor.savedUiScale = 1.0f;
    // Compact at scale 1. The comp mode button moves from y 479 to 334, up 145 px.
    b.layout (1.0f, true);
    EXPECT_EQ (k.compModeButton->getBounds(), juce::Rectangle<int> (36, 334, 99, 99));
    EXPECT_EQ (k.undoArea->getY(), 4);
    EXPECT_EQ (k.internalSourceButton->getY(), 44);
    EXPECT_EQ (k.inputKnob->getBounds(), juce::Rectangle<int> (117, 65, 66, 108));
    // In compact the graph hover zone shrinks to a 1×1 box at the origin.
    EXPECT_EQ (k.graphHoverZone->getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

// The bench's constructor flag is the one the scale test loops over as mono.
TEST (MainPanel, MonoInputRow)
{
    PanelBench b (true);
    auto& k = b.build();
    // M/S mode is turned on even so, to check that the stereo-only controls stay hidden.
    b.hostSets (ParamIds::msMode, 1.0f);
    b.layout (1.0f, false);
    for (juce::Component* c : {(juce::Component*) k.imagerKnob.get(),
                               (juce::Component*) k.msModeButton.get(),
                               (juce::Component*) k.stereoLinkButton.get(),
                               (juce::Component*) k.msModeLamp.get(),
                               (juce::Component*) k.stereoLinkLamp.get()})
        EXPECT_FALSE (c->isVisible());
    // Without the stereo controls, auto gain moves down 9 px and grows by 1 px each way compared
    // with the stereo bounds.
    EXPECT_EQ (k.autoGainButton->getBounds(), juce::Rectangle<int> (763, 363, 104, 22));
    // The host change and layout must not leave a panel refresh pending.
    EXPECT_TRUE (b.processor.panelRefreshPending == false);
}

// Every scale and layout: controls inside the panel, the main row without overlaps, and each
// mode button exactly where its selector draws its own.
TEST (MainPanel, LayoutPropertiesAtEveryScale)
{
    // A fresh bench per channel layout. Scales and layouts are then changed on the same panel.
    for (const bool mono : {false, true})
    {
        PanelBench b (mono);
        auto& k = b.build();
        for (const float s : {1.0f, 1.5f, 2.0f})
            for (const bool compact : {false, true})
            {
                SCOPED_TRACE (juce::String (s) + (compact ? " compact" : " normal") + (mono ? " mono" : " stereo"));
                b.layout (s, compact);
                // Local bounds, so the children's bounds compare in the same coordinates.
                const auto area = k.getLocalBounds();
                for (int i = 0; i < k.getNumChildComponents(); ++i)
                {
                    auto* c = k.getChildComponent (i);
                    // Bypass's picture runs past the bottom edge; its part there is transparent
                    // (checked below).
                    const bool overlay = c == k.backgroundCatcher.get() || c == k.bypassBlockers[0].get() ||
                                         c == k.bypassBlockers[1].get() || c == k.bypassButton.get() ||
                                         dynamic_cast<ModeSelector*> (c) != nullptr;
                    // Overlays are skipped. Selectors cover the whole panel, and bypass is checked
                    // by its pixels below.
                    if (c->isVisible() && !overlay)
                    {
                        EXPECT_TRUE (area.contains (c->getBounds()))
                            << "child " << i << " at " << c->getBounds().toString();
                    }
                }

                // The main knob row, which must not overlap at any scale.
                std::vector<juce::Component*> row{k.thresholdKnob.get(),
                                                  k.ratioKnob.get(),
                                                  k.attackKnob.get(),
                                                  k.releaseKnob.get(),
                                                  k.punchKnob.get(),
                                                  k.grooveKnob.get(),
                                                  k.outputKnob.get()};
                // Imager is only in the stereo row; mono hides it.
                if (!mono)
                    row.push_back (k.imagerKnob.get());
                // Every unordered pair: 28 checks for 8 knobs, 21 for 7.
                for (size_t i = 0; i < row.size(); ++i)
                    for (size_t j = i + 1; j < row.size(); ++j)
                        EXPECT_FALSE (row[i]->getBounds().intersects (row[j]->getBounds())) << i << " and " << j;

                const auto bypass = k.bypassButton->getBounds();
                // How many panel pixels of the bypass button lie above the panel's bottom edge.
                const auto inside = (float) (area.getBottom() - bypass.getY());
                const auto& picture = b.bank2[PictureB::bypassOff];
                // Converts that height to picture rows. With a 50 px button, 40 px inside and a
                // 100-row picture, rows 80 to 99 must be fully transparent. ASSERT stops at the
                // first opaque pixel, so one bad row reports a single failure.
                for (int y = (int) std::ceil (inside * (float) picture.getHeight() / (float) bypass.getHeight());
                     y < picture.getHeight();
                     ++y)
                    for (int x = 0; x < picture.getWidth(); ++x)
                        ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 0) << "Bypass picture at " << x << ", " << y;

                const auto selectors = k.selectorList();
                const auto buttons = k.modeButtonList();
                for (size_t i = 0; i < selectors.size(); ++i)
                {
                    // Each selector fills the whole panel.
                    EXPECT_EQ (selectors[i]->getBounds(), area);
                    // The panel's mode button sits exactly on the selector's own button, so
                    // opening a selector does not shift the picture.
                    EXPECT_EQ (buttons[i]->getBounds(), selectors[i]->modeButton->getBounds());
                }
            }
    }
}

//==============================================================================
TEST (MainPanel, RangeOptionAndSliderWeight)
{
    PanelBench b;
    auto& k = b.build();
    struct Case
    {
        int range;
        double low, high;
        int extent;
    };
    // Each range option narrows the input and output window and raises the drag extent. For every
    // row, extent × window width = 19,200: 320 × 60, 960 × 20, 1920 × 10.
    for (const auto c : {Case{1, -30.0, 30.0, 320}, Case{2, -10.0, 10.0, 960}, Case{3, -5.0, 5.0, 1920}})
        for (auto* knob : {k.inputKnob.get(), k.outputKnob.get()})
        {
            SCOPED_TRACE (c.range);
            // Applied again for each knob, so repeating the option must give the same result.
            k.applyRangeOption (c.range);
            EXPECT_TRUE (knob->knob->subRangeEnabled);
            EXPECT_EQ (knob->knob->subRangeLow, c.low);
            EXPECT_EQ (knob->knob->subRangeHigh, c.high);
            EXPECT_EQ (knob->knob->getMouseDragSensitivity(), c.extent);
            // The knob stays buffered to an image after its range changes.
            EXPECT_NE (knob->knob->getCachedComponentImage(), nullptr);
        }

    // Range 2: the window's ends are the strip's end frames; the parameter keeps its range.
    b.hostSets (ParamIds::input, 10.0f);
    // A value at or above the window's top shows the strip's last frame: the frame height times
    // (frame count - 1).
    EXPECT_EQ (k.inputKnob->knob->sourceY, k.inputKnob->knob->frameHeight * (k.inputKnob->knob->frameCount - 1));
    // 20 lies outside the window, yet the parameter stores 20, so the window limits only the knob
    // and not the parameter.
    b.hostSets (ParamIds::input, 20.0f);
    EXPECT_FLOAT_EQ (b.plainValue (ParamIds::input), 20.0f);

    // The options are global, so this weight also applies in later tests that do not set their
    // own.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Slider_Weight = 1.5; });
    b.processor.layoutFactor = 1.02f;
    k.applySliderWeight();
    // Expected extents fit a base × 1.5 × 1.02 rounded down, as the comment's 290 → 443 shows (290
    // × 1.53 = 443.7).
    EXPECT_EQ (k.thresholdKnob->knob->getMouseDragSensitivity(), 489);
    for (auto* mix : {k.preampMixKnob.get(), k.glueMixKnob.get(), k.masterMixKnob.get()})
        EXPECT_EQ (mix->knob->getMouseDragSensitivity(), 535);
    for (auto* slider : k.sliderKnobList())
        EXPECT_EQ (slider->knob->getMouseDragSensitivity(), 336);
    // Output's own base is 290 (443 here) until the range window replaces it.
    EXPECT_EQ (k.outputKnob->knob->getMouseDragSensitivity(), 489);
}

TEST (MainPanel, AttackAndReleaseTextsFollowCompMode)
{
    PanelBench b;
    auto& k = b.build();
    // Joins both read-outs into one string so one comparison covers attack and release.
    const auto texts = [&k] (double attack, double release)
    {
        return k.attackKnob->valueText (attack, k.attackKnob->decimals) + " " +
               k.releaseKnob->valueText (release, k.releaseKnob->decimals);
    };

    // Normalised 1 selects the last comp mode.
    b.hostSets (ParamIds::compMode, 1.0f); // 60s FET
    b.paint();
    // In this mode the texts are not the stored numbers, and the mapping is not one factor. Attack
    // 250 shows 0.80 and 0.1 shows 0.02. Release 500 shows 1000.0 and 1 shows 50.0.
    EXPECT_EQ (texts (250.0, 500.0), "0.80ms 1000.0ms");
    EXPECT_EQ (texts (0.1, 1.0), "0.02ms 50.0ms");
    // Typed values are read on the model's scale.
    EXPECT_NEAR (k.attackKnob->typedValue ("0.8"), 250.0, 1.0e-3);

    // Normalised 0 selects the first mode, where texts and typed values equal the stored numbers.
    b.hostSets (ParamIds::compMode, 0.0f);
    b.paint();
    EXPECT_EQ (texts (10.0, 30.0), "10.0ms 30.0ms");
    EXPECT_NEAR (k.attackKnob->typedValue ("0.8"), 0.8, 1.0e-9);
}

TEST (MainPanel, EscapeClosesTheFirstVisibleSelector)
{
    PanelBench b;
    // Set before build so the selectors show and hide at once, with no timer to wait on.
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Anime_OnOff = true; }); // no animation
    auto& k = b.build();
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    k.setVisible (true);

    // With no selector open, escape is not consumed.
    EXPECT_FALSE (k.keyPressed (escape, &k));

    // Analog opens first, then comp.
    k.analogSelector->openPopup();
    k.compSelector->openPopup();
    // Escape closes only comp, although analog was opened earlier, so the choice does not follow
    // opening order.
    EXPECT_TRUE (k.keyPressed (escape, &k));
    EXPECT_FALSE (k.compSelector->isVisible());
    EXPECT_TRUE (k.analogSelector->isVisible());
    // Other keys are not consumed while a selector is open.
    EXPECT_FALSE (k.keyPressed (juce::KeyPress ('a'), &k));
    // The second escape closes the remaining selector.
    EXPECT_TRUE (k.keyPressed (escape, &k));
    EXPECT_FALSE (k.analogSelector->isVisible());
}

TEST (MainPanel, HostChangesReachTheEngineWithoutMarkingAnEdit)
{
    PanelBench b;
    auto& k = b.build();
    // Cleared so that any edit mark during the host changes would show.
    b.processor.controlEdited = false;

    // Each host change must reach the cache, the lamps, the grey knob swap and the source buttons.
    b.hostSets (ParamIds::bypass, 1.0f);
    EXPECT_TRUE (b.processor.parameterCache.bypass.load());
    b.hostSets (ParamIds::overSampling, 1.0f);
    EXPECT_TRUE (k.overSamplingLamp->isVisible());
    b.hostSets (ParamIds::autoAttack, 1.0f);
    EXPECT_FALSE (k.attackKnob->isVisible());
    EXPECT_TRUE (k.attackGreyKnob->isVisible());
    EXPECT_TRUE (k.autoAttackLamp->isVisible());
    b.hostSets (ParamIds::extSideChain, 1.0f);
    EXPECT_TRUE (k.externalSourceButton->button->getToggleState());
    // None of the host changes counts as a user edit.
    EXPECT_FALSE (b.processor.controlEdited);

    // A choice picked in a selector marks the edit on the next paint.
    k.glueSelector->modeChosen = true;
    // The paint turns modeChosen into an edit mark and clears it, so one choice marks one edit.
    b.paint();
    EXPECT_TRUE (b.processor.controlEdited);
    EXPECT_FALSE (k.glueSelector->modeChosen);
}

TEST (MainPanel, SourceButtonsSelectTheSideChainAsOneUndoStep)
{
    PanelBench b;
    auto& k = b.build();
    // sendNotification is asynchronous, so the message loop is pumped until the parameter follows.
    k.externalSourceButton->button->setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return b.plainValue (ParamIds::extSideChain) == 1.0f; }));
    EXPECT_TRUE (shownPicture (*k.externalSourceButton) == b.bank2[PictureB::scExternalOn]);
    // The internal button must switch its picture off as well.
    EXPECT_TRUE (shownPicture (*k.internalSourceButton) == b.bank2[PictureB::scInternalOff]);

    k.internalSourceButton->button->setToggleState (true, juce::sendNotification);
    // Picking the internal button must turn the parameter back to 0.
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return b.plainValue (ParamIds::extSideChain) == 0.0f; }));
    // The external button is turned off by the panel, not by the test.
    EXPECT_FALSE (k.externalSourceButton->button->getToggleState());
    // The processor cache follows the change as well.
    EXPECT_EQ (b.processor.parameterCache.extSideChain.load(), 0);
}

TEST (MainPanel, MeterLayoutButtonAndGraphOptions)
{
    PanelBench b;
    auto& k = b.build();

    // The meter-layout button keeps its pressed picture in both layouts.
    for (const bool compact : {true, false})
    {
        // In both layouts the button shows the other layout's picture, and its over picture is
        // that layout's pressed one.
        b.layout (1.0f, compact);
        EXPECT_EQ (k.meterLayoutButton->button->imageMode, 2);
        EXPECT_TRUE (k.meterLayoutButton->overImage ==
                     b.bank2[compact ? PictureB::layoutNormalPressed : PictureB::layoutCompactPressed]);
        EXPECT_TRUE (shownPicture (*k.meterLayoutButton) ==
                     b.bank2[compact ? PictureB::layoutNormal : PictureB::layoutCompact]);
    }

    // The graph options click opens the panel with its reset button and every graph knob.
    k.buttonClicked (k.graphOptionsButton->button.get());
    EXPECT_TRUE (k.graphPanel->isVisible());
    EXPECT_TRUE (k.graphResetButton->isVisible());
    for (auto* knob : k.graphKnobList())
        EXPECT_TRUE (knob->isVisible());

    // Switching to compact meters sets three processor flags and closes the graph options with all
    // their knobs.
    k.buttonClicked (k.meterLayoutArea.get());
    EXPECT_TRUE (b.processor.compactMeters);
    EXPECT_TRUE (b.processor.compactMetersChanged);
    EXPECT_TRUE (b.processor.modeChangeHint);
    EXPECT_FALSE (k.graphOptionsButton->isVisible());
    EXPECT_TRUE (k.meterLayoutButton->isVisible());
    EXPECT_FALSE (k.graphPanel->isVisible());
    for (auto* knob : k.graphKnobList())
        EXPECT_FALSE (knob->isVisible());

    // Cleared so the next click's own change shows.
    b.processor.compactMetersChanged = false;
    // The button switches back to the normal meter layout and is hidden.
    k.buttonClicked (k.meterLayoutButton->button.get());
    EXPECT_FALSE (b.processor.compactMeters);
    EXPECT_TRUE (b.processor.compactMetersChanged);
    EXPECT_FALSE (k.meterLayoutButton->isVisible());

    // The graph knobs start at the options' defaults and report their changes.
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return std::abs (k.graphColourKnob->knob->getValue() - 0.88) < 1.0e-6; }));
    // Cleared, and the value is set with a synchronous notification, so the flag must already be
    // set when setValue returns.
    k.graphColourChanged = false;
    k.graphColourKnob->knob->setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (k.graphColourChanged);
}

TEST (MainPanel, PaintHousekeeping)
{
    PanelBench b;
    auto& k = b.build();

    {
        SCOPED_TRACE ("the update badge appears on the first paint after the flag");
        // The first paint with the flag off leaves the badge hidden.
        b.paint();
        EXPECT_FALSE (k.updateBadge->isVisible());
        KnobMaster::updateFlag() = true;
        // One paint after the flag shows the badge and the update area and clears the pending
        // mark.
        b.paint();
        EXPECT_TRUE (k.updateBadge->isVisible());
        EXPECT_TRUE (k.updateArea->isVisible());
        EXPECT_FALSE (k.updateBadgePending);
    }
    {
        SCOPED_TRACE ("curve flags of idle knobs are cleared with one update request");
        // A dirty curve flag with no knob moving is cleared by the paint, which also requests a
        // curve update.
        b.processor.ratioCurveDirty = true;
        b.processor.curveUpdateRequested = false;
        b.paint();
        EXPECT_FALSE (b.processor.ratioCurveDirty.load());
        EXPECT_TRUE (b.processor.curveUpdateRequested);
    }
    {
        SCOPED_TRACE ("a lamp returns when the pointer has left its switch and the switch is on");
        // Feedback is on but its lamp is hidden by hand, and the pointer-left mark is set.
        b.hostSets (ParamIds::feedBack, 1.0f);
        k.feedBackLamp->setVisible (false);
        k.feedBackButton->pointerLeft = true;
        // The paint brings the lamp back and consumes the pointer-left mark.
        b.paint();
        EXPECT_TRUE (k.feedBackLamp->isVisible());
        EXPECT_FALSE (k.feedBackButton->pointerLeft);
    }
    {
        SCOPED_TRACE ("a released knob's pending hover hides the idle read-outs");
        // The ratio read-out is shown and threshold's hover state is 2.
        k.ratioKnob->showValueDisplay (*k.ratioKnob->valueLabel, *k.ratioKnob->background);
        k.thresholdKnob->hoverState = 2;
        // The paint hides the shown read-out and moves hover states from 2 to 3, on threshold and
        // noise alike.
        b.paint();
        EXPECT_FALSE (k.ratioKnob->valueLabel->isVisible());
        EXPECT_EQ (k.thresholdKnob->hoverState, 3);
        EXPECT_EQ (k.noiseKnob->hoverState, 3);
    }
}

TEST (MainPanel, ResetScListen)
{
    for (const bool compact : {false, true})
    {
        SCOPED_TRACE (compact ? "compact" : "normal");
        PanelBench b;
        auto& k = b.build (1.0f, compact);

        // Resetting while already off keeps the switch and the parameter at 0.
        k.resetScListen();
        EXPECT_FALSE (k.scListenButton->button->getToggleState());
        EXPECT_EQ (b.plainValue (ParamIds::scListen), 0.0f);

        // Turned on by the host, and checked with ASSERT because the reset below needs it on.
        b.hostSets (ParamIds::scListen, 1.0f);
        ASSERT_TRUE (b.processor.parameterCache.scListen.load());
        ASSERT_TRUE (k.scListenButton->button->getToggleState());
        // The reset turns off the switch, its picture (the compact one in compact), and the cache.
        k.resetScListen();
        EXPECT_FALSE (k.scListenButton->button->getToggleState());
        EXPECT_TRUE (shownPicture (*k.scListenButton) ==
                     b.bank2[compact ? PictureB::compactScListenOff : PictureB::scListenOff]);
        EXPECT_FALSE (b.processor.parameterCache.scListen.load());

        // The saved project reopens with SC Listen off.
        juce::MemoryBlock state;
        // The processor's saved state is read back as XML.
        b.processor.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        ASSERT_NE (xml, nullptr);
        // The parameter is found by its id attribute.
        const auto* param = xml->getChildByAttribute ("id", ParamIds::scListen);
        ASSERT_NE (param, nullptr);
        // The -1 default makes a missing value attribute fail instead of passing as 0.
        EXPECT_EQ (param->getDoubleAttribute ("value", -1.0), 0.0);
    }
}

TEST (MainPanel, LookaheadReachesTheLatencyAtDragEnd)
{
    PanelBench b;
    auto& k = b.build();
    // Latency before the change, so only the change is measured.
    const auto before = b.processor.getLatencySamples();

    // The host sets 10 ms; the latency change is expected only after the drag ends.
    b.hostSets (ParamIds::lookaheadTime, 10.0f);
    k.sliderDragEnded (k.lookaheadKnob->knob.get());
    // Drag end writes the knob value into the cache in seconds: 10 ms becomes 0.01.
    EXPECT_NEAR (b.processor.parameterCache.lookaheadSeconds.load(), k.lookaheadKnob->knob->getValue() * 0.001, 1e-9);
    // The drag end also counts as a user edit.
    EXPECT_TRUE (b.processor.controlEdited);

    // One silent stereo block of 256 samples lets the processor apply the new lookahead.
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    b.processor.processBlock (buffer, midi);
    // The lookahead adds 480 samples, 48 per millisecond of the 10 ms set.
    EXPECT_EQ (b.processor.getLatencySamples(), before + 480);
}
} // namespace MainPanelTests
