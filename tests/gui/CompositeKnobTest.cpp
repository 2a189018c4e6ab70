#include "CompositeKnobFixture.h"

#include <gtest/gtest.h>

#include <cmath>

// These knobs are never put on the desktop, so the pointer is never over any of them: what the
// knobs do for changes that do not come from the mouse, and their layout rules.

namespace CompositeKnobTests
{
using namespace KnobTest;

TEST (CompositeKnobs, FollowHostChangesAndMoveTheirParameter)
{
    KnobBench s;
    auto mod = s.mod ("Threshold");
    auto slider = s.slider ("Knee");
    auto simple = s.simple ("Ratio");
    ASSERT_NE (mod->attachment, nullptr);
    ASSERT_NE (slider->attachment, nullptr);
    ASSERT_NE (simple->attachment, nullptr);

    // The host moves the parameters: frame, thumb and angle follow.
    s.hostSets ("Threshold", 2.0f);
    s.hostSets ("Knee", 100.0f);
    s.hostSets ("Ratio", 20.0f);
    EXPECT_EQ (mod->knob->sourceY, 136 * mod->knob->frameHeight) << "last frame at the maximum";
    EXPECT_FLOAT_EQ (slider->knob->thumbDestination.getX(), -1.0f + 73.0f);
    EXPECT_NEAR (simple->knob->angle, 135.0 * juce::MathConstants<double>::pi / 180.0, 1e-3);

    s.hostSets ("Threshold", -60.0f);
    s.hostSets ("Knee", 0.0f);
    s.hostSets ("Ratio", 1.0f);
    EXPECT_EQ (mod->knob->sourceY, 0);
    EXPECT_FLOAT_EQ (slider->knob->thumbDestination.getX(), -1.0f);
    EXPECT_NEAR (simple->knob->angle, -135.0 * juce::MathConstants<double>::pi / 180.0, 1e-3);

    // The inner sliders move their parameters once the asynchronous notification has run.
    mod->knob->setValue (-20.0, juce::sendNotificationAsync);
    slider->knob->setValue (40.0, juce::sendNotificationAsync);
    simple->knob->setValue (8.0, juce::sendNotificationAsync);
    EXPECT_TRUE (GuiTest::pumpUntil (
        [&]
        {
            return std::abs (s.plainValue ("Threshold") + 20.0f) < 0.01f &&
                   std::abs (s.plainValue ("Knee") - 40.0f) < 0.01f && std::abs (s.plainValue ("Ratio") - 8.0f) < 0.01f;
        }));
}

TEST (CompositeKnobs, ScaledBounds)
{
    KnobBench s;
    auto mod = s.mod();
    auto slider = s.slider();
    auto simple = s.simple ("");
    auto grey = s.grey();

    // The Threshold strip (140 x 17810, 137 stacked frames) at (6, 3) and 0.5; the Lookahead
    // thumb (46 x 46) with travel 74 at (0, 22); A44 at 0.49; B78 (130 x 130) at (6, 3) and 0.5.
    ASSERT_EQ (mod->knobImage.getBounds(), juce::Rectangle<int> (0, 0, 140, 17810));
    slider->setSliderImages (
        s.bank2[PictureB::lookaheadThumb], s.bank2[PictureB::lookaheadFill], 0, 22, 0.5f, 74, false, true, true);
    ASSERT_EQ (s.bank2[PictureB::lookaheadThumb].getBounds(), juce::Rectangle<int> (0, 0, 46, 46));
    simple->setImage (s.bank[PictureA::optionKnob], 0, 0, 0.49f);

    struct Case
    {
        float scale;
        juce::Rectangle<int> mod, slider, simple, grey;
    };
    const Case cases[] = {
        {1.0f, {6, 3, 70, 65}, {0, 22, 97, 23}, {0, 0, 47, 47}, {6, 3, 65, 65}},
        {1.5f, {9, 5, 105, 98}, {0, 33, 146, 35}, {0, 0, 71, 71}, {9, 5, 98, 98}},
        {2.0f, {12, 6, 140, 130}, {0, 44, 194, 46}, {0, 0, 94, 94}, {12, 6, 130, 130}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        mod->setScale (c.scale);
        slider->setScale (c.scale);
        simple->setScale (c.scale);
        grey->setScale (c.scale);
        EXPECT_EQ (mod->knob->getBounds(), c.mod);
        EXPECT_EQ (slider->knob->getBounds(), c.slider);
        EXPECT_EQ (simple->knob->getBounds(), c.simple);
        EXPECT_EQ (grey->knob->getBounds(), c.grey);

        // The slider is as wide as the scaled thumb plus the scaled travel, so the thumb reaches
        // both ends; the strip's draw size follows the new bounds.
        EXPECT_EQ (slider->knob->scale, c.scale);
        EXPECT_FLOAT_EQ (slider->knob->thumbDestination.getWidth(), (float) c.slider.getWidth() - 74.0f * c.scale);
        EXPECT_EQ (mod->knob->drawWidth, (int) ((float) c.mod.getWidth() + c.scale));
    }
}

TEST (CompositeKnobs, DragExtentFollowsLayoutFactorAndWeight)
{
    KnobBench s;
    auto mod = s.mod();
    auto slider = s.slider();
    auto simple = s.simple ("");

    struct Case
    {
        int distance;
        float layoutFactor;
        double weight;
        int expected;
    };
    // The factor is rounded to single precision first: 1.02 x 0.4 x 250 is 101.99999 in double
    // precision, 102 in single.
    const Case cases[] = {
        {320, 1.02f, 1.0, 326},
        {320, 1.0f, 0.4, 128},
        {320, 1.0f, 2.2, 704},
        {220, 1.02f, 2.2, 493},
        {250, 1.02f, 0.4, 102},
        {220, 1.0f, 1.0, 220},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.distance) + " " + juce::String (c.layoutFactor) + " " + juce::String (c.weight));
        s.processor.layoutFactor = c.layoutFactor;
        UserOptions::update ([&] (UserOptions::Values& v) { v.Option_Slider_Weight = c.weight; });
        mod->dragDistance = slider->dragDistance = simple->dragDistance = c.distance;
        mod->updateDragExtent();
        slider->updateDragExtent();
        simple->updateDragExtent();
        EXPECT_EQ (mod->knob->getMouseDragSensitivity(), c.expected);
        EXPECT_EQ (slider->knob->getMouseDragSensitivity(), c.expected);
        EXPECT_EQ (simple->knob->getMouseDragSensitivity(), c.expected);
    }

