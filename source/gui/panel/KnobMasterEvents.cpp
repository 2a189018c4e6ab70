/*
 * Handles the panel's pointer, key, button, combo-box and slider callbacks and turns them into
 * visibility changes, top-bar picture swaps and flags on the processor. Handlers mostly raise
 * flags such as controlEdited, curveCheck2, the graph*Changed members and the knobs' hover states,
 * and paint consumes several of them later: it settles the transfer curve, re-lights lamps, polls
 * the mode selectors, shows the update badge and hides read-outs. The selector list and the
 * mode-button list are walked in parallel by index, so both must keep the same order and length.
 * The side-chain source, Auto Attack/Release and lamp views are redrawn from the switches' toggle
 * states. The range option sets the Input and Output knobs' sub-range window and drag sensitivity.
 */
#include "KnobMaster.h"

#include "core/ParameterLayout.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"

#include <algorithm>
#include <functional>

namespace
{
// Pointer over exactly this component, its children excluded.
bool over (const juce::Component& c) { return c.isMouseOver (false); }
// Pointer over a switch (its inner button fills it).
bool overSwitch (const juce::Component& c) { return c.isMouseOver (true); }

// One control in the neighbour rule: whether its read-out shows, how it hides, and whether the
// pointer is over it.
struct Neighbour
{
    // Each lambda captures its control by reference, so a Neighbour must not outlive the knob or
    // button it was built from.
    std::function<bool()> shown;
    std::function<void()> hide;
    std::function<bool()> pointerOver;
};

// Works for any knob type that exposes valueLabel, knob, hiddenLabel and hideValueDisplay. The
// pointer counts as over the knob when it is over the knob strip or the hidden label, not the
// value label.
template <typename Knob>
Neighbour neighbourOf (Knob& knob)
{
    return {[&knob] { return knob.valueLabel->isVisible(); },
            [&knob] { knob.hideValueDisplay(); },
            [&knob] { return over (*knob.knob) || over (*knob.hiddenLabel); }};
}

// A switch has no read-out, so shown is always false and hide does nothing. A switch can only be
// the control the pointer reaches, never the one whose read-out gives way.
Neighbour switchNeighbour (juce::Component& button)
{
    return {[] { return false; }, [] {}, [&button] { return overSwitch (button); }};
}
} // namespace

