#include "KnobMaster.h"

#include "core/ParameterLayout.h"
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"

namespace
{
// Pictures of the switches and buttons are drawn stretched to the button.
constexpr bool fitPicture = true;
// Draw modes of the image buttons: switches 0, side-chain column and graph buttons 1, mode
// buttons 2.
constexpr int switchDrawMode = 0;
constexpr int columnDrawMode = 1;
constexpr int modeButtonDrawMode = 2;
constexpr int sideChainRadioGroup = 10;

std::unique_ptr<juce::TextButton> clickArea()
{
    auto area = std::make_unique<juce::TextButton>();
    area->setAlpha (0.0f);
    return area;
}

std::unique_ptr<juce::Label> transparentLabel()
{
    auto label = std::make_unique<juce::Label>();
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    return label;
}
} // namespace

std::atomic<bool>& KnobMaster::updateFlag() { return updateAvailable; }

KnobMaster::KnobMaster (KQ_Plugin_Template& p)
    : processor (p)
    , undoManager (&p.undoManager)
{
    setName ("KnobMaster");

    backgroundCatcher = transparentLabel();
    backgroundCatcher->addListener (this);
    backgroundCatcher->addMouseListener (this, true);
    addAndMakeVisible (*backgroundCatcher);

    // Top bar: the preset bar gives the undo/redo and A/B pictures and the area actions.
    const auto image = [] { return std::make_unique<juce::ImageComponent>(); };
    undoRedoImage = image();
    undoArea = clickArea();
    redoArea = clickArea();
    stepImage = image();
    setTopBarImage (*stepImage, 8);
    previousArea = clickArea();
    nextArea = clickArea();
    slotImage = image();
    slotAArea = clickArea();
    slotBArea = clickArea();
    copySaveImage = image();
    setTopBarImage (*copySaveImage, 17);
    copyArea = clickArea();
    saveArea = clickArea();
    menuImage = image();
    setTopBarImage (*menuImage, 20);
    menuArea = clickArea();
    titleArea = clickArea();
    updateArea = clickArea();
    updateBadge = image();
    setTopBarImage (*updateBadge, 22);

    for (auto* area : {undoArea.get(),
                       redoArea.get(),
                       previousArea.get(),
                       nextArea.get(),
                       copyArea.get(),
                       saveArea.get(),
                       menuArea.get()})
        area->addListener (this);
    titleArea->setWantsKeyboardFocus (false);
    updateArea->setWantsKeyboardFocus (false);

    for (juce::Component* c : {(juce::Component*) undoRedoImage.get(),
                               (juce::Component*) undoArea.get(),
                               (juce::Component*) redoArea.get(),
                               (juce::Component*) stepImage.get(),
                               (juce::Component*) previousArea.get(),
                               (juce::Component*) nextArea.get(),
                               (juce::Component*) slotImage.get(),
                               (juce::Component*) slotAArea.get(),
                               (juce::Component*) slotBArea.get(),
                               (juce::Component*) copySaveImage.get(),
                               (juce::Component*) copyArea.get(),
                               (juce::Component*) saveArea.get(),
                               (juce::Component*) menuImage.get(),
                               (juce::Component*) menuArea.get(),
                               (juce::Component*) titleArea.get()})
        addAndMakeVisible (c);
    addChildComponent (*updateArea);
    addChildComponent (*updateBadge);
    if (updateFlag().load())
    {
        updateBadge->setVisible (true);
        updateArea->setVisible (true);
    }

    // Lamps.
    autoAttackLamp = makeLamp (53);
    autoReleaseLamp = makeLamp (54);
    autoGainLamp = makeLamp (73);
    feedBackLamp = makeLamp (73);
    msModeLamp = makeLamp (73);
    stereoLinkLamp = makeLamp (73);
    overSamplingLamp = makeLamp (73);

    // Knobs.
    lookaheadKnob = makeSliderKnob (ParamIds::lookaheadTime, 107, 108, 74, true, false);
    lookaheadKnob->setRangeTextDisplay (
        0, 1.0f, "ms", 0.0f, "Off", lookaheadKnob->knob->getMinimum(), "20ms", lookaheadKnob->knob->getMaximum());
    lookaheadKnob->knob->setScrollWheelEnabled (false);

    kneeKnob = makeSliderKnob (ParamIds::knee, 109, 110, 73, true, false);
    kneeKnob->setRangeTextDisplay (
        1, 1.0f, "%", 25.0f, "Hard", kneeKnob->knob->getMinimum(), "Soft", kneeKnob->knob->getMaximum());

    peakRmsKnob = makeSliderKnob (ParamIds::peakRms, 111, 112, 73, false, false);
    peakRmsKnob->setRangeTextDisplay (
        1, 1.0f, "%", 0.0f, "Peak", peakRmsKnob->knob->getMinimum(), "RMS", peakRmsKnob->knob->getMaximum());

    rangeKnob = makeSliderKnob (ParamIds::range, 113, 114, 73, true, true);
    rangeKnob->setNumericDisplay (1, 1.0f, "dB", -60.0f);

    // "Off" at the minimum; the empty maximum text lies above the range and never shows.
    const auto offAtMin = [] (auto& knob, float defaultValue)
    {
        knob.setRangeTextDisplay (
            1, 1.0f, "%", defaultValue, "Off", knob.knob->getMinimum(), "", knob.knob->getMaximum() + 10.0);
    };
    noiseKnob = makeSliderKnob (ParamIds::noise, 115, 116, 73, true, false);
    offAtMin (*noiseKnob, 0.0f);

    thresholdKnob = makeModKnob (ParamIds::threshold, modDragDistance, largeLabelFont, 1, 74, 137, 6, 3);
    thresholdKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);

    ratioKnob = makeModKnob (ParamIds::ratio, modDragDistance, largeLabelFont, 1, 75, 137, 4, 3);
    ratioKnob->knob->setSkewFromCentre (6.0);
    ratioKnob->setNumericDisplay (1, 1.0f, ":1", 4.0f);

    attackGreyKnob = std::make_unique<Knob_Grey> (processor, 1);
    attackGreyKnob->setImage (imageBank2[Image_Bank_2::attackGrey], 9, 3, 0.5f);
    addAndMakeVisible (*attackGreyKnob);

    attackKnob = makeModKnob (ParamIds::attack, modDragDistance, largeLabelFont, 1, 76, 137, 9, 3);
    attackKnob->knob->setSkewFromCentre (50.0);

    releaseGreyKnob = std::make_unique<Knob_Grey> (processor, 1);
    releaseGreyKnob->setImage (imageBank2[Image_Bank_2::releaseGrey], 12, 3, 0.5f);
    addAndMakeVisible (*releaseGreyKnob);

    releaseKnob = makeModKnob (ParamIds::release, modDragDistance, largeLabelFont, 1, 77, 137, 12, 3);
    releaseKnob->knob->setSkewFromCentre (80.0);

    punchKnob = makeModKnob (ParamIds::punch, modDragDistance, largeLabelFont, 1, 80, 137, 12, 3);
    offAtMin (*punchKnob, 0.0f);
    grooveKnob = makeModKnob (ParamIds::groove, modDragDistance, largeLabelFont, 1, 81, 137, 10, 3);
    offAtMin (*grooveKnob, 0.0f);
    imagerKnob = makeModKnob (ParamIds::imager, modDragDistance, largeLabelFont, 1, 82, 137, 10, 3);
    offAtMin (*imagerKnob, 0.0f);

    outputKnob = makeModKnob (ParamIds::output, outputDragDistance, largeLabelFont, 1, 83, 137, 13, 3);
    outputKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);

    preampMixKnob = makeModKnob (ParamIds::preampMix, mixDragDistance, mixLabelFont, 1, 84, 91, 1, 31);
    offAtMin (*preampMixKnob, 0.0f);
    glueMixKnob = makeModKnob (ParamIds::glueMix, mixDragDistance, mixLabelFont, 1, 85, 91, 4, 30);
    offAtMin (*glueMixKnob, 0.0f);

    masterMixKnob = makeModKnob (ParamIds::masterMix, mixDragDistance, mixLabelFont, 0, 86, 91, 23, 1);
    masterMixKnob->setRangeTextDisplay (
        1, 1.0f, "%", 100.0f, "Dry", masterMixKnob->knob->getMinimum(), "Wet", masterMixKnob->knob->getMaximum());
    // Added after Bypass, so it lies above the Bypass area.
    masterMixKnob->setVisible (false);

    // Auto Attack and Auto Release.
    autoAttackButton = makeSwitch (ParamIds::autoAttack, 47, 49, 48, autoAttackAttachment);
    refreshAutoAttackView();
    autoReleaseButton = makeSwitch (ParamIds::autoRelease, 50, 52, 51, autoReleaseAttachment);
    refreshAutoReleaseView();

    // The side-chain source pair and its hidden slider.
    internalSourceButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    externalSourceButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    internalSourceButton->button->addListener (this);
    externalSourceButton->button->addListener (this);
    addAndMakeVisible (*externalSourceButton);
    addAndMakeVisible (*internalSourceButton);
    internalSourceButton->button->setRadioGroupId (sideChainRadioGroup, juce::sendNotification);
    externalSourceButton->button->setRadioGroupId (sideChainRadioGroup, juce::sendNotification);

    sideChainSlider = std::make_unique<juce::Slider>();
    if (processor.apvts.getParameter (ParamIds::extSideChain) != nullptr)
        sideChainAttachment =
            std::make_unique<SliderAttachment> (processor.apvts, ParamIds::extSideChain, *sideChainSlider);
    sideChainSlider->addListener (this);
    // The processor's listener keeps the engine's source; the pictures follow the slider.
    if ((int) sideChainSlider->getValue() == 1)
        showExternalSideChain();
    else
        showInternalSideChain();

    scListenButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    if (processor.apvts.getParameter (ParamIds::scListen) != nullptr)
        scListenAttachment =
            std::make_unique<ButtonAttachment> (processor.apvts, ParamIds::scListen, *scListenButton->button);
    scListenButton->button->addListener (this);
    addAndMakeVisible (*scListenButton);

    // Input and SC Filter.
    inputKnob = makeModKnob (ParamIds::input, modDragDistance, smallLabelFont, -2, 87, 91, 0, 0);
    inputKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);
    scFilterKnob = makeModKnob (ParamIds::scFilter, modDragDistance, smallLabelFont, -2, 88, 91, 0, 0);
    scFilterKnob->setRangeTextDisplay (
        0, 1.0f, "Hz", 19.0f, "Off", scFilterKnob->knob->getMinimum(), "800Hz", scFilterKnob->knob->getMaximum());

    applyRangeOption (UserOptions::get().Option_Change_Range);
    for (auto* knob : modKnobs())
        knob->setFadeAnimation (true);
    for (auto* knob : sliderKnobList())
        knob->setFadeAnimation (true);

    // The right-hand switches, then Bypass, then Master Mix above it.
    autoGainButton = makeSwitch (ParamIds::autoGain, 58, 59, 60, autoGainAttachment);
    feedBackButton = makeSwitch (ParamIds::feedBack, 61, 62, 63, feedBackAttachment);
    msModeButton = makeSwitch (ParamIds::msMode, 64, 65, 66, msModeAttachment);
    stereoLinkButton = makeSwitch (ParamIds::stereoLink, 67, 68, 69, stereoLinkAttachment);
    overSamplingButton = makeSwitch (ParamIds::overSampling, 70, 71, 72, overSamplingAttachment);
    for (auto* button : {autoGainButton.get(),
                         feedBackButton.get(),
                         msModeButton.get(),
                         stereoLinkButton.get(),
                         overSamplingButton.get()})
        refreshSwitchLamp (*button);
    bypassButton = makeSwitch (ParamIds::bypass, 57, 55, 56, bypassAttachment);
    masterMixKnob->toFront (false);
    masterMixKnob->setVisible (true);

    for (auto& blocker : bypassBlockers)
    {
        blocker = transparentLabel();
        blocker->addMouseListener (this, false);
        addAndMakeVisible (*blocker);
    }
    graphHoverZone = transparentLabel();
    graphHoverZone->addMouseListener (this, false);
    addAndMakeVisible (*graphHoverZone);

    // Graph options, hidden until the graph options button opens them.
    graphPanel = std::make_unique<juce::ImageComponent>();
    graphPanel->setImage (imageBank2[90], juce::RectanglePlacement::stretchToFit);
    addChildComponent (*graphPanel);
    // The knobs reset to the options' defaults and start from the options as they stand, so the
    // graph settings read from the settings file survive the first option application.
    const UserOptions::Values defaults;
    const auto current = UserOptions::get();
    graphBackKnob = makeGraphKnob (1.0, (float) defaults.Graph_Color_Back, current.Graph_Color_Back);
    graphColourKnob = makeGraphKnob (1.0, (float) defaults.Graph_Color_GR, current.Graph_Color_GR);
    graphWaveKnob = makeGraphKnob (2.0, (float) defaults.Graph_Bri_Wave, current.Graph_Bri_Wave);
    graphCurveKnob = makeGraphKnob (4.0, (float) defaults.Graph_Bri_CompC, current.Graph_Bri_CompC);

    graphResetButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    graphResetButton->setStripImage (imageBank2[89], fitPicture);
    graphResetButton->setAlwaysOnTop (true);
    graphResetButton->button->addListener (this);
    addChildComponent (*graphResetButton);

    graphOptionsButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    graphOptionsButton->setImages (imageBank2[23], imageBank2[23], imageBank2[24], fitPicture);
    graphOptionsButton->button->addListener (this);
    addAndMakeVisible (*graphOptionsButton);

    meterLayoutArea = clickArea();
    meterLayoutArea->addListener (this);
    meterLayoutArea->setWantsKeyboardFocus (false);
    addAndMakeVisible (*meterLayoutArea);

    meterLayoutButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    meterLayoutButton->button->addListener (this);
    addAndMakeVisible (*meterLayoutButton);
    graphOptionsButton->setVisible (false);
    meterLayoutButton->setVisible (processor.compactMeters);

    // Mode selectors: their mode buttons lie in the panel, the selectors above everything.
    compSelector = std::make_unique<Combo_Comp> (processor);
    driveSelector = std::make_unique<Combo_Drive> (processor);
    analogSelector = std::make_unique<Combo_Analog> (processor);
    glueSelector = std::make_unique<Combo_Glue> (processor);
    auto modeButtons = std::array<std::unique_ptr<On_Off_Push_Image_Button>*, 4>{
        &compModeButton, &driveModeButton, &analogModeButton, &glueModeButton};
    const auto selectors = selectorList();
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        auto& selector = *selectors[i];
        selector.setVisible (false);
        selector.openRequested = false;
        selector.modeBox->addListener (this);

        auto& button = *modeButtons[i];
        button = std::make_unique<On_Off_Push_Image_Button> (modeButtonDrawMode);
        button->addMouseListener (this, true);
        button->button->addListener (this);
        refreshModeButton (selector, *button);
    }
    for (auto* button : modeButtonList())
        addAndMakeVisible (*button);
    for (auto* selector : selectors)
        addChildComponent (*selector);

    applyCompModeDisplay (compSelector->modeBox->getSelectedId());

    addMouseListener (this, true);
    addKeyListener (this);
}

