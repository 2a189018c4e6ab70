/*
 * Tests the lock panel: switch positions at scale 1 and that each switch flips only its own
 * preset-load lock without loading anything. The fixture builds the panel on a test processor and
 * compares a switch's current picture against the Image_Bank picture for that state.
 */
#include "gui/browser/Browser_Lock.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace LockPanelTests
{
namespace
{
struct LockPanelTest : ::testing::Test
{
    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor test;
    KQ_Plugin_Template& processor = test.processor;
    // Declared after processor, so it is built once the reference is bound.
    Browser_Lock panel{processor};
    Image_Bank bank;

    LockPanelTest() { panel.setBounds (0, 0, 250, 300); }

    bool showsPicture (int k, PictureA::Name member)
    {
        return panel.getSwitch (k).button->currentImage == bank[member];
    }
};
} // namespace

TEST_F (LockPanelTest, GeometryAtScaleOne)
{
    processor.currentUiScale = 1.0f;
    panel.updateButtons();
    // Switch 1 at y 61 and switch 7 at y 229 put successive switches 28 pixels apart.
    EXPECT_EQ (panel.getSwitch (1).getBounds(), juce::Rectangle<int> (18, 61, 75, 17));
    EXPECT_EQ (panel.getSwitch (7).getBounds(), juce::Rectangle<int> (18, 229, 99, 17));
}

TEST_F (LockPanelTest, SwitchesFlipOnlyTheirOwnLock)
{
    processor.presetLoadLocks[4] = true; // as read from the settings file
    processor.presetLoadLocks[9] = true; // a placeholder lock
    panel.updateButtons();
    panel.showButtons();
    // Switch k shows lock k - 1, so lock[4] lights switch 5.
    EXPECT_TRUE (showsPicture (5, Browser_Lock::onPicture (5)));
    EXPECT_TRUE (showsPicture (3, Browser_Lock::offPicture (3)));

    // A changed parameter that must survive shows that no click loads a preset.
    const auto mix = processor.apvts.getParameter ("Master Mix");
    mix->setValueNotifyingHost (0.25f);
    const auto before = processor.presetLoadLocks;

    auto* inner = panel.getSwitch (3).button.get();
    inner->triggerClick();
    GuiTest::pumpUntil ([&] { return panel.locksChanged; });
    ASSERT_TRUE (panel.locksChanged);
    EXPECT_TRUE (processor.presetLoadLocks[2]);
    EXPECT_TRUE (showsPicture (3, Browser_Lock::onPicture (3)));

    // A direct call flips lock[2] back, restoring the saved locks.
    panel.buttonClicked (inner);
    EXPECT_EQ (processor.presetLoadLocks, before);
    EXPECT_TRUE (showsPicture (3, Browser_Lock::offPicture (3)));
    EXPECT_TRUE (panel.locksChanged);

    // Lock indices 7 and beyond, including the set lock[9], belong to no switch and stay as they
    // were.
    for (int k = 1; k <= 7; ++k)
        panel.buttonClicked (panel.getSwitch (k).button.get());
    for (size_t i = 7; i < processor.presetLoadLocks.size(); ++i)
        EXPECT_EQ (processor.presetLoadLocks[i], before[i]) << "lock " << i + 1;
    EXPECT_EQ (mix->getValue(), 0.25f) << "a click loads nothing";

    panel.hideButtons();
    EXPECT_EQ (panel.getNumChildComponents(), 0);
}
} // namespace LockPanelTests
