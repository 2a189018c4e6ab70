#pragma once

#include "gui/art/Image_Bank.h"
#include "gui/knobs/Knob_Grey.h"
#include "gui/knobs/Knob_KQ_Mod.h"
#include "gui/knobs/Knob_KQ_Simple_Single.h"
#include "gui/knobs/Knob_KQ_Slider.h"
#include "gui/selectors/ModeSelectors.h"
#include "gui/widgets/CustomLabel.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class KQ_Plugin_Template;

// The main control panel: every parameter control of the plug-in (film-strip knobs, slider
// knobs, switches and the four mode selectors), the click areas of the top bar that the preset
// bar uses, the graph options, the switch lamps and the update badge. Held by the preset bar.
// Construction is in KnobMaster.cpp, layout in KnobMasterLayout.cpp, events in
// KnobMasterEvents.cpp.
class KnobMaster : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public juce::Label::Listener,
                   public juce::KeyListener,
                   public juce::ComboBox::Listener
{
public:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    explicit KnobMaster (KQ_Plugin_Template& processor);
    ~KnobMaster() override;

    // The process-wide "a newer version exists" flag of the update checker, which the badge
    // follows.
    static std::atomic<bool>& updateFlag();

    //==============================================================================
    // Layout (KnobMasterLayout.cpp).
    void resized() override;
    // Places every child for the current UI scale and layout, ending with the main row.
    void layoutControls();
    // The compressor knob row and its switches for the input arrangement (mono or stereo);
    // clears the processor's pending panel refresh.
    void layoutMainRow();

    // Stores the layout mode (1 normal, other values compact) and the lower rows' offset, and
    // gives the side-chain column and the meter-layout button their pictures for it.
    void setSizeMode (int mode, int rowOffset);
    // Switches the panel's pictures to buffered drawing, once.
    void bufferImagesOnce();

    //==============================================================================
    // Option refresh and operations for the preset bar (KnobMasterEvents.cpp).
    // Input and Output show a window of their range (1: +-30 dB, 2: +-10 dB, 3: +-5 dB).
    void applyRangeOption (int range);
    // Drag distances of the knobs for the current layout factor and slider weight.
    void applySliderWeight();
    // Turns SC Listen off after a preset step, an A/B swap, undo or redo.
    void resetScListen();

    //==============================================================================
    // Events (KnobMasterEvents.cpp).
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;
    void labelTextChanged (juce::Label*) override {}
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;
    void comboBoxChanged (juce::ComboBox*) override;

    // Mode buttons and selectors follow the boxes; the Attack and Release read-outs follow
    // Comp Mode.
    void pollModeSelectors();
    void applyCompModeDisplay (int compModeId);
    void refreshModeButton (ModeSelector& selector, On_Off_Push_Image_Button& button);
    void refreshAutoAttackView();
    void refreshAutoReleaseView();
    void showExternalSideChain();
    void showInternalSideChain();
    void showSideChainSource (bool external);
    void hideGraphOptions();
    void cancelPendingHovers();
    void hideIdleValueDisplays();

    //==============================================================================
    KQ_Plugin_Template& processor;
    juce::UndoManager* undoManager = nullptr;

    // Built in this order, so the first opening decodes both banks.
    Image_Bank_2 imageBank2;
    Image_Bank imageBank;
    LabelLookAndFeel labelLookAndFeel;

    std::unique_ptr<juce::Label> backgroundCatcher;

    // Top bar.
    std::unique_ptr<juce::ImageComponent> undoRedoImage, stepImage, slotImage, copySaveImage, menuImage, updateBadge;
    std::unique_ptr<juce::TextButton> undoArea, redoArea, previousArea, nextArea, slotAArea, slotBArea, copyArea,
        saveArea, menuArea, titleArea, updateArea;

    bool updateBadgePending = true;
    bool imagesBuffered = false;
    int sizeMode = 1;
    int yOffset = 0;

    // Graph options.
    std::unique_ptr<On_Off_Push_Image_Button> graphOptionsButton, meterLayoutButton;
    std::unique_ptr<juce::TextButton> meterLayoutArea;
    std::unique_ptr<Knob_KQ_Simple_Single> graphBackKnob, graphColourKnob, graphWaveKnob, graphCurveKnob;
    std::unique_ptr<On_Off_Push_Image_Button> graphResetButton;
    std::unique_ptr<juce::ImageComponent> graphPanel;
    std::unique_ptr<juce::Label> graphHoverZone;
    bool graphBackChanged = false, graphColourChanged = false, graphWaveChanged = false, graphCurveChanged = false;

    // Mode selectors and the panel's mode buttons.
    std::unique_ptr<Combo_Comp> compSelector;
    std::unique_ptr<On_Off_Push_Image_Button> compModeButton;
    std::unique_ptr<Combo_Drive> driveSelector;
    std::unique_ptr<On_Off_Push_Image_Button> driveModeButton;
    std::unique_ptr<Combo_Analog> analogSelector;
    std::unique_ptr<On_Off_Push_Image_Button> analogModeButton;
    std::unique_ptr<Combo_Glue> glueSelector;
    std::unique_ptr<On_Off_Push_Image_Button> glueModeButton;

    // Knobs.
    std::unique_ptr<Knob_KQ_Slider> lookaheadKnob, kneeKnob, peakRmsKnob, rangeKnob, noiseKnob;
    std::unique_ptr<Knob_KQ_Mod> thresholdKnob, ratioKnob;
    std::unique_ptr<Knob_Grey> attackGreyKnob;
    std::unique_ptr<Knob_KQ_Mod> attackKnob;
    std::unique_ptr<Knob_Grey> releaseGreyKnob;
    std::unique_ptr<Knob_KQ_Mod> releaseKnob, punchKnob, grooveKnob, imagerKnob, outputKnob, preampMixKnob, glueMixKnob,
        masterMixKnob, inputKnob, scFilterKnob;

    // Switches, each followed by its attachment.
    std::unique_ptr<On_Off_Push_Image_Button> autoAttackButton;
    std::unique_ptr<ButtonAttachment> autoAttackAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> autoReleaseButton;
    std::unique_ptr<ButtonAttachment> autoReleaseAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> internalSourceButton, externalSourceButton;
    std::unique_ptr<juce::Slider> sideChainSlider;
    std::unique_ptr<SliderAttachment> sideChainAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> scListenButton;
    std::unique_ptr<ButtonAttachment> scListenAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> autoGainButton;
    std::unique_ptr<ButtonAttachment> autoGainAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> feedBackButton;
    std::unique_ptr<ButtonAttachment> feedBackAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> msModeButton;
    std::unique_ptr<ButtonAttachment> msModeAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> stereoLinkButton;
    std::unique_ptr<ButtonAttachment> stereoLinkAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> overSamplingButton;
    std::unique_ptr<ButtonAttachment> overSamplingAttachment;
    std::unique_ptr<On_Off_Push_Image_Button> bypassButton;
    std::unique_ptr<ButtonAttachment> bypassAttachment;

    // Lamps beside the switches, shown while the switch is on.
    std::unique_ptr<juce::ImageComponent> autoAttackLamp, autoReleaseLamp, autoGainLamp, feedBackLamp, msModeLamp,
        stereoLinkLamp, overSamplingLamp;

    // A switch and the lamp beside it.
    struct LampSwitch
    {
        On_Off_Push_Image_Button* button;
        juce::ImageComponent* lamp;
    };

    std::array<std::unique_ptr<juce::Label>, 2> bypassBlockers;

    // Fixed values of the layout and option code.
    static constexpr int modDragDistance = 320;
    static constexpr int outputDragDistance = 290;
    static constexpr int mixDragDistance = 350;
    static constexpr int sliderDragDistance = 220;
    static constexpr float largeLabelFont = 12.0f;
    static constexpr float mixLabelFont = 11.0f;
    static constexpr float smallLabelFont = 11.5f;
    static constexpr int hoverDelayMs = 1200;

    // Groups the handlers and layout walk through.
    std::array<Knob_KQ_Mod*, 13> modKnobs() const;
    std::array<Knob_KQ_Slider*, 5> sliderKnobList() const;
    std::array<On_Off_Push_Image_Button*, 11> switchList() const;
    // The seven switches with a lamp, in the order of Layout::switches.
    std::array<LampSwitch, 7> lampSwitches() const;
    std::array<Knob_KQ_Simple_Single*, 4> graphKnobList() const;
    std::array<ModeSelector*, 4> selectorList() const;
    std::array<On_Off_Push_Image_Button*, 4> modeButtonList() const;

private:
    bool compactLayout() const { return sizeMode != 1; }
    // The lamp of one of the seven lamp switches, or nullptr.
    juce::ImageComponent* lampOf (const On_Off_Push_Image_Button* button) const;
    std::unique_ptr<On_Off_Push_Image_Button> makeSwitch (const char* parameterID,
                                                          PictureB::Name on,
                                                          PictureB::Name off,
                                                          PictureB::Name pressed,
                                                          std::unique_ptr<ButtonAttachment>& attachment);
    std::unique_ptr<juce::ImageComponent> makeLamp (PictureB::Name picture);
    std::unique_ptr<Knob_KQ_Mod> makeModKnob (
        const char* id, int dragDistance, float font, int overdraw, PictureB::Name strip, int frames, int x, int y);
    std::unique_ptr<Knob_KQ_Slider> makeSliderKnob (
        const char* id, PictureB::Name thumb, PictureB::Name fill, int travel, bool lastFlag, bool rangeTrack);
    std::unique_ptr<Knob_KQ_Simple_Single> makeGraphKnob (double maximum, float resetValue, double value);
    void setTopBarImage (juce::ImageComponent& image, PictureB::Name picture);
    void layoutValueDisplays (float s);
    void refreshSwitchLamp (On_Off_Push_Image_Button& button);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobMaster)
};
