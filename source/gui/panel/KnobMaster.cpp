/*
 * Builds the main control panel and the helpers that make and group its children. The constructor
 * creates every child in a fixed order, and JUCE stacks each later child above the earlier ones.
 * The background catcher goes in first. Then come the top-bar pictures and transparent click
 * areas, the lamps, the knobs, the switches, the side-chain pair, the graph options and last the
 * mode selectors. The make* helpers attach controls to parameters where the parameter exists,
 * register this panel as their listener and add them as children. The list functions return
 * non-owning pointers in a fixed order that the constructor and other panel code walk through.
 */
#include "KnobMaster.h"

#include "core/ParameterLayout.h"
#include "core/PluginProcessor.h"
#include "core/UpdateChecker.h"
#include "core/UserSettings.h"
#include "gui/layout/LayoutTable.h"

namespace
{
// Draw modes of the image buttons: switches 0, side-chain column and graph buttons 1, mode
// buttons 2.
constexpr int switchDrawMode = 0;
// Used by the side-chain pair, SC Listen, graph reset, graph options and meter-layout buttons.
constexpr int columnDrawMode = 1;
constexpr int modeButtonDrawMode = 2;
// Only the internal and external source buttons join this group, so when one is switched on JUCE
// switches the other off.
constexpr int sideChainRadioGroup = 10;

// A TextButton with alpha 0 still gets clicks, but nothing it draws is seen, so the picture
// beneath it shows through.
std::unique_ptr<juce::TextButton> clickArea()
{
    auto area = std::make_unique<juce::TextButton>();
    area->setAlpha (0.0f);
    return area;
}

// A label that only catches the pointer: while it has no text and no visible colour it leaves
// its paint out, which would draw nothing (it lies over the graph, repainted every tick).
struct PointerCatcher : juce::Label
{
    // The Label base paint runs only when there is text, an edit in progress, or a background or
    // outline colour that is not fully transparent.
    void paint (juce::Graphics& g) override
    {
        if (getText().isNotEmpty() || isBeingEdited() || !findColour (backgroundColourId).isTransparent() ||
            !findColour (outlineColourId).isTransparent())
            juce::Label::paint (g);
    }
};

// The fully transparent background colour means PointerCatcher skips painting until code gives it
// text or a visible colour.
std::unique_ptr<juce::Label> transparentLabel()
{
    auto label = std::make_unique<PointerCatcher>();
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    return label;
}
} // namespace

// Returns a reference to the single updateAvailable flag, so every caller reads and writes the
// same atomic.
std::atomic<bool>& KnobMaster::updateFlag() { return updateAvailable; }