//==============================================================================
void KnobMaster::buttonClicked (juce::Button* clicked)
{
    // The attachments also click the switches for host, preset and A/B changes; only a pointer
    // over a switch means the user edited.
    for (auto* button : switchList())
        if (overSwitch (*button))
        {
            // Set once, however many switches the pointer covers; the break ends the scan at the
            // first one.
            processor.controlEdited = true;
            break;
        }

    const auto selectors = selectorList();
    const auto modeButtons = modeButtonList();
    // Selectors and mode buttons are matched by index. A click on a mode button first makes a
    // hidden selector visible and marks the opening as requested, then toggles its popup.
    for (size_t i = 0; i < selectors.size(); ++i)
        if (clicked == modeButtons[i]->button.get())
        {
            auto& selector = *selectors[i];
            if (!selector.isVisible())
            {
                selector.setVisible (true);
                selector.openRequested = true;
            }
            selector.togglePopup();
        }

    const auto isSwitch = [clicked] (const std::unique_ptr<On_Off_Push_Image_Button>& b)
    { return clicked == b->button.get(); };
    const auto lamps = lampSwitches();
    // Ends up as lamps.end() when the clicked button belongs to no lamp switch. The chain below
    // tests this only after the Auto and oversampling switches, so a switch matched by an earlier
    // branch never reaches the lamp branch.
    const auto clickedLampSwitch = std::find_if (
        lamps.begin(), lamps.end(), [clicked] (const LampSwitch& s) { return clicked == s.button->button.get(); });

    if (isSwitch (autoAttackButton))
        refreshAutoAttackView();
    else if (isSwitch (autoReleaseButton))
        refreshAutoReleaseView();
    else if (isSwitch (overSamplingButton))
    {
        // Unlike the other lamp switches, oversampling is also passed straight to the processor
        // before its lamp is redrawn.
        processor.setOversampling (overSamplingButton->button->getToggleState());
        refreshSwitchLamp (*overSamplingButton);
    }
    else if (clickedLampSwitch != lamps.end()) // Auto Gain, Feedback, MS Mode, Stereo Link
        refreshSwitchLamp (*clickedLampSwitch->button);
    else if (isSwitch (scListenButton) || isSwitch (bypassButton))
    {
        // The processor's listener has already taken the switch's parameter.
        processor.updateCompressorParameters();
    }
    else if (isSwitch (graphOptionsButton))
    {
        const auto knobs = graphKnobList();
        // Works as a toggle: if any graph knob is hidden, the whole panel opens, otherwise all of
        // it closes. For example, one hidden knob among visible ones makes them all show.
        const auto anyHidden = std::any_of (knobs.begin(), knobs.end(), [] (auto* k) { return !k->isVisible(); });
        for (auto* knob : knobs)
            knob->setVisible (anyHidden);
        graphResetButton->setVisible (anyHidden);
        graphPanel->setVisible (anyHidden);
    }
    else if (isSwitch (meterLayoutButton) || clicked == meterLayoutArea.get())
    {
        // A click on the area rather than the button first shows the button, before the layout
        // flips.
        processor.modeChangeHint = true;
        if (clicked == meterLayoutArea.get())
            meterLayoutButton->setVisible (true);

        // Flips the layout and raises compactMetersChanged for the processor. The graph options
        // button hides either way. In the normal layout the layout button also hides until
        // mouseEnter shows it again over the graph hover zone. In the compact layout the open
        // graph panel closes.
        processor.compactMeters = !processor.compactMeters;
        processor.compactMetersChanged = true;
        graphOptionsButton->setVisible (false);
        if (!processor.compactMeters)
            meterLayoutButton->setVisible (false);
        else
        {
            for (auto* knob : graphKnobList())
                knob->setVisible (false);
            graphResetButton->setVisible (false);
            graphPanel->setVisible (false);
        }
    }
    else if (isSwitch (internalSourceButton) || isSwitch (externalSourceButton))
    {
        // Selecting one source turns the other off with a click of its own; only the source
        // that is now on acts.
        const auto external = isSwitch (externalSourceButton);
        if (clicked->getToggleState())
        {
            // A new undo transaction keeps the source change apart from earlier edits. The
            // asynchronous notification means that, if the value changed, sliderValueChanged later
            // refreshes the processor and the view a second time.
            undoManager->beginNewTransaction ("AAA");
            // Uses the same mapping that sliderValueChanged reads back: 0 is internal, 1 is
            // external.
            sideChainSlider->setValue (external ? 1.0 : 0.0, juce::sendNotificationAsync);
            processor.updateCompressorParameters();
            if (external)
                showExternalSideChain();
            else
                showInternalSideChain();
        }
    }
    else if (clicked == previousArea.get() || clicked == nextArea.get())
        setTopBarImage (*stepImage, PictureB::step);
    else if (clicked == copyArea.get() || clicked == saveArea.get())
        setTopBarImage (*copySaveImage, PictureB::copySave);
    else if (clicked == menuArea.get())
        setTopBarImage (*menuImage, PictureB::menu);
}

// Runs for any button this panel listens to, but acts only while the pointer is over a switch. It
// moves pending hovers to the released state that paint consumes.
void KnobMaster::buttonStateChanged (juce::Button*)
{
    for (auto* button : switchList())
        if (overSwitch (*button))
        {
            cancelPendingHovers();
            return;
        }
}

