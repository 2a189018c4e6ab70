/*
 * Tests the editor that a CustomLabel opens under LabelLookAndFeel: its editing colours, and how
 * the Center_TextEditor keeps itself centred in its parent as its size or text changes.
 * centredBounds works out the expected place from the editor's text size and the parent's size,
 * and settled compares it with the editor's bounds. BoundsRecorder logs each move or resize, so a
 * test can see the intermediate passes and not just the final place.
 */
#include "gui/widgets/CustomLabel.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ValueLabelTests
{
namespace
{
// Records every bounds the editor takes.
struct BoundsRecorder : juce::ComponentListener
{
    explicit BoundsRecorder (juce::Component& c)
        : component (c)
    {
        // The destructor removes the listener again, so a recorder must not outlive the component
        // it refers to.
        component.addComponentListener (this);
    }
    ~BoundsRecorder() override { component.removeComponentListener (this); }
    void componentMovedOrResized (juce::Component& c, bool, bool) override { bounds.push_back (c.getBounds()); }

    juce::Component& component;
    std::vector<juce::Rectangle<int>> bounds;
};

// Where the editor belongs for its text holder's current size.
juce::Rectangle<int> centredBounds (juce::TextEditor& editor)
{
    const auto* parent = editor.getParentComponent();
    const double w = editor.getTextWidth(), h = editor.getTextHeight();
    // The (int) casts truncate toward zero. For example, a 60 x 16 parent with text 20 x 12 gives
    // x = 30 - 10 - 1.5 = 18.5, so 18; y = 8 - 6 - 1.3 = 0.7, so 0; and a size of 23 x 12.
    return {(int) (parent->getWidth() * 0.5 - w * 0.5 - 1.5),
            (int) (parent->getHeight() * 0.5 - h * 0.5 - 1.3),
            (int) (w + 3.0),
            (int) h};
}

bool settled (juce::TextEditor& editor) { return editor.getBounds() == centredBounds (editor); }
} // namespace

TEST (ValueLabel, StartsWithScaledKnobFontAndOpensCentredEditorInEditingColours)
{
    LabelLookAndFeel lookAndFeel;
    CustomLabel label (12.0f);
    // The 12 passed in comes out scaled by 1.1, which gives 13.2.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.2f);
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());

    label.setLookAndFeel (&lookAndFeel);
    label.setFont (label.getFont().withHeight (10.0f));
    label.setBounds (0, 0, 40, 14);
    label.showEditor();
    auto* editor = dynamic_cast<Center_TextEditor*> (label.getCurrentTextEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xFFE8AC2A));
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId).getAlpha(), 0);
    EXPECT_TRUE (settled (*editor));

    // The first pass from a 24 x 16 editor, whose holder is then 20 x 14.
    {
        BoundsRecorder recorder (*editor);
        // bounds[0] is this resize itself. bounds[1] is the editor's first recentring pass, made
        // before setBounds returns.
        editor->setBounds (0, 0, 24, 16);
        ASSERT_GE (recorder.bounds.size(), 2u);
        EXPECT_EQ (recorder.bounds[1], juce::Rectangle<int> (8, -1, 23, 14));
    }
    EXPECT_TRUE (settled (*editor));
    label.hideEditor (true);
    // The look-and-feel is detached before the local one is destroyed at the end of scope.
    label.setLookAndFeel (nullptr);
}

TEST (ValueLabel, EditorRecentresAfterEveryChangeAndSettles)
{
    // Typing: the editor hears of each change through the message loop.
    juce::Component parent;
    parent.setBounds (0, 0, 60, 16);
    Center_TextEditor editor ("value");
    parent.addAndMakeVisible (editor);
    editor.setBounds (parent.getLocalBounds());
    ASSERT_TRUE (settled (editor));

    int lastWidth = editor.getWidth();
    for (const char* typed : {"1", "2", "3", ".", "5"})
    {
        editor.insertTextAtCaret (typed);
        // Recentring after typing arrives through the message loop, so the check has to pump it.
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return settled (editor); })) << typed;
        EXPECT_GT (editor.getWidth(), lastWidth) << typed;
        lastWidth = editor.getWidth();
    }

    // A long text in a wide label at a large scale: settled as soon as the editor opens, and one
    // more pass changes nothing.
    LabelLookAndFeel lookAndFeel;
    CustomLabel label (12.0f);
    label.setLookAndFeel (&lookAndFeel);
    // Five times the scaled 12-point height, in a label five times 40 x 14.
    label.setFont (label.getFont().withHeight (12.0f * 1.1f * 5.0f));
    label.setBounds (0, 0, 40 * 5, 14 * 5);
    label.setText ("-123.4567 dB", juce::dontSendNotification);
    label.showEditor();
    auto* opened = dynamic_cast<Center_TextEditor*> (label.getCurrentTextEditor());
    ASSERT_NE (opened, nullptr);
    EXPECT_TRUE (settled (*opened));
    {
        BoundsRecorder recorder (*opened);
        opened->recentre();
        // JUCE reports no move when the bounds are unchanged, so an empty log means recentre left
        // the editor where it was.
        EXPECT_TRUE (recorder.bounds.empty());
    }
    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}
} // namespace ValueLabelTests
