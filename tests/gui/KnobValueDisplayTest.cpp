/*
 * Tests Knob_KQ_Basic's value read-out: the text each display mode writes, and show and hide
 * acting once without label notifications. It also tests fades that end fully shown or hidden, and
 * guards that check the real pointer position. KnobFixture lays out a knob holding a slider, a
 * value label and a background. The tests call the knob's display methods with these parts and
 * read the label's text, visibility and alpha.
 */
#include "gui/knobs/Knob_KQ_Basic.h"
#include "gui/widgets/CustomLabel.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace KnobValueDisplayTests
{
namespace
{
// A knob with its slider, value label and background, as the composite knobs hold them.
struct KnobFixture
{
    // The slider fills the left 100x100. Label and background share the box at (110, 10, 80, 30),
    // so (150, 20) is over the label and (150, 80) over neither.
    KnobFixture()
    {
        knob.setBounds (0, 0, 200, 100);
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setBounds (0, 0, 100, 100);
        background.setBounds (110, 10, 80, 30);
        label.setBounds (110, 10, 80, 30);
        knob.addAndMakeVisible (slider);
        // Added hidden, so a show is what makes them visible.
        knob.addChildComponent (background);
        knob.addChildComponent (label);
    }

    // Stops any running fade before the label and background are destroyed.
    ~KnobFixture() { knob.animator.cancelAllAnimations (false); }

    Knob_KQ_Basic knob;
    juce::Slider slider;
    CustomLabel label{12.0f};
    juce::ImageComponent background;
};

// Counts text-change notifications; show and hide are expected to send none.
struct CountingListener : juce::Label::Listener
{
    void labelTextChanged (juce::Label*) override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (KnobValueDisplay, ValueTextsByMode)
{
    struct Case
    {
        const char* what;
        int mode, decimals;
        float multiplier;
        double min, max, value;
        const char* expected;
    };
    // Mode 1 writes the number with its decimals and suffix, and a value rounding to zero at up to
    // 3 decimals loses its minus sign. The zero check uses the unmultiplied slider value: -0.004
    // shows "0.0dB" although times 100 it is -0.4. Mode 3 writes the range texts at minTextValue
    // and maxTextValue. Mode 2 maps the 0.1..250 input range onto 0.02..0.8, so 250 gives 0.80.
    const Case cases[] = {
        {"small negative shows plain zero", 1, 1, 1.0f, -10.0, 10.0, -0.04, "0.0dB"},
        {"rounds to a real negative", 1, 1, 1.0f, -10.0, 10.0, -0.06, "-0.1dB"},
        {"zero text, 0 decimals", 1, 0, 1.0f, -10.0, 10.0, -0.49, "0dB"},
        {"zero text, 1 decimal", 1, 1, 1.0f, -10.0, 10.0, -0.049, "0.0dB"},
        {"zero text, 2 decimals", 1, 2, 1.0f, -10.0, 10.0, -0.0049, "0.00dB"},
        {"zero text, 3 decimals", 1, 3, 1.0f, -10.0, 10.0, -0.00049, "0.000dB"},
        {"no zero text at 4 decimals", 1, 4, 1.0f, -10.0, 10.0, -0.00004, "-0.0000dB"},
        {"zero text tests the slider's value", 1, 1, 100.0f, -10.0, 10.0, -0.004, "0.0dB"},
        {"multiplied value", 1, 1, 100.0f, -10.0, 10.0, -0.5, "-50.0dB"},
        {"range text at the minimum", 3, 0, 1.0f, 0.0, 20.0, 0.0, "Off"},
        {"range text at the maximum", 3, 0, 1.0f, 0.0, 20.0, 20.0, "20ms"},
        {"number between the range texts", 3, 0, 1.0f, 0.0, 20.0, 7.0, "7dB"},
        {"mapped maximum", 2, 2, 1.0f, 0.1, 250.0, 250.0, "0.80dB"},
        {"mapped minimum", 2, 2, 1.0f, 0.1, 250.0, 0.1, "0.02dB"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KnobFixture f;
        auto& k = f.knob;
        k.displayMode = c.mode;
        k.decimals = c.decimals;
        k.valueMultiplier = c.multiplier;
        k.suffix = "dB";
        k.mapInMin = 0.1f;
        k.mapInMax = 250.0f;
        k.mapOutMin = 0.02f;
        k.mapOutMax = 0.8f;
        k.minText = "Off";
        k.minTextValue = 0.0;
        k.maxText = "20ms";
        k.maxTextValue = 20.0;
        // The range is set first because the slider clamps values to its range.
        f.slider.setRange (c.min, c.max);
        f.slider.setValue (c.value, juce::dontSendNotification);
        k.displayChangedValue (f.slider, f.label, f.background);
        EXPECT_EQ (f.label.getText(), c.expected);
    }

    // One-sided range texts: the far bound is out of reach, so the maximum shows the number.
    KnobFixture f;
    // Only minText is set, and maxTextValue 30 lies beyond the 0..20 range, so the maximum 20
    // falls through to "20ms".
    f.knob.displayMode = 3;
    f.knob.suffix = "ms";
    f.knob.minText = "Off";
    f.knob.maxTextValue = 30.0;
    f.slider.setRange (0.0, 20.0);
    f.slider.setValue (20.0, juce::dontSendNotification);
    f.knob.displayChangedValue (f.slider, f.label, f.background);
    EXPECT_EQ (f.label.getText(), "20ms");
}

TEST (KnobValueDisplay, ShowAndHideActOnceWithoutNotifyingTheLabel)
{
    KnobFixture f;
    CountingListener listener;
    f.label.addListener (&listener);
    f.knob.displayMode = 1;
    f.slider.setRange (0.0, 10.0);
    f.slider.setValue (3.0, juce::dontSendNotification);

    // Hidden: a hide leaves the text alone.
    f.label.setText ("kept", juce::dontSendNotification);
    f.knob.hideValueDisplay (f.label, f.background);
    EXPECT_EQ (f.label.getText(), "kept");

    f.knob.displayChangedValue (f.slider, f.label, f.background);
    EXPECT_TRUE (f.background.isVisible() && f.label.isVisible());
    EXPECT_EQ (f.label.getText(), "3");

    // A second show while shown does nothing.
    f.label.setVisible (false);
    f.knob.showValueDisplay (f.label, f.background);
    EXPECT_FALSE (f.label.isVisible());
    f.label.setVisible (true);

    f.knob.hideValueDisplay (f.label, f.background);
    EXPECT_FALSE (f.background.isVisible() || f.label.isVisible());
    // A hide from the shown state clears the text; the second hide, already hidden, does not.
    EXPECT_TRUE (f.label.getText().isEmpty());
    f.label.setText ("kept", juce::dontSendNotification);
    f.knob.hideValueDisplay (f.label, f.background);
    EXPECT_EQ (f.label.getText(), "kept");

    // Lets any queued notification arrive before counting.
    GuiTest::pumpPending();
    EXPECT_EQ (listener.changes, 0);
    f.label.removeListener (&listener);
}

TEST (KnobValueDisplay, FadesEndVisibleOrHiddenAndAPlainShowRestoresAlpha)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    KnobFixture f;
    GuiTest::DesktopWindow window (f.knob);
    f.knob.displayMode = 1;
    f.knob.fadeEnabled = true;
    f.slider.setRange (0.0, 10.0);
    f.slider.setValue (4.0, juce::dontSendNotification);

    // Fully shown means both parts are visible at alpha 1 with no fade still running.
    const auto shownFully = [&]
    {
        return f.background.isVisible() && f.label.isVisible() && f.background.getAlpha() == 1.0f &&
               f.label.getAlpha() == 1.0f && !f.knob.animator.isAnimating();
    };

    f.knob.displayChangedValue (f.slider, f.label, f.background);
    EXPECT_TRUE (GuiTest::pumpUntil (shownFully));
    EXPECT_EQ (f.label.getText(), "4");

    f.knob.hideValueDisplay (f.label, f.background);
    EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !f.knob.animator.isAnimating(); }));
    EXPECT_FALSE (f.background.isVisible() || f.label.isVisible());
    EXPECT_TRUE (f.label.getText().isEmpty());

    // After a faded hide, a show without fading must not leave the parts transparent.
    f.knob.fadeEnabled = false;
    f.knob.showValueDisplay (f.label, f.background);
    EXPECT_TRUE (shownFully());
}