bool KnobMaster::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Escape on a visible panel is considered. Returning false lets the key pass on to other
    // key listeners.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || !isVisible())
        return false;

    const auto selectors = selectorList();
    // Assumes selectorList holds at least four selectors. The result is whatever closeFirstVisible
    // reports for them.
    return ModeSelector::closeFirstVisible ({selectors[0], selectors[1], selectors[2], selectors[3]});
}

//==============================================================================
void KnobMaster::mouseEnter (const juce::MouseEvent&)
{
    // The pointer on the bare background releases pending hovers and folds away the graph options.
    if (over (*backgroundCatcher))
    {
        cancelPendingHovers();
        if (graphOptionsButton->isVisible())
            hideGraphOptions();
    }

    // Reaching any of these controls also closes the graph options while they show.
    if (graphOptionsButton->isVisible() &&
        (over (*inputKnob->knob) || over (*scFilterKnob->knob) || over (*lookaheadKnob->knob) ||
         over (*kneeKnob->knob) || overSwitch (*internalSourceButton) || overSwitch (*externalSourceButton) ||
         overSwitch (*scListenButton)))
        hideGraphOptions();

    for (auto* button : modeButtonList())
        if (overSwitch (*button))
        {
            // Hovering any mode button hides the Preamp Mix and Glue Mix read-outs.
            preampMixKnob->hideValueDisplay();
            glueMixKnob->hideValueDisplay();
            break;
        }

    // Only in the normal meter layout does hovering the graph show the options and layout buttons.
    if (over (*graphHoverZone) && !processor.compactMeters)
    {
        graphOptionsButton->setVisible (true);
        meterLayoutButton->setVisible (true);
    }

    // A read-out gives way when the pointer reaches a neighbouring control.
    enum
    {
        input,
        scFilter,
        lookahead,
        knee,
        peakRms,
        range,
        noise,
        threshold,
        ratio,
        attack,
        release,
        punch,
        groove,
        imager,
        output,
        masterMix,
        glueMix,
        preampMix,
        autoAttackSwitch,
        autoReleaseSwitch,
        count
    };
    // The order must match the enum above, because pairs index this array by those enumerators.
    const std::array<Neighbour, count> controls{neighbourOf (*inputKnob),
                                                neighbourOf (*scFilterKnob),
                                                neighbourOf (*lookaheadKnob),
                                                neighbourOf (*kneeKnob),
                                                neighbourOf (*peakRmsKnob),
                                                neighbourOf (*rangeKnob),
                                                neighbourOf (*noiseKnob),
                                                neighbourOf (*thresholdKnob),
                                                neighbourOf (*ratioKnob),
                                                neighbourOf (*attackKnob),
                                                neighbourOf (*releaseKnob),
                                                neighbourOf (*punchKnob),
                                                neighbourOf (*grooveKnob),
                                                neighbourOf (*imagerKnob),
                                                neighbourOf (*outputKnob),
                                                neighbourOf (*masterMixKnob),
                                                neighbourOf (*glueMixKnob),
                                                neighbourOf (*preampMixKnob),
                                                switchNeighbour (*autoAttackButton),
                                                switchNeighbour (*autoReleaseButton)};
    struct Pair
    {
        int a, b;
        bool bothWays;
    };
    // For each pair, a's read-out hides when it shows and the pointer is over b; bothWays repeats
    // the test with the roles swapped. For example, {attack, autoAttackSwitch, false} hides the
    // Attack read-out when the pointer reaches the Auto Attack switch, but never the reverse.
    static constexpr Pair pairs[] = {
        {input, scFilter, true},
        {scFilter, lookahead, true},
        {scFilter, knee, true},
        {lookahead, knee, true},
        {lookahead, threshold, true},
        {lookahead, ratio, true},
        {knee, peakRms, true},
        {knee, ratio, true},
        {knee, attack, true},
        {knee, release, true},
        {peakRms, range, true},
        {peakRms, release, true},
        {peakRms, punch, true},
        {range, noise, true},
        {range, groove, true},
        {range, imager, true},
        {noise, imager, true},
        {noise, output, true},
        {threshold, ratio, true},
        {ratio, attack, true},
        {attack, release, true},
        {release, punch, true},
        {punch, groove, true},
        {groove, imager, true},
        {imager, output, true},
        {output, masterMix, true},
        {masterMix, glueMix, true},
        {preampMix, glueMix, true},
        {attack, autoAttackSwitch, false},
        {release, autoReleaseSwitch, false},
    };
    const auto apply = [&controls] (int a, int b)
    {
        if (controls[(size_t) a].shown() && controls[(size_t) b].pointerOver())
            controls[(size_t) a].hide();
    };
    for (const auto& pair : pairs)
    {
        apply (pair.a, pair.b);
        if (pair.bothWays)
            apply (pair.b, pair.a);
    }
}

