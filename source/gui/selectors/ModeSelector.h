#pragma once

#include "gui/art/Image_Bank.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class KQ_Plugin_Template;

// What one selector differs in. Buttons and modes are numbered from 1, as the parameter's
// choice IDs are; pictures are Image_Bank members.
struct ModeSelectorTable
{
    static constexpr int maxModes = 9;

    const char* parameterID;
    int modes;
    // Row of the selector geometry in the layout table (Layout::selectors and friends).
    int layoutRow;
    // Picture of the mode button for mode 1..N.
    std::array<PictureA::Name, maxModes> modeImages;
    // Choice button k shows member first + (k - 1) of each set.
    PictureA::Name firstNormal, firstHover, firstAnimation;
    PictureA::Name panelImage;
    std::array<int, maxModes> openingMs, closingMs;
    // The button whose position tells whether a closing has finished.
    int probeButton;
    // Choice button numbers, bottom to top.
    std::array<int, maxModes> stacking;
    // The selector hands its mode to the processor's flavour as soon as the picture changes.
    bool setsAnalogFlavor = false;
};

// An image pop-up chooser for one choice parameter: a transparent overlay as large as the main
// control panel. Open, it darkens the lower part of the panel and lets one square button per
// mode fly out from the mode button; a click on a choice selects that mode through a hidden
// combo box attached to the parameter. Moving the pointer above or beside the pop-up, pressing
// on its empty area, a double-click or a click on the mode button closes it.
class ModeSelector : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    ModeSelector (KQ_Plugin_Template& processor, const ModeSelectorTable& table);
    ~ModeSelector() override;

    // Opens when openRequested is set, else closes.
    void togglePopup();
    // Places the choice buttons for the current scale and animation option.
    void layoutModeButtons();
    // Shows the current mode's picture on the mode button.
    void updateModeImage();
    // Hover pictures of the choice buttons by pointer position.
    void refreshHoverImages();
    // Vertical offset in base units; the caller lays the selector out afterwards.
    void setYOffset (int offset);

    // What the owning panel does with its selectors.
    // Shows the selector if hidden and opens it.
    void openPopup();
    // Brings `mode` and the picture up to date with the box when they differ (a host or preset
    // change whose notification has not arrived yet); true when something changed.
    bool syncModeWithBox();
    // Escape: closes the first visible selector of the list; false when none is visible.
    static bool closeFirstVisible (std::initializer_list<ModeSelector*> selectors);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    const ModeSelectorTable& table;

    bool openRequested = false;
    int mode = 1;
    // Set when the user picks a mode or clicks the mode button; the panel reads and clears it.
    bool modeChosen = false;
    // Set whenever the mode button's picture is updated; the panel reads and clears it.
    bool modeImageChanged = false;
    std::unique_ptr<juce::ComboBox> modeBox;
    int yOffset = 0;

    // Children, public for the owning panel and the tests.
    std::unique_ptr<On_Off_Push_Image_Button> modeButton;
    // In mode order: choiceButtons[k - 1] is choice k.
    std::vector<std::unique_ptr<On_Off_Push_Image_Button>> choiceButtons;
    std::unique_ptr<juce::ImageComponent> panelImage;
    std::unique_ptr<juce::Label> topCatcher, leftCatcher, rightCatcher, panelCatcher;
    std::unique_ptr<juce::Label> dimPanel;
    juce::ComponentAnimator animator;
    juce::Rectangle<int> collapsedBounds;
    std::vector<juce::Rectangle<int>> openingTargets;
    std::vector<bool> imagePending;
    int collapsedX = 0, collapsedY = 0;
    bool hoverRepaint = false;

protected:
    KQ_Plugin_Template& processor;
    Image_Bank images;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    float scale() const;
    // int (base × s), truncated toward zero.
    int t (float base) const;
    void close();
    const juce::Image& normalImage (int button) const;
    const juce::Image& hoverImage (int button) const;
    const juce::Image& animationImage (int button) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSelector)
};