    // The constructors apply the rule to their own distance.
    s.processor.layoutFactor = 1.02f;
    UserOptions::update ([] (UserOptions::Values& v) { v.Option_Slider_Weight = 1.0; });
    EXPECT_EQ (s.mod()->knob->getMouseDragSensitivity(), 326);
    EXPECT_EQ (s.slider()->knob->getMouseDragSensitivity(), 224);
}

TEST (CompositeKnobs, TypedEntryNeverGivesTheParameterANonFiniteValue)
{
    KnobBench s;
    auto output = s.mod ("Output");
    auto threshold = s.mod ("Threshold");
    auto knee = s.slider ("Knee");
    auto attack = s.mod ("Attack");
    // The 60s FET display of Attack: 0.1 to 250 ms shown as 0.02 to 0.8.
    attack->setTwoRangeDisplay (2, 1.0f, "", 10.0f, 0.1f, 250.0f, 0.02f, 0.8f);
    attack->setInvertMappedInput (true);

    struct Case
    {
        const char* text;
        juce::Component* knob;
        juce::Label* label;
        juce::Slider* slider;
        const char* parameter;
        double expected;
    };
    const auto row = [] (const char* text, auto& k, const char* id, double expected) {
        return Case{text, k.get(), k->valueLabel.get(), k->knob.get(), id, expected};
    };
    const Case cases[] = {
        row ("12.5", output, "Output", 12.5),
        row ("12.5", threshold, "Threshold", 2.0),
        row ("-75", threshold, "Threshold", -60.0),
        row ("abc", output, "Output", 0.0),
        row ("nan", output, "Output", 0.0),
        row ("inf", output, "Output", 0.0),
        row ("-inf", output, "Output", 0.0),
        row ("1e9999999999", output, "Output", 0.0),
        row ("nan", threshold, "Threshold", 0.0),
        row ("1e9999999999", knee, "Knee", 0.0),
        row ("-inf", knee, "Knee", 0.0),
        row ("55.5", knee, "Knee", 55.5),
        row ("0.8", attack, "Attack", 250.0),
        row ("0.02", attack, "Attack", 0.1),
        row ("nan", attack, "Attack", 0.1), // 0 shown is below the shown minimum
        row ("1e300", attack, "Attack", 250.0),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " <- " + c.text);
        s.hostSets (c.parameter, 1.0f);
        c.label->setText ({}, juce::dontSendNotification); // the read-out may show the same text
        c.label->setText (c.text, juce::sendNotificationSync);
        EXPECT_NEAR (c.slider->getValue(), c.expected, 1e-3);
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return std::abs (s.plainValue (c.parameter) - c.expected) < 1e-3; }))
            << s.plainValue (c.parameter);
        EXPECT_TRUE (std::isfinite (s.parameter (c.parameter).getValue()));
    }
}