// A lamp switch under the pointer loses its lamp while pressed. paint re-lights it once the
// button's pointerLeft flag is raised and the switch is on.
void KnobMaster::mouseDown (const juce::MouseEvent&)
{
    for (const auto& lampSwitch : lampSwitches())
        if (overSwitch (*lampSwitch.button))
            lampSwitch.lamp->setVisible (false);

    // Only one area takes its pressed picture: they are tested in this order and the first under
    // the pointer wins. buttonClicked sets the normal picture back on release.
    if (over (*previousArea))
        setTopBarImage (*stepImage, PictureB::stepPrevious);
    else if (over (*nextArea))
        setTopBarImage (*stepImage, PictureB::stepNext);
    else if (over (*copyArea))
        setTopBarImage (*copySaveImage, PictureB::copyPressed);
    else if (over (*saveArea))
        setTopBarImage (*copySaveImage, PictureB::savePressed);
    else if (over (*menuArea))
        setTopBarImage (*menuImage, PictureB::menuPressed);
}

void KnobMaster::mouseExit (const juce::MouseEvent&)
{
    // A pressed picture reverts only when the pointer is off that area and the image still shows
    // that area's pressed picture. Leaving Next therefore cannot undo a press on Previous,
    // although both share stepImage.
    const auto restore =
        [this] (juce::ImageComponent& image, juce::TextButton& area, PictureB::Name pressed, PictureB::Name normal)
    {
        if (!over (area) && image.getImage() == imageBank2[pressed])
            setTopBarImage (image, normal);
    };
    restore (*stepImage, *previousArea, PictureB::stepPrevious, PictureB::step);
    restore (*stepImage, *nextArea, PictureB::stepNext, PictureB::step);
    restore (*copySaveImage, *copyArea, PictureB::copyPressed, PictureB::copySave);
    restore (*copySaveImage, *saveArea, PictureB::savePressed, PictureB::copySave);
    restore (*menuImage, *menuArea, PictureB::menuPressed, PictureB::menu);
}

void KnobMaster::comboBoxChanged (juce::ComboBox* box)
{
    // Repaints the mode button that pairs by index with the changed selector's box.
    const auto selectors = selectorList();
    const auto modeButtons = modeButtonList();
    for (size_t i = 0; i < selectors.size(); ++i)
        if (box == selectors[i]->modeBox.get())
            modeButtons[i]->repaint();
}

//==============================================================================
void KnobMaster::sliderDragStarted (juce::Slider* slider)
{
    // Threshold, ratio and knee all shape the transfer curve, so a drag on any of them raises the
    // same flag.
    if (slider == thresholdKnob->knob.get() || slider == ratioKnob->knob.get() || slider == kneeKnob->knob.get())
        processor.curveCheck2 = true;
}