TEST (KnobValueDisplay, PointerGuards)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    KnobFixture f;
    GuiTest::DesktopWindow window (f.knob);
    ASSERT_NE (window.peer(), nullptr);
    f.knob.displayMode = 1;
    // The default that a reset away from the label moves the slider to.
    f.knob.defaultValue = 5.0f;
    f.slider.setRange (0.0, 10.0);
    f.slider.setValue (2.0, juce::dontSendNotification);

    GuiTest::SystemPointer pointer (window, f.knob);
    ASSERT_TRUE (pointer.isLocked());
    // The knob checks where the real pointer is, so positions are set through the system pointer.
    const auto pointAt = [&] (juce::Point<float> p) { pointer.mouseMove (p); };

    // Over the label (visible, its background not yet): a reset does nothing, not even a show.
    f.label.setVisible (true);
    pointAt ({150.0f, 20.0f});
    ASSERT_TRUE (f.label.isMouseOver());
    f.knob.resetToDefault (f.slider, f.label, f.background);
    EXPECT_FALSE (f.background.isVisible());
    EXPECT_EQ (f.slider.getValue(), 2.0);
    EXPECT_FALSE (f.knob.valueShown);

    // Typing result while hovering the label: nothing; elsewhere: written and marked shown.
    f.knob.displayEnteredValue (f.slider, f.label, f.background);
    EXPECT_TRUE (f.label.getText().isEmpty());
    EXPECT_FALSE (f.knob.valueShown);
    f.label.setVisible (false);

    // Over the slider: hover and wheel show the value; only the wheel marks it shown.
    pointAt ({50.0f, 50.0f});
    f.knob.displayHoverValue (f.slider, f.label, f.background);
    EXPECT_TRUE (f.background.isVisible());
    EXPECT_EQ (f.label.getText(), "2");
    EXPECT_FALSE (f.knob.valueShown);
    f.knob.displayWheelValue (f.slider, f.label, f.background);
    EXPECT_TRUE (f.knob.valueShown);

    f.knob.valueShown = false;
    // Away from the label, a reset sets the slider to 5, writes "5" and marks the value shown.
    f.knob.resetToDefault (f.slider, f.label, f.background);
    EXPECT_EQ (f.slider.getValue(), 5.0);
    EXPECT_EQ (f.label.getText(), "5");
    EXPECT_TRUE (f.knob.valueShown);

    // No button down: the drag refresh does nothing.
    f.knob.valueShown = false;
    f.knob.hideValueDisplay (f.label, f.background);
    // With no mouse button down, this refresh shows nothing.
    f.knob.refreshValueDisplay (f.slider, f.label, f.background);
    EXPECT_FALSE (f.background.isVisible() || f.knob.valueShown);

    // Editing with the pointer away from the slider: the pop-up leaves the knob's children.
    f.knob.displayChangedValue (f.slider, f.label, f.background);
    f.label.showEditor();
    ASSERT_TRUE (f.label.isBeingEdited());
    pointAt ({150.0f, 80.0f});
    // While editing with the pointer off the slider, label and background are taken out of the
    // knob and the text is cleared.
    f.knob.displayEnteredValue (f.slider, f.label, f.background);
    EXPECT_EQ (f.label.getParentComponent(), nullptr);
    EXPECT_EQ (f.background.getParentComponent(), nullptr);
    EXPECT_TRUE (f.label.getText().isEmpty());
    f.label.hideEditor (true);
    f.knob.hideValueDisplay (f.label, f.background);
    f.knob.showValueDisplay (f.label, f.background);
    // A show after the editor closes puts the label back under the knob.
    EXPECT_EQ (f.label.getParentComponent(), &f.knob);
}
} // namespace KnobValueDisplayTests