// Read-out rules that need no pointer, the same for both knobs.
template <typename Make>
void checkReadOutWithoutPointer (KnobBench& s, Make make, const juce::String& id, float low, float high)
{
    // A change from the host, to whichever of the two values the parameter is not at.
    const auto change = [&] { s.hostSets (id, std::abs (s.plainValue (id) - high) < 1e-3f ? low : high); };
    {
        SCOPED_TRACE ("a change from automation shows the read-out and hides it 800 ms later");
        auto k = make (id, 0);
        const auto start = juce::Time::getMillisecondCounter();
        change();
        EXPECT_TRUE (readOutShown (*k));
        EXPECT_TRUE (k->hidePending);
        EXPECT_TRUE (hideDelayRunning (*k));
        EXPECT_FALSE (k->valueLabel->getText().isEmpty());
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !readOutShown (*k); }));
        // Generous: Wine's timers have been seen to fire a few hundred milliseconds early.
        EXPECT_GE (juce::Time::getMillisecondCounter() - start, 400u);
        EXPECT_FALSE (k->hidePending);
    }
    {
        SCOPED_TRACE ("bulk changes from the preset browser show nothing");
        auto k = make (id, 0);
        s.processor.browserChangingValues = true;
        change();
        s.processor.browserChangingValues = false;
        EXPECT_FALSE (readOutShown (*k));
        EXPECT_FALSE (k->hidePending);
        EXPECT_FALSE (hideDelayRunning (*k));
    }
    for (const int hoverMs : {0, 50})
    {
        SCOPED_TRACE ("a hide re-arms the hover delay only when there is one: " + juce::String (hoverMs));
        auto k = make (id, hoverMs);
        change();
        k->valueShown = true;
        k->hideValueDisplay();
        EXPECT_FALSE (readOutShown (*k));
        EXPECT_EQ (hoverDelayRunning (*k), hoverMs != 0);
        EXPECT_EQ (k->valueShown, hoverMs == 0);
    }
    {
        SCOPED_TRACE ("a release followed by the pointer reaching the read-out hides it at the next paint");
        auto k = make (id, 0);
        change();
        ASSERT_TRUE (readOutShown (*k));
        k->releaseState = 1;
        paintKnob (*k);
        EXPECT_TRUE (readOutShown (*k)) << "not before the pointer got there";
        k->releaseState = 2;
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
        EXPECT_EQ (k->releaseState, 3);
    }
    for (const bool byWheel : {false, true})
    {
        SCOPED_TRACE (byWheel ? "shown by the wheel, hidden once the pointer is off the knob"
                              : "shown by the hover, hidden once the pointer is off the knob");
        auto k = make (id, 50);
        change();
        (byWheel ? k->shownByWheel : k->shownByHover) = true;
        k->valueShown = true;
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
        EXPECT_FALSE (k->shownByHover || k->shownByWheel);
        EXPECT_FALSE (k->valueShown);
        EXPECT_FALSE (hoverDelayRunning (*k));
    }
}