// The processor is held by reference and its undo manager by pointer, so the processor must
// outlive this panel.
KnobMaster::KnobMaster (KQ_Plugin_Template& p)
    : processor (p)
    , undoManager (&p.undoManager)
{
    setName ("KnobMaster");

    // Added before any other child, so every later child lies above it and it only gets the mouse
    // where nothing else is. It reports label changes and, with children included, mouse events to
    // this panel.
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
    setTopBarImage (*stepImage, PictureB::step);
    previousArea = clickArea();
    nextArea = clickArea();
    slotImage = image();
    slotAArea = clickArea();
    slotBArea = clickArea();
    copySaveImage = image();
    setTopBarImage (*copySaveImage, PictureB::copySave);
    copyArea = clickArea();
    saveArea = clickArea();
    menuImage = image();
    setTopBarImage (*menuImage, PictureB::menu);
    menuArea = clickArea();
    titleArea = clickArea();
    updateArea = clickArea();
    updateBadge = image();
    setTopBarImage (*updateBadge, PictureB::updateBadge);

    // Only these seven areas report clicks here; the slot A/B, title and update areas get no
    // listener in this file.
    for (auto* area : {undoArea.get(),
                       redoArea.get(),
                       previousArea.get(),
                       nextArea.get(),
                       copyArea.get(),
                       saveArea.get(),
                       menuArea.get()})
        area->addListener (this);
    // Only these two areas and the meter-layout area are taken out of keyboard focus; the other
    // click areas keep the TextButton default.
    titleArea->setWantsKeyboardFocus (false);
    updateArea->setWantsKeyboardFocus (false);

    // The casts give the initializer list one element type; ImageComponent and TextButton pointers
    // mixed together would not deduce. The list order is the stacking order.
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
    // Added hidden; they are shown here only when the flag is already set at construction.
    addChildComponent (*updateArea);
    addChildComponent (*updateBadge);
    // The flag is read once here; later changes are not followed in this file.
    if (updateFlag().load())
    {
        updateBadge->setVisible (true);
        updateArea->setVisible (true);
    }

    // Lamps.
    autoAttackLamp = makeLamp (PictureB::lampAutoAttack);
    autoReleaseLamp = makeLamp (PictureB::lampAutoRelease);
    autoGainLamp = makeLamp (PictureB::lampSwitch);
    feedBackLamp = makeLamp (PictureB::lampSwitch);
    msModeLamp = makeLamp (PictureB::lampSwitch);
    stereoLinkLamp = makeLamp (PictureB::lampSwitch);
    overSamplingLamp = makeLamp (PictureB::lampSwitch);

    // Knobs.
    lookaheadKnob =
        makeSliderKnob (ParamIds::lookaheadTime, PictureB::lookaheadThumb, PictureB::lookaheadFill, 74, true, false);
    // Shows "Off" at the slider's minimum and "20ms" at its maximum, with 0 as the default value.
    lookaheadKnob->setRangeTextDisplay (
        0, 1.0f, "ms", 0.0f, "Off", lookaheadKnob->knob->getMinimum(), "20ms", lookaheadKnob->knob->getMaximum());
    // Only the lookahead knob has its scroll wheel turned off.
    lookaheadKnob->knob->setScrollWheelEnabled (false);

    kneeKnob = makeSliderKnob (ParamIds::knee, PictureB::kneeThumb, PictureB::kneeFill, 73, true, false);
    kneeKnob->setRangeTextDisplay (
        1, 1.0f, "%", 25.0f, "Hard", kneeKnob->knob->getMinimum(), "Soft", kneeKnob->knob->getMaximum());

    peakRmsKnob = makeSliderKnob (ParamIds::peakRms, PictureB::peakRmsThumb, PictureB::peakRmsFill, 73, false, false);
    peakRmsKnob->setRangeTextDisplay (
        1, 1.0f, "%", 0.0f, "Peak", peakRmsKnob->knob->getMinimum(), "RMS", peakRmsKnob->knob->getMaximum());

    // The last argument true gives the range knob a track offset of -1.5 instead of -1.0.
    rangeKnob = makeSliderKnob (ParamIds::range, PictureB::rangeThumb, PictureB::rangeFill, 73, true, true);
    rangeKnob->setNumericDisplay (1, 1.0f, "dB", -60.0f);

    // "Off" at the minimum; the empty maximum text lies above the range and never shows.
    const auto offAtMin = [] (auto& knob, float defaultValue)
    {
        knob.setRangeTextDisplay (
            1, 1.0f, "%", defaultValue, "Off", knob.knob->getMinimum(), "", knob.knob->getMaximum() + 10.0);
    };
    noiseKnob = makeSliderKnob (ParamIds::noise, PictureB::noiseThumb, PictureB::noiseFill, 73, true, false);
    offAtMin (*noiseKnob, 0.0f);

    thresholdKnob =
        makeModKnob (ParamIds::threshold, modDragDistance, largeLabelFont, 1, PictureB::thresholdStrip, 137, 6, 3);
    thresholdKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);

    ratioKnob = makeModKnob (ParamIds::ratio, modDragDistance, largeLabelFont, 1, PictureB::ratioStrip, 137, 4, 3);
    // JUCE's setSkewFromCentre puts 6:1 at the midpoint of the knob's travel. Attack and release
    // below do the same with 50 and 80.
    ratioKnob->knob->setSkewFromCentre (6.0);
    ratioKnob->setNumericDisplay (1, 1.0f, ":1", 4.0f);

    // Added before the attack knob, so the attack knob lies above this grey knob. The release pair
    // below is built in the same order.
    attackGreyKnob = std::make_unique<Knob_Grey> (processor, 1);
    attackGreyKnob->setImage (imageBank2[PictureB::attackGrey], 9, 3, 0.5f);
    addAndMakeVisible (*attackGreyKnob);

    // No read-out is set for Attack or Release here; applyCompModeDisplay runs at the end of the
    // constructor instead.
    attackKnob = makeModKnob (ParamIds::attack, modDragDistance, largeLabelFont, 1, PictureB::attackStrip, 137, 9, 3);
    attackKnob->knob->setSkewFromCentre (50.0);

    releaseGreyKnob = std::make_unique<Knob_Grey> (processor, 1);
    releaseGreyKnob->setImage (imageBank2[PictureB::releaseGrey], 12, 3, 0.5f);
    addAndMakeVisible (*releaseGreyKnob);

    releaseKnob =
        makeModKnob (ParamIds::release, modDragDistance, largeLabelFont, 1, PictureB::releaseStrip, 137, 12, 3);
    releaseKnob->knob->setSkewFromCentre (80.0);

    punchKnob = makeModKnob (ParamIds::punch, modDragDistance, largeLabelFont, 1, PictureB::punchStrip, 137, 12, 3);
    offAtMin (*punchKnob, 0.0f);
    grooveKnob = makeModKnob (ParamIds::groove, modDragDistance, largeLabelFont, 1, PictureB::grooveStrip, 137, 10, 3);
    offAtMin (*grooveKnob, 0.0f);
    imagerKnob = makeModKnob (ParamIds::imager, modDragDistance, largeLabelFont, 1, PictureB::imagerStrip, 137, 10, 3);
    offAtMin (*imagerKnob, 0.0f);

    // Output takes outputDragDistance (290) instead of the 320 that the other modulated knobs use.
    outputKnob =
        makeModKnob (ParamIds::output, outputDragDistance, largeLabelFont, 1, PictureB::outputStrip, 137, 13, 3);
    outputKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);

    // The two mix knobs use the mix drag distance and the smaller mix label font.
    preampMixKnob =
        makeModKnob (ParamIds::preampMix, mixDragDistance, mixLabelFont, 1, PictureB::preampMixStrip, 91, 1, 31);
    offAtMin (*preampMixKnob, 0.0f);
    glueMixKnob = makeModKnob (ParamIds::glueMix, mixDragDistance, mixLabelFont, 1, PictureB::glueMixStrip, 91, 4, 30);
    offAtMin (*glueMixKnob, 0.0f);

    masterMixKnob =
        makeModKnob (ParamIds::masterMix, mixDragDistance, mixLabelFont, 0, PictureB::masterMixStrip, 91, 23, 1);
    masterMixKnob->setRangeTextDisplay (
        1, 1.0f, "%", 100.0f, "Dry", masterMixKnob->knob->getMinimum(), "Wet", masterMixKnob->knob->getMaximum());
    // Added after Bypass, so it lies above the Bypass area.
    masterMixKnob->setVisible (false);

    // Auto Attack and Auto Release.
    autoAttackButton = makeSwitch (ParamIds::autoAttack,
                                   PictureB::autoAttackOn,
                                   PictureB::autoAttackOff,
                                   PictureB::autoAttackPressed,
                                   autoAttackAttachment);
    // Called after makeSwitch has made the attachment, so the view follows the button state taken
    // from the parameter.
    refreshAutoAttackView();
    autoReleaseButton = makeSwitch (ParamIds::autoRelease,
                                    PictureB::autoReleaseOn,
                                    PictureB::autoReleaseOff,
                                    PictureB::autoReleasePressed,
                                    autoReleaseAttachment);
    refreshAutoReleaseView();

    // The side-chain source pair and its hidden slider.
    internalSourceButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    // External is added before internal, so the internal button lies above it.
    externalSourceButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    internalSourceButton->button->addListener (this);
    externalSourceButton->button->addListener (this);
    addAndMakeVisible (*externalSourceButton);
    addAndMakeVisible (*internalSourceButton);
    // The grouping is set after the listeners are added, so any toggle change it causes in the
    // other button reaches this panel.
    internalSourceButton->button->setRadioGroupId (sideChainRadioGroup, juce::sendNotification);
    externalSourceButton->button->setRadioGroupId (sideChainRadioGroup, juce::sendNotification);

    // Never added as a child; it only carries the extSideChain value. Without the parameter it
    // stays at the Slider default of 0, and the internal view is shown.
    sideChainSlider = std::make_unique<juce::Slider>();
    if (processor.apvts.getParameter (ParamIds::extSideChain) != nullptr)
        sideChainAttachment =
            std::make_unique<SliderAttachment> (processor.apvts, ParamIds::extSideChain, *sideChainSlider);
    // The listener is added after the attachment has set the starting value, so that first value
    // raises no sliderValueChanged; the view is picked explicitly below.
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
    inputKnob = makeModKnob (ParamIds::input, modDragDistance, smallLabelFont, -2, PictureB::inputStrip, 91, 0, 0);
    inputKnob->setNumericDisplay (1, 1.0f, "dB", 0.0f);
    scFilterKnob =
        makeModKnob (ParamIds::scFilter, modDragDistance, smallLabelFont, -2, PictureB::scFilterStrip, 91, 0, 0);
    scFilterKnob->setRangeTextDisplay (
        0, 1.0f, "Hz", 19.0f, "Off", scFilterKnob->knob->getMinimum(), "800Hz", scFilterKnob->knob->getMaximum());

    // Runs after the Input and Output knobs exist, since it changes the window of their ranges.
    applyRangeOption (UserOptions::get().Option_Change_Range);
    // Fade animation is turned on only for the thirteen modulated knobs and the five slider knobs,
    // not for the grey or graph knobs.
    for (auto* knob : modKnobs())
        knob->setFadeAnimation (true);
    for (auto* knob : sliderKnobList())
        knob->setFadeAnimation (true);

    // The right-hand switches, then Bypass, then Master Mix above it.
    autoGainButton = makeSwitch (
        ParamIds::autoGain, PictureB::autoGainOn, PictureB::autoGainOff, PictureB::autoGainPressed, autoGainAttachment);
    feedBackButton = makeSwitch (
        ParamIds::feedBack, PictureB::feedbackOn, PictureB::feedbackOff, PictureB::feedbackPressed, feedBackAttachment);
    msModeButton = makeSwitch (
        ParamIds::msMode, PictureB::msModeOn, PictureB::msModeOff, PictureB::msModePressed, msModeAttachment);
    stereoLinkButton = makeSwitch (ParamIds::stereoLink,
                                   PictureB::stereoLinkOn,
                                   PictureB::stereoLinkOff,
                                   PictureB::stereoLinkPressed,
                                   stereoLinkAttachment);
    overSamplingButton = makeSwitch (ParamIds::overSampling,
                                     PictureB::oversamplingOn,
                                     PictureB::oversamplingOff,
                                     PictureB::oversamplingPressed,
                                     overSamplingAttachment);
    // Runs once all seven lamp switches exist, because each button pointer is dereferenced.
    for (const auto& lampSwitch : lampSwitches())
        refreshSwitchLamp (*lampSwitch.button);
    bypassButton = makeSwitch (
        ParamIds::bypass, PictureB::bypassOn, PictureB::bypassOff, PictureB::bypassPressed, bypassAttachment);
    // toFront lifts the Master Mix knob above the Bypass switch just added; the false argument
    // leaves keyboard focus unchanged.
    masterMixKnob->toFront (false);
    masterMixKnob->setVisible (true);

    // Added after Bypass and Master Mix, so these catchers lie above both. Their mouse events,
    // without those of any children, go to this panel.
    for (auto& blocker : bypassBlockers)
    {
        blocker = transparentLabel();
        blocker->addMouseListener (this, false);
        addAndMakeVisible (*blocker);
    }
    // Like the blockers, a transparent label whose own mouse events reach this panel.
    graphHoverZone = transparentLabel();
    graphHoverZone->addMouseListener (this, false);
    addAndMakeVisible (*graphHoverZone);

    // Graph options, hidden until the graph options button opens them.
    graphPanel = std::make_unique<juce::ImageComponent>();
    graphPanel->setImage (imageBank2[PictureB::graphPanel], juce::RectanglePlacement::stretchToFit);
    addChildComponent (*graphPanel);
    // The knobs reset to the options' defaults and start from the options as they stand, so the
    // graph settings read from the settings file survive the first option application.
    const UserOptions::Values defaults;
    // auto drops the reference, so current is a copy of the options taken once. defaults holds a
    // default-constructed Values.
    const auto current = UserOptions::get();
    // The maxima are 1, 1, 2 and 4; each knob resets to the matching default field.
    graphBackKnob = makeGraphKnob (1.0, (float) defaults.Graph_Color_Back, current.Graph_Color_Back);
    graphColourKnob = makeGraphKnob (1.0, (float) defaults.Graph_Color_GR, current.Graph_Color_GR);
    graphWaveKnob = makeGraphKnob (2.0, (float) defaults.Graph_Bri_Wave, current.Graph_Bri_Wave);
    graphCurveKnob = makeGraphKnob (4.0, (float) defaults.Graph_Bri_CompC, current.Graph_Bri_CompC);

    graphResetButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    graphResetButton->setStripImage (imageBank2[PictureB::graphReset], fitPicture);
    // Always on top, so it stays above the graph panel and its knobs, whatever is added after it.
    graphResetButton->setAlwaysOnTop (true);
    graphResetButton->button->addListener (this);
    addChildComponent (*graphResetButton);

    graphOptionsButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    // The same picture serves as on and off; only the pressed picture differs.
    graphOptionsButton->setImages (imageBank2[PictureB::graphOptions],
                                   imageBank2[PictureB::graphOptions],
                                   imageBank2[PictureB::graphOptionsPressed],
                                   fitPicture);
    graphOptionsButton->button->addListener (this);
    addAndMakeVisible (*graphOptionsButton);

    meterLayoutArea = clickArea();
    meterLayoutArea->addListener (this);
    meterLayoutArea->setWantsKeyboardFocus (false);
    addAndMakeVisible (*meterLayoutArea);

    meterLayoutButton = std::make_unique<On_Off_Push_Image_Button> (columnDrawMode);
    meterLayoutButton->button->addListener (this);
    addAndMakeVisible (*meterLayoutButton);
    // Added visible and then hidden straight away; the meter-layout button is shown only while
    // processor.compactMeters is set.
    graphOptionsButton->setVisible (false);
    meterLayoutButton->setVisible (processor.compactMeters);

    // Mode selectors: their mode buttons lie in the panel, the selectors above everything.
    compSelector = std::make_unique<Combo_Comp> (processor);
    driveSelector = std::make_unique<Combo_Drive> (processor);
    analogSelector = std::make_unique<Combo_Analog> (processor);
    glueSelector = std::make_unique<Combo_Glue> (processor);
    // Pointers to the unique_ptr members, in the same order as selectorList, so index i pairs each
    // selector with its mode button.
    auto modeButtons = std::array<std::unique_ptr<On_Off_Push_Image_Button>*, 4>{
        &compModeButton, &driveModeButton, &analogModeButton, &glueModeButton};
    const auto selectors = selectorList();
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        auto& selector = *selectors[i];
        // Each selector starts hidden with no open request, and this panel hears its box changes.
        selector.setVisible (false);
        selector.openRequested = false;
        selector.modeBox->addListener (this);

        auto& button = *modeButtons[i];
        button = std::make_unique<On_Off_Push_Image_Button> (modeButtonDrawMode);
        // With true, mouse events from the button's children also reach this panel.
        button->addMouseListener (this, true);
        button->button->addListener (this);
        // Gives the new button its state from the paired selector.
        refreshModeButton (selector, *button);
    }
    // Mode buttons go in first and selectors after them, so every selector lies above every mode
    // button.
    for (auto* button : modeButtonList())
        addAndMakeVisible (*button);
    for (auto* selector : selectors)
        addChildComponent (*selector);

    // Sets the Attack and Release read-outs for the comp mode the box holds now.
    applyCompModeDisplay (compSelector->modeBox->getSelectedId());

    // With true, the mouse events of every child also reach this panel's handlers.
    addMouseListener (this, true);
    addKeyListener (this);
}