KnobMaster::~KnobMaster()
{
    removeKeyListener (this);
    for (auto* selector : selectorList())
        selector->modeBox->removeListener (this);
    sideChainSlider->removeListener (this);
}

//==============================================================================
std::unique_ptr<juce::ImageComponent> KnobMaster::makeLamp (int picture)
{
    auto lamp = std::make_unique<juce::ImageComponent>();
    lamp->setImage (imageBank2[picture], juce::RectanglePlacement::stretchToFit);
    lamp->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*lamp);
    return lamp;
}

std::unique_ptr<On_Off_Push_Image_Button> KnobMaster::makeSwitch (
    const char* parameterID, int on, int off, int pressed, std::unique_ptr<ButtonAttachment>& attachment)
{
    auto button = std::make_unique<On_Off_Push_Image_Button> (switchDrawMode);
    // JUCE's attachment dereferences the parameter unchecked.
    if (processor.apvts.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<ButtonAttachment> (processor.apvts, parameterID, *button->button);
    jassert (attachment != nullptr);
    button->setImages (imageBank2[on], imageBank2[off], imageBank2[pressed], fitPicture);
    button->button->addListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<Knob_KQ_Mod> KnobMaster::makeModKnob (
    const char* id, int dragDistance, float font, int overdraw, int strip, int frames, int x, int y)
{
    auto knob = std::make_unique<Knob_KQ_Mod> (processor, id, dragDistance, font, hoverDelayMs, overdraw);
    knob->setKnobImage (imageBank2[strip], frames, x, y, 0.5f, false);
    knob->knob->addListener (this);
    addAndMakeVisible (*knob);
    return knob;
}

std::unique_ptr<Knob_KQ_Slider>
KnobMaster::makeSliderKnob (const char* id, int thumb, int fill, int travel, bool lastFlag, bool rangeTrack)
{
    auto knob =
        std::make_unique<Knob_KQ_Slider> (processor, id, sliderDragDistance, smallLabelFont, hoverDelayMs, 1, 0);
    knob->setSliderImages (imageBank2[thumb], imageBank2[fill], 0, 22, 0.5f, travel, false, true, lastFlag);
    knob->knob->setTrackGeometry (rangeTrack ? -1.5f : -1.0f, 3.5f, 9.0f, 2.5f);
    knob->knob->addListener (this);
    addAndMakeVisible (*knob);
    return knob;
}

std::unique_ptr<Knob_KQ_Simple_Single> KnobMaster::makeGraphKnob (double maximum, float resetValue, double value)
{
    auto knob = std::make_unique<Knob_KQ_Simple_Single> (processor, juce::String(), modDragDistance, 0);
    knob->setImage (imageBank[Image_Bank::optionKnob], 0, 0, 0.5f);
    knob->knob->setStartAngle (-135.0);
    knob->knob->setRotationRange (270.0);
    knob->knob->setRange (0.0, maximum, 0.0);
    knob->setMouseUpOption (resetValue);
    knob->knob->setValue (value, juce::sendNotificationAsync);
    knob->knob->addListener (this);
    addAndMakeVisible (*knob);
    knob->setVisible (false);
    return knob;
}

void KnobMaster::setTopBarImage (juce::ImageComponent& target, int picture)
{
    target.setImage (imageBank2[picture], juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void KnobMaster::setSizeMode (int mode, int rowOffset)
{
    sizeMode = mode;
    yOffset = rowOffset;

    const auto compact = compactLayout();
    const auto set = [this, compact] (On_Off_Push_Image_Button& button, int normalFirst, int compactFirst)
    {
        const auto first = compact ? compactFirst : normalFirst;
        button.setImages (imageBank2[first], imageBank2[first + 1], imageBank2[first + 2], fitPicture);
    };
    set (*internalSourceButton, 27, 36);
    set (*externalSourceButton, 30, 39);
    set (*scListenButton, 33, 42);
    const auto layoutFirst = compact ? 45 : 25;
    meterLayoutButton->setImages (
        imageBank2[layoutFirst], imageBank2[layoutFirst], imageBank2[layoutFirst + 1], fitPicture);

    if ((int) sideChainSlider->getValue() == 1)
        showExternalSideChain();
    else
        showInternalSideChain();
}

void KnobMaster::bufferImagesOnce()
{
    if (imagesBuffered)
        return;

    for (auto* knob : modKnobs())
        knob->bufferKnobImage();
    for (auto* lamp : {autoAttackLamp.get(),
                       autoReleaseLamp.get(),
                       autoGainLamp.get(),
                       feedBackLamp.get(),
                       msModeLamp.get(),
                       stereoLinkLamp.get(),
                       overSamplingLamp.get(),
                       stepImage.get(),
                       undoRedoImage.get(),
                       slotImage.get(),
                       copySaveImage.get(),
                       menuImage.get(),
                       updateBadge.get()})
        lamp->setBufferedToImage (true);
    imagesBuffered = true;
}

//==============================================================================
std::array<Knob_KQ_Mod*, 13> KnobMaster::modKnobs() const
{
    return {inputKnob.get(),
            scFilterKnob.get(),
            thresholdKnob.get(),
            ratioKnob.get(),
            attackKnob.get(),
            releaseKnob.get(),
            punchKnob.get(),
            grooveKnob.get(),
            imagerKnob.get(),
            outputKnob.get(),
            preampMixKnob.get(),
            glueMixKnob.get(),
            masterMixKnob.get()};
}

std::array<Knob_KQ_Slider*, 5> KnobMaster::sliderKnobList() const
{
    return {lookaheadKnob.get(), kneeKnob.get(), peakRmsKnob.get(), rangeKnob.get(), noiseKnob.get()};
}

std::array<On_Off_Push_Image_Button*, 11> KnobMaster::switchList() const
{
    return {internalSourceButton.get(),
            externalSourceButton.get(),
            scListenButton.get(),
            autoAttackButton.get(),
            autoReleaseButton.get(),
            autoGainButton.get(),
            feedBackButton.get(),
            msModeButton.get(),
            stereoLinkButton.get(),
            overSamplingButton.get(),
            bypassButton.get()};
}

std::array<Knob_KQ_Simple_Single*, 4> KnobMaster::graphKnobList() const
{
    return {graphBackKnob.get(), graphColourKnob.get(), graphWaveKnob.get(), graphCurveKnob.get()};
}

std::array<ModeSelector*, 4> KnobMaster::selectorList() const
{
    return {compSelector.get(), driveSelector.get(), analogSelector.get(), glueSelector.get()};
}

std::array<On_Off_Push_Image_Button*, 4> KnobMaster::modeButtonList() const
{
    return {compModeButton.get(), driveModeButton.get(), analogModeButton.get(), glueModeButton.get()};
}

juce::ImageComponent* KnobMaster::lampOf (const On_Off_Push_Image_Button* button) const
{
    if (button == autoAttackButton.get())
        return autoAttackLamp.get();
    if (button == autoReleaseButton.get())
        return autoReleaseLamp.get();
    if (button == autoGainButton.get())
        return autoGainLamp.get();
    if (button == feedBackButton.get())
        return feedBackLamp.get();
    if (button == msModeButton.get())
        return msModeLamp.get();
    if (button == stereoLinkButton.get())
        return stereoLinkLamp.get();
    if (button == overSamplingButton.get())
        return overSamplingLamp.get();
    return nullptr;
}