TEST (CompositeKnobs, ReadOutWithoutThePointer)
{
    KnobBench s;
    {
        SCOPED_TRACE ("large knob");
        checkReadOutWithoutPointer (
            s, [&] (const juce::String& id, int hoverMs) { return s.mod (id, hoverMs); }, "Threshold", -40.0f, -10.0f);
    }
    {
        SCOPED_TRACE ("slider");
        checkReadOutWithoutPointer (
            s, [&] (const juce::String& id, int hoverMs) { return s.slider (id, hoverMs); }, "Knee", 10.0f, 60.0f);
    }
}

TEST (CompositeKnobs, DelayedHideActsOnlyWhileAskedFor)
{
    KnobBench s;

    // The large knob's one timer: a hide tick without a pending hide leaves the read-out but
    // ends the delay.
    auto mod = s.mod ("Threshold", 0);
    s.hostSets ("Threshold", -30.0f);
    mod->hidePending = false;
    ASSERT_EQ (mod->timerState, 3);
    fireHide (*mod);
    EXPECT_TRUE (readOutShown (*mod));
    EXPECT_EQ (mod->timerState, 0);
    EXPECT_FALSE (mod->isTimerRunning());

    // The slider's timer 3 acts only while a hide is pending and keeps waiting otherwise.
    auto slider = s.slider ("Knee", 0);
    s.hostSets ("Knee", 30.0f);
    slider->hidePending = false;
    fireHide (*slider);
    EXPECT_TRUE (readOutShown (*slider));
    EXPECT_TRUE (hideDelayRunning (*slider));
    slider->hidePending = true;
    fireHide (*slider);
    EXPECT_FALSE (readOutShown (*slider));
    EXPECT_FALSE (hideDelayRunning (*slider));
    EXPECT_FALSE (slider->hidePending);

    // A wheel step ends a delayed hide (the large knob keeps its state).
    s.hostSets ("Threshold", -20.0f);
    ASSERT_EQ (mod->timerState, 3);
    mod->mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                           {},
                                           {},
                                           0.0f,
                                           0.0f,
                                           0.0f,
                                           0.0f,
                                           0.0f,
                                           mod.get(),
                                           mod.get(),
                                           juce::Time::getCurrentTime(),
                                           {},
                                           juce::Time::getCurrentTime(),
                                           1,
                                           false),
                         {});
    EXPECT_TRUE (mod->shownByWheel);
    EXPECT_FALSE (mod->isTimerRunning());
    EXPECT_EQ (mod->timerState, 3);
}

TEST (CompositeKnobs, OptionKnobWithoutParameter)
{
    KnobBench s;
    auto k = s.simple ("");
    EXPECT_EQ (k->attachment, nullptr);

    // Its owner reads the value through its own slider listener.
    struct Owner : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* slider) override { last = slider->getValue(); }
        double last = -1.0;
    } owner;
    k->knob->setRange (0.8, 2.0);
    k->knob->addListener (&owner);
    k->knob->setValue (1.5, juce::sendNotificationSync);
    EXPECT_EQ (owner.last, 1.5);
    k->knob->removeListener (&owner);

    // The grey knob is attached to nothing either; its picture is the one frame.
    auto grey = s.grey();
    EXPECT_EQ (grey->knob->frameCount, 1);
    EXPECT_EQ (grey->knob->frameWidth, 130);
}

TEST (CompositeKnobs, DestroyedWithReadOutShownAndEditorOpen)
{
    // In a debug build JUCE asserts when a look-and-feel dies while a component still uses it.
    // The knobs are on a window, so the editors can take the keyboard focus.
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    KnobBench s;
    juce::Component stage;
    stage.setBounds (0, 0, 300, 200);
    auto mod = s.mod();
    auto slider = s.slider();
    slider->setTopLeftPosition (150, 0);
    stage.addAndMakeVisible (*mod);
    stage.addAndMakeVisible (*slider);
    GuiTest::DesktopWindow window (stage);

    s.hostSets ("Threshold", -10.0f);
    s.hostSets ("Knee", 50.0f);
    ASSERT_TRUE (readOutShown (*mod) && readOutShown (*slider));
    mod->valueLabel->showEditor();
    slider->valueLabel->showEditor();
    ASSERT_TRUE (mod->valueLabel->isBeingEdited() && slider->valueLabel->isBeingEdited());
    mod.reset();
    slider.reset();
}
} // namespace CompositeKnobTests