void KnobMaster::sliderValueChanged (juce::Slider* slider)
{
    if (slider == thresholdKnob->knob.get() || slider == ratioKnob->knob.get() || slider == kneeKnob->knob.get())
        processor.curveCheck2 = true;
    else if (slider == lookaheadKnob->knob.get())
    {
        // While dragging, the latency follows at the end of the drag.
        if (!slider->isMouseButtonDown())
            processor.setLookahead (slider->getValue() * 0.001);
    }
    else if (slider == graphBackKnob->knob.get())
        graphBackChanged = true;
    else if (slider == graphColourKnob->knob.get())
        graphColourChanged = true;
    else if (slider == graphWaveKnob->knob.get())
        graphWaveChanged = true;
    else if (slider == graphCurveKnob->knob.get())
        graphCurveChanged = true;
    else if (slider == sideChainSlider.get())
    {
        processor.updateCompressorParameters();
        // Truncates the slider value to 0 for internal or 1 for external. Any other value leaves
        // the view unchanged after the processor update.
        const auto source = (int) slider->getValue();
        if (source == 0)
            showInternalSideChain();
        else if (source == 1)
            showExternalSideChain();
    }
}

// Lookahead is in milliseconds and goes to the processor in seconds, e.g. 5 ms becomes 0.005.
// Every drag end counts as an edit, whichever slider it was.
void KnobMaster::sliderDragEnded (juce::Slider* slider)
{
    processor.controlEdited = true;
    if (slider == lookaheadKnob->knob.get())
        processor.setLookahead (slider->getValue() * 0.001);
}

//==============================================================================
void KnobMaster::paint (juce::Graphics&)
{
    // The transfer curve settles once its knob is neither hovered nor dragged.
    const auto idle = [] (juce::Slider& s) { return !over (s) && !s.isMouseButtonDown(); };
    // If any one curve is dirty with its knob idle, all three flags clear and a single update is
    // requested. For example, threshold dirty but hovered, with ratio dirty and idle, still clears
    // threshold's flag.
    if ((processor.thresholdCurveDirty && idle (*thresholdKnob->knob)) ||
        (processor.ratioCurveDirty && idle (*ratioKnob->knob)) || (processor.kneeCurveDirty && idle (*kneeKnob->knob)))
    {
        processor.thresholdCurveDirty = false;
        processor.ratioCurveDirty = false;
        processor.kneeCurveDirty = false;
        processor.curveUpdateRequested = true;
    }

    // Runs on every paint, so mode changes made inside the selectors reach their buttons on the
    // next repaint.
    pollModeSelectors();

    for (const auto& lampSwitch : lampSwitches())
        if (lampSwitch.button->pointerLeft && lampSwitch.button->button->getToggleState())
        {
            lampSwitch.lamp->setVisible (true);
            lampSwitch.button->pointerLeft = false;
        }

    // Shown once; clearing the pending flag keeps later paints from re-showing the badge after it
    // is hidden.
    if (updateBadgePending && updateFlag().load())
    {
        updateBadge->setVisible (true);
        updateArea->setVisible (true);
        updateBadgePending = false;
    }

    // cancelPendingHovers moves knobs from state 1 to 2. Here any knob in state 2 hides every
    // read-out not under the pointer, and all knobs move to 3, so this runs once per release.
    bool released = false;
    for (auto* knob : modKnobs())
        released = released || knob->hoverState == 2;
    for (auto* knob : sliderKnobList())
        released = released || knob->hoverState == 2;
    if (released)
    {
        hideIdleValueDisplays();
        for (auto* knob : modKnobs())
            knob->hoverState = 3;
        for (auto* knob : sliderKnobList())
            knob->hoverState = 3;
    }
}