// Only the key listener, the selectors' box listeners and the side-chain slider listener are
// removed here. The children themselves are destroyed afterwards with their unique_ptr members.
KnobMaster::~KnobMaster()
{
    removeKeyListener (this);
    for (auto* selector : selectorList())
        selector->modeBox->removeListener (this);
    sideChainSlider->removeListener (this);
}

//==============================================================================
std::unique_ptr<juce::ImageComponent> KnobMaster::makeLamp (PictureB::Name picture)
{
    auto lamp = std::make_unique<juce::ImageComponent>();
    // Stretched to its bounds; it takes no clicks, so clicks fall through to whatever lies
    // beneath.
    lamp->setImage (imageBank2[picture], juce::RectanglePlacement::stretchToFit);
    lamp->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*lamp);
    return lamp;
}

std::unique_ptr<On_Off_Push_Image_Button> KnobMaster::makeSwitch (const char* parameterID,
                                                                  PictureB::Name on,
                                                                  PictureB::Name off,
                                                                  PictureB::Name pressed,
                                                                  std::unique_ptr<ButtonAttachment>& attachment)
{
    auto button = std::make_unique<On_Off_Push_Image_Button> (switchDrawMode);
    // JUCE's attachment dereferences the parameter unchecked.
    if (processor.apvts.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<ButtonAttachment> (processor.apvts, parameterID, *button->button);
    // jassert stops only in debug builds; in other builds a missing parameter leaves the button
    // unattached.
    jassert (attachment != nullptr);
    // The three pictures are on, off and pressed, in that order.
    button->setImages (imageBank2[on], imageBank2[off], imageBank2[pressed], fitPicture);
    button->button->addListener (this);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<Knob_KQ_Mod> KnobMaster::makeModKnob (
    const char* id, int dragDistance, float font, int overdraw, PictureB::Name strip, int frames, int x, int y)
{
    // Every modulated knob gets the same 1200 ms hover delay. The frame count and x/y offsets come
    // from the caller.
    auto knob = std::make_unique<Knob_KQ_Mod> (processor, id, dragDistance, font, hoverDelayMs, overdraw);
    knob->setKnobImage (imageBank2[strip], frames, x, y, 0.5f, false);
    knob->knob->addListener (this);
    addAndMakeVisible (*knob);
    return knob;
}

std::unique_ptr<Knob_KQ_Slider> KnobMaster::makeSliderKnob (
    const char* id, PictureB::Name thumb, PictureB::Name fill, int travel, bool lastFlag, bool rangeTrack)
{
    // All slider knobs share sliderDragDistance (220) and the small label font.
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
    // The knob is made with an empty parameter ID.
    auto knob = std::make_unique<Knob_KQ_Simple_Single> (processor, juce::String(), modDragDistance, 0);
    knob->setImage (imageBank[PictureA::optionKnob], 0, 0, 0.5f);
    // An interval of 0 makes the range continuous from 0 to maximum.
    knob->knob->setRange (0.0, maximum, 0.0);
    knob->setMouseUpOption (resetValue);
    // The saved value, which the graph already draws with, is no change to carry out; one outside
    // the range is brought inside it, and that is carried out once like the user's change. The
    // angle follows the value when the rotation is set.
    const bool clamped = value < 0.0 || value > maximum;
    // Example: the wave knob has a maximum of 2.0. A saved 1.2 is set silently. A saved 2.5 is
    // clamped by the Slider to 2.0, and sliderValueChanged runs once later, asynchronously.
    knob->knob->setValue (value, clamped ? juce::sendNotificationAsync : juce::dontSendNotification);
    // The knob sweeps from -135 to +135 degrees, 270 in all.
    knob->knob->setStartAngle (-135.0);
    knob->knob->setRotationRange (270.0);
    knob->knob->addListener (this);
    addAndMakeVisible (*knob);
    // Added and then hidden; the graph options bring these knobs up.
    knob->setVisible (false);
    return knob;
}

void KnobMaster::setTopBarImage (juce::ImageComponent& target, PictureB::Name picture)
{
    target.setImage (imageBank2[picture], juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void KnobMaster::setSizeMode (int mode, int rowOffset)
{
    // Mode 1 is the normal layout; any other value counts as compact through compactLayout.
    sizeMode = mode;
    yOffset = rowOffset;

    const auto compact = compactLayout();
    const auto set =
        [this] (On_Off_Push_Image_Button& button, PictureB::Name on, PictureB::Name off, PictureB::Name pressed)
    { button.setImages (imageBank2[on], imageBank2[off], imageBank2[pressed], fitPicture); };
    if (compact)
    {
        set (*internalSourceButton,
             PictureB::compactScInternalOn,
             PictureB::compactScInternalOff,
             PictureB::compactScInternalPressed);
        set (*externalSourceButton,
             PictureB::compactScExternalOn,
             PictureB::compactScExternalOff,
             PictureB::compactScExternalPressed);
        set (*scListenButton,
             PictureB::compactScListenOn,
             PictureB::compactScListenOff,
             PictureB::compactScListenPressed);
    }
    else
    {
        set (*internalSourceButton, PictureB::scInternalOn, PictureB::scInternalOff, PictureB::scInternalPressed);
        set (*externalSourceButton, PictureB::scExternalOn, PictureB::scExternalOff, PictureB::scExternalPressed);
        set (*scListenButton, PictureB::scListenOn, PictureB::scListenOff, PictureB::scListenPressed);
    }
    // The button offers the other layout.
    const auto layout = compact ? PictureB::layoutNormal : PictureB::layoutCompact;
    const auto layoutPressed = compact ? PictureB::layoutNormalPressed : PictureB::layoutCompactPressed;
    meterLayoutButton->setImages (imageBank2[layout], imageBank2[layout], imageBank2[layoutPressed], fitPicture);

    // Once the pictures change, the side-chain view is chosen again from the hidden slider's
    // value, as in the constructor.
    if ((int) sideChainSlider->getValue() == 1)
        showExternalSideChain();
    else
        showInternalSideChain();
}

void KnobMaster::bufferImagesOnce()
{
    // The guard makes later calls do nothing. Only the modulated knobs, the lamps and the top-bar
    // pictures are switched to buffered drawing.
    if (imagesBuffered)
        return;

    for (auto* knob : modKnobs())
        knob->bufferKnobImage();
    for (const auto& lampSwitch : lampSwitches())
        lampSwitch.lamp->setBufferedToImage (true);
    for (auto* image : {stepImage.get(),
                        undoRedoImage.get(),
                        slotImage.get(),
                        copySaveImage.get(),
                        menuImage.get(),
                        updateBadge.get()})
        image->setBufferedToImage (true);
    imagesBuffered = true;
}

//==============================================================================
std::array<Knob_KQ_Mod*, 13> KnobMaster::modKnobs() const
{
    // Non-owning pointers in a fixed order; an entry is null if its knob has not been created yet.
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
    // The eleven parameter switches, side-chain pair and Bypass included; the mode buttons are not
    // in this list.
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
    // The order comp, drive, analog, glue must match modeButtonList, since the constructor pairs
    // the two lists by index.
    return {compSelector.get(), driveSelector.get(), analogSelector.get(), glueSelector.get()};
}

std::array<On_Off_Push_Image_Button*, 4> KnobMaster::modeButtonList() const
{
    return {compModeButton.get(), driveModeButton.get(), analogModeButton.get(), glueModeButton.get()};
}

std::array<KnobMaster::LampSwitch, 7> KnobMaster::lampSwitches() const
{
    // Ties the count to the layout table. The entries below must keep the order of
    // Layout::switches: auto gain first, auto release last.
    static_assert (Layout::switches.size() == 7);
    return {{{autoGainButton.get(), autoGainLamp.get()},
             {feedBackButton.get(), feedBackLamp.get()},
             {msModeButton.get(), msModeLamp.get()},
             {stereoLinkButton.get(), stereoLinkLamp.get()},
             {overSamplingButton.get(), overSamplingLamp.get()},
             {autoAttackButton.get(), autoAttackLamp.get()},
             {autoReleaseButton.get(), autoReleaseLamp.get()}}};
}

juce::ImageComponent* KnobMaster::lampOf (const On_Off_Push_Image_Button* button) const
{
    // A linear search over the seven pairs. Any other button, such as Bypass or a side-chain
    // button, gives nullptr.
    for (const auto& lampSwitch : lampSwitches())
        if (lampSwitch.button == button)
            return lampSwitch.lamp;
    return nullptr;
}
