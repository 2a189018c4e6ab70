#pragma once

#include "gui/art/Image_Bank.h"
#include "gui/widgets/On_Off_Push_Image_Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;

// The preset-load lock panel: seven picture switches, one per parameter group, each flipping one
// of the processor's preset-load locks 1 to 7. It only changes the flags and raises locksChanged;
// the editor stores them in the settings file. Message thread only.
class Browser_Lock : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int numSwitches = 7;

    explicit Browser_Lock (KQ_Plugin_Template& processor);
    ~Browser_Lock() override;

    void updateButtons();
    void showButtons();
    void hideButtons();

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void buttonClicked (juce::Button* button) override;

    On_Off_Push_Image_Button& getSwitch (int k) { return *lockButtons[(size_t) (k - 1)]; }

    // The pictures of switch k (1 to 7): an on and off pair each, from Threshold's.
    static PictureA::Name onPicture (int k) { return PictureA::lockThresholdOn + 2 * (k - 1); }
    static PictureA::Name offPicture (int k) { return PictureA::lockThresholdOff + 2 * (k - 1); }

    std::array<std::unique_ptr<On_Off_Push_Image_Button>, numSwitches> lockButtons;
    bool locksChanged = false;

private:
    KQ_Plugin_Template& processor;
    Image_Bank images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Browser_Lock)
};