// A selector's button is refreshed when syncModeWithBox returns true or the selector raises
// modeImageChanged. Only the first selector also drives the attack/release display.
void KnobMaster::pollModeSelectors()
{
    const auto selectors = selectorList();
    const auto modeButtons = modeButtonList();
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        auto& selector = *selectors[i];
        if (selector.syncModeWithBox())
            refreshModeButton (selector, *modeButtons[i]);
        if (selector.modeImageChanged)
        {
            refreshModeButton (selector, *modeButtons[i]);
            if (i == 0)
                applyCompModeDisplay (selector.modeBox->getSelectedId());
            selector.modeImageChanged = false;
        }
    }

    // Any chosen mode counts as one edit, and every selector's flag is then cleared together.
    if (std::any_of (selectors.begin(), selectors.end(), [] (auto* s) { return s->modeChosen; }))
    {
        processor.controlEdited = true;
        for (auto* selector : selectors)
            selector->modeChosen = false;
    }
}

void KnobMaster::refreshModeButton (ModeSelector& selector, On_Off_Push_Image_Button& button)
{
    const auto mode = selector.mode;
    if (mode >= 1 && mode <= selector.table.modes)
        button.setStripImage (imageBank[selector.table.modeImages[(size_t) mode - 1]], fitPicture);
    else
        button.repaint();
}

// Chooses between a two-range and a plain numeric read-out for attack and release by the comp mode
// id. Both knobs invert their mapped input only for fetModel and are re-armed for reset either
// way.
void KnobMaster::applyCompModeDisplay (int compModeId)
{
    // 60s FET shows its own time scales: the parameter's ranges mapped onto the model's.
    constexpr int fetModel = 2;
    if (compModeId == fetModel)
    {
        attackKnob->setTwoRangeDisplay (2, 1.0f, "ms", 10.0f, 0.1f, 250.0f, 0.02f, 0.8f);
        releaseKnob->setTwoRangeDisplay (1, 1.0f, "ms", 30.0f, 1.0f, 500.0f, 50.0f, 1000.0f);
    }
    else
    {
        attackKnob->setNumericDisplay (1, 1.0f, "ms", 10.0f);
        releaseKnob->setNumericDisplay (1, 1.0f, "ms", 30.0f);
    }
    for (auto* knob : {attackKnob.get(), releaseKnob.get()})
    {
        knob->setInvertMappedInput (compModeId == fetModel);
        knob->resetArmed = true;
    }
}

//==============================================================================
void KnobMaster::showSideChainSource (bool external)
{
    // Picks pictures for both source buttons from the layout and the source. Setting the toggles
    // without notification keeps this from firing buttonClicked again.
    const auto compact = compactLayout();
    const auto internalPicture = compact ? (external ? PictureB::compactScInternalOff : PictureB::compactScInternalOn)
                                         : (external ? PictureB::scInternalOff : PictureB::scInternalOn);
    const auto externalPicture = compact ? (external ? PictureB::compactScExternalOn : PictureB::compactScExternalOff)
                                         : (external ? PictureB::scExternalOn : PictureB::scExternalOff);
    internalSourceButton->setStripImage (imageBank2[internalPicture], fitPicture);
    externalSourceButton->setStripImage (imageBank2[externalPicture], fitPicture);
    internalSourceButton->button->setToggleState (!external, juce::dontSendNotification);
    externalSourceButton->button->setToggleState (external, juce::dontSendNotification);
}

void KnobMaster::showExternalSideChain() { showSideChainSource (true); }

void KnobMaster::showInternalSideChain() { showSideChainSource (false); }

void KnobMaster::refreshAutoAttackView()
{
    const auto on = autoAttackButton->button->getToggleState();
    autoAttackLamp->setVisible (on);
    attackKnob->setVisible (!on);
    attackGreyKnob->setVisible (on);
}

void KnobMaster::refreshAutoReleaseView()
{
    const auto on = autoReleaseButton->button->getToggleState();
    autoReleaseLamp->setVisible (on);
    releaseKnob->setVisible (!on);
    releaseGreyKnob->setVisible (on);
}

void KnobMaster::refreshSwitchLamp (On_Off_Push_Image_Button& button)
{
    // Switches that lampOf cannot match are left as they are.
    if (auto* lamp = lampOf (&button))
        lamp->setVisible (button.button->getToggleState());
}

