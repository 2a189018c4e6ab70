/*
 * Builds and drives the seven lock switches. updateButtons gives each switch its picture from the
 * processor's lock flag, listens to it, and places it from the layout table and UI scale.
 * showButtons and hideButtons attach or detach the switches, and a click flips the matching flag
 * and picture and raises locksChanged.
 */
#include "Browser_Lock.h"

#include "core/PluginProcessor.h"
#include "gui/layout/LayoutTable.h"

Browser_Lock::Browser_Lock (KQ_Plugin_Template& p)
    : processor (p)
{
    for (auto& b : lockButtons)
        b = std::make_unique<On_Off_Push_Image_Button> (1);
}

Browser_Lock::~Browser_Lock()
{
    // The owned buttons are destroyed after this body runs, so removing the listener here stops
    // any callback into a half-destroyed panel.
    for (auto& b : lockButtons)
        b->button->removeListener (this);
}

void Browser_Lock::updateButtons()
{
    const auto s = processor.currentUiScale;
    const auto h = s * 0.5f;

    for (int k = 1; k <= numSwitches; ++k)
    {
        auto& lockSwitch = getSwitch (k);
        const bool locked = processor.presetLoadLocks[(size_t) (k - 1)];
        lockSwitch.setStripImage (images[locked ? onPicture (k) : offPicture (k)], true);
        // This runs on every updateButtons call; JUCE's listener list does not add a listener
        // twice, so repeated calls never double the clicks.
        lockSwitch.button->addListener (this);

        const auto& off = images[offPicture (k)];
        const auto y = Layout::lockSwitchFirstY + Layout::lockSwitchStep * (float) (k - 1);
        // The position uses the full scale s and the size only half of it: with s 2, an off
        // picture 40 wide and a growth x of 4, the width is (40 + 4) * 1 = 44.
        lockSwitch.setBounds ((int) (Layout::lockSwitchX * s),
                              (int) (y * s),
                              (int) (((float) off.getWidth() + Layout::lockSwitchGrowth.x) * h),
                              (int) (((float) off.getHeight() + Layout::lockSwitchGrowth.y) * h));
    }
}

void Browser_Lock::showButtons()
{
    for (auto& b : lockButtons)
        addAndMakeVisible (*b);
}

void Browser_Lock::hideButtons()
{
    for (auto& b : lockButtons)
        removeChildComponent (b.get());
}

void Browser_Lock::buttonClicked (juce::Button* button)
{
    for (int k = 1; k <= numSwitches; ++k)
    {
        auto& lockSwitch = getSwitch (k);
        if (button != lockSwitch.button.get())
            continue;

        auto& lock = processor.presetLoadLocks[(size_t) (k - 1)];
        // The processor's flag is flipped in place, so it changes at once. locksChanged stays set
        // until other code clears it.
        lock = !lock;
        lockSwitch.setStripImage (images[lock ? onPicture (k) : offPicture (k)], true);
        locksChanged = true;
    }
}