void KnobMaster::hideGraphOptions()
{
    // In the compact layout these two buttons stay as they are; only the open graph panel closes.
    if (!processor.compactMeters)
    {
        graphOptionsButton->setVisible (false);
        meterLayoutButton->setVisible (false);
    }
    if (graphPanel->isVisible())
    {
        for (auto* knob : graphKnobList())
            knob->setVisible (false);
        graphResetButton->setVisible (false);
        graphPanel->setVisible (false);
    }
}

void KnobMaster::cancelPendingHovers()
{
    // Only pending hovers (state 1) advance; knobs in any other state are left alone.
    for (auto* knob : modKnobs())
        if (knob->hoverState == 1)
            knob->hoverState = 2;
    for (auto* knob : sliderKnobList())
        if (knob->hoverState == 1)
            knob->hoverState = 2;
}

void KnobMaster::hideIdleValueDisplays()
{
    // isMouseOver (true) counts the knob's children, so a read-out stays while the pointer is
    // anywhere on its knob.
    for (auto* knob : modKnobs())
        if (!knob->isMouseOver (true))
            knob->hideValueDisplay();
    for (auto* knob : sliderKnobList())
        if (!knob->isMouseOver (true))
            knob->hideValueDisplay();
}

//==============================================================================
void KnobMaster::resetScListen()
{
    // Returns early when the cached listen value is already off.
    if (!processor.parameterCache.scListen.load())
        return;

    // With host notification, so the tree, the saved state and the host all see it off.
    if (auto* parameter = processor.apvts.getParameter (ParamIds::scListen))
        parameter->setValueNotifyingHost (0.0f);
    // Updated without notification so that buttonClicked doesn't run again; the picture follows
    // the current layout.
    scListenButton->button->setToggleState (false, juce::dontSendNotification);
    scListenButton->setStripImage (imageBank2[compactLayout() ? PictureB::compactScListenOff : PictureB::scListenOff],
                                   fitPicture);
    scListenButton->repaint();
    scListenButton->button->repaint();
    processor.updateCompressorParameters();
}

void KnobMaster::applyRangeOption (int range)
{
    // Ranges 2 and 3 narrow the window and multiply the drag distance; any other value keeps ±30
    // with factor 1. windowScale is always 1 / (high − low). For example, range 2 gives ±10, a
    // scale of 0.05 and three times modDragDistance × weight.
    const auto weight = (float) processor.layoutFactor * (float) UserOptions::get().Option_Slider_Weight;
    double low = -30.0, high = 30.0, windowScale = 1.0 / 60.0;
    float factor = 1.0f;
    if (range == 2)
    {
        low = -10.0, high = 10.0, windowScale = 0.05, factor = 3.0f;
    }
    else if (range == 3)
    {
        low = -5.0, high = 5.0, windowScale = 0.1, factor = 6.0f;
    }

    for (auto* knob : {inputKnob.get(), outputKnob.get()})
    {
        auto& strip = *knob->knob;
        strip.subRangeEnabled = true;
        strip.subRangeLow = low;
        strip.subRangeHigh = high;
        strip.subRangeScale = windowScale;
        // The product is truncated to whole pixels.
        strip.setMouseDragSensitivity ((int) ((float) modDragDistance * weight * factor));
        strip.updateFrame();
        strip.repaint();
        // Re-buffers the knob picture after the new frame, so the cached image matches the
        // sub-range.
        knob->bufferKnobImage();
    }
}

void KnobMaster::applySliderWeight()
{
    // The range option comes last because its drag sensitivity also depends on the slider weight.
    for (auto* knob : modKnobs())
        knob->updateDragExtent();
    for (auto* knob : sliderKnobList())
        knob->updateDragExtent();
    applyRangeOption (UserOptions::get().Option_Change_Range);
}
