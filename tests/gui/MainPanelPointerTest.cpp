#include "MainPanelFixture.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

// The panel asks the window system which child the pointer is over, so these tests put it on a
// desktop window of the suite's display and move the system pointer; they take turns with the
// other pointer tests through the shared pointer lock.

namespace MainPanelPointerTests
{
using namespace PanelTest;

namespace
{
// Mouse events as the window system would send them, the system pointer placed first. The
// message loop runs only while no button is held.
class PointerDriver
{
public:
    explicit PointerDriver (juce::Component& topLevel)
        : window (topLevel)
        , turn (window, topLevel)
    {
    }

    ~PointerDriver() { juce::ModifierKeys::currentModifiers = {}; }

    bool ready() const { return window.peer() != nullptr && turn.isLocked(); }

    void moveTo (juce::Point<float> p)
    {
        turn.place (p);
        window.send (p, {});
        GuiTest::pumpPending();
    }

    void press (juce::Point<float> p)
    {
        moveTo (p);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;
        window.send (p, juce::ModifierKeys::leftButtonModifier);
    }

    void dragTo (juce::Point<float> p) { window.send (p, juce::ModifierKeys::leftButtonModifier); }

    void release (juce::Point<float> p)
    {
        window.send (p, {});
        juce::ModifierKeys::currentModifiers = {};
        GuiTest::pumpPending();
    }

    // The next press starts a click of its own, not a double-click with the previous one.
    void separateClicks() { window.separateClicks(); }

private:
    GuiTest::DesktopWindow window;
    GuiTest::SystemPointer turn;
};

juce::Point<float> centreOf (const juce::Component& c, const juce::Component& top)
{
    return top.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
}

template <typename Knob>
void showReadOut (Knob& k)
{
    k.showValueDisplay (*k.valueLabel, *k.background);
}
} // namespace

TEST (MainPanelPointer, NeighboursSwitchesAndTopBar)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    PanelBench b;
    auto& k = b.build();
    // Away from the screen's corner, where other tests' windows open.
    k.setTopLeftPosition (200, 200);
    PointerDriver pointer (k);
    ASSERT_TRUE (pointer.ready());
    const juce::Point<float> empty (420.0f, 150.0f); // over the graph area: only the catcher

    {
        SCOPED_TRACE ("neighbour rule");
        struct Case
        {
            const char* name;
            Knob_KQ_Basic* shown;
            std::function<void()> show;
            juce::Component* target;
            bool hides;
        };
        const Case cases[] = {
            {"Input, pointer to SC Filter",
             k.inputKnob.get(),
             [&] { showReadOut (*k.inputKnob); },
             k.scFilterKnob->knob.get(),
             true},
            {"SC Filter, pointer to Input",
             k.scFilterKnob.get(),
             [&] { showReadOut (*k.scFilterKnob); },
             k.inputKnob->knob.get(),
             true},
            {"Attack, pointer to Auto Attack",
             k.attackKnob.get(),
             [&] { showReadOut (*k.attackKnob); },
             k.autoAttackButton.get(),
             true},
            {"Threshold, pointer to Output (not a neighbour)",
             k.thresholdKnob.get(),
             [&] { showReadOut (*k.thresholdKnob); },
             k.outputKnob->knob.get(),
             false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            pointer.moveTo (empty);
            c.show();
            const auto* label = c.shown == k.inputKnob.get()      ? k.inputKnob->valueLabel.get()
                                : c.shown == k.scFilterKnob.get() ? k.scFilterKnob->valueLabel.get()
                                : c.shown == k.attackKnob.get()   ? k.attackKnob->valueLabel.get()
                                                                  : k.thresholdKnob->valueLabel.get();
            ASSERT_TRUE (label->isVisible());
            pointer.moveTo (centreOf (*c.target, k));
            EXPECT_EQ (label->isVisible(), !c.hides);
        }
        k.thresholdKnob->hideValueDisplay();
    }

    {
        SCOPED_TRACE ("a click on Bypass is an edit");
        pointer.moveTo (empty);
        b.processor.controlEdited = false;
        const auto bypass = k.bypassButton->getBounds().toFloat();
        // The drawn button, between the blockers and below the Master Mix knob's box.
        const juce::Point<float> onButton (bypass.getX() + 56.0f, bypass.getY() + 45.0f);
        pointer.press (onButton);
        pointer.release (onButton);
        EXPECT_TRUE (b.processor.controlEdited);
        EXPECT_EQ (b.plainValue (ParamIds::bypass), 1.0f);
        EXPECT_TRUE (b.processor.parameterCache.bypass.load());
    }

    {
        SCOPED_TRACE ("pressing previous shows its pressed picture until the pointer leaves");
        pointer.separateClicks();
        const auto previous = centreOf (*k.previousArea, k);
        pointer.press (previous);
        EXPECT_TRUE (k.stepImage->getImage() == b.bank2[PictureB::stepPrevious]);
        pointer.dragTo (empty);
        pointer.release (empty);
        pointer.moveTo (empty);
        EXPECT_TRUE (k.stepImage->getImage() == b.bank2[PictureB::step]);
    }

    {
        SCOPED_TRACE ("a lamp switch shows its pressed picture alone");
        b.hostSets (ParamIds::autoGain, 1.0f);
        ASSERT_TRUE (k.autoGainLamp->isVisible());
        pointer.separateClicks();
        const auto onSwitch = centreOf (*k.autoGainButton, k);
        pointer.press (onSwitch);
        EXPECT_FALSE (k.autoGainLamp->isVisible());
        pointer.release (onSwitch);
        pointer.moveTo (empty);
        b.paint();
        // Released on the switch: it turned off, so the lamp stays off.
        EXPECT_EQ (k.autoGainLamp->isVisible(), k.autoGainButton->button->getToggleState());
    }
}

// A user's drag on the Threshold knob of a real editor: one gesture around the changes, and the
// transfer curve settles only once the knob is left alone.
TEST (MainPanelPointer, ThresholdDragEndToEnd)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs an X display (tools/with-display.sh)";

    GuiTest::TemporaryFolders folders;
    GuiTest::TestProcessor host;
    auto& p = host.processor;
    p.settingsLoaded = true;
    p.savedUiScale = 1.0f;
    auto& threshold = *p.apvts.getParameter (ParamIds::threshold);
    threshold.setValueNotifyingHost (0.5f);

    struct Recorder : juce::AudioProcessorListener
    {
        explicit Recorder (int i)
            : index (i)
        {
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override
        {
            if (i == index)
                events.add ("change");
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override
        {
            if (i == index)
                events.add ("begin");
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override
        {
            if (i == index)
                events.add ("end");
        }
        int index;
        juce::StringArray events;
    } recorder (threshold.getParameterIndex());
    p.addListener (&recorder);

    {
        KQ_Plugin_Template_Editor editor (p);
        editor.setTopLeftPosition (200, 200);
        PointerDriver pointer (editor);
        ASSERT_TRUE (pointer.ready());
        auto& panel = EditorTestAccess::mainPanel (editor);
        const auto before = threshold.getValue();
        const auto start = centreOf (*panel.thresholdKnob->knob, editor);
        const juce::Point<float> away (420.0f, 150.0f);

        juce::Image canvas (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (canvas);
        // A paint with no knob held settles the curves the new editor marked, as the window's
        // first paint does (where it arrives, and whenever it does).
        panel.paint (g);
        ASSERT_FALSE (p.thresholdCurveDirty || p.ratioCurveDirty || p.kneeCurveDirty);

        pointer.press (start);
        for (int step = 1; step <= 8; ++step)
            pointer.dragTo (start - juce::Point<float> (0.0f, 5.0f * (float) step));
        // While the knob is held the curve stays marked.
        p.thresholdCurveDirty = true;
        p.curveUpdateRequested = false;
        panel.paint (g);
        EXPECT_TRUE (p.thresholdCurveDirty.load());
        EXPECT_FALSE (p.curveUpdateRequested);
        pointer.release (start - juce::Point<float> (0.0f, 40.0f));

        EXPECT_GT (threshold.getValue(), before);
        pointer.moveTo (away);
        // The editor's own paints may already have settled it; mark it again.
        p.thresholdCurveDirty = true;
        p.curveUpdateRequested = false;
        panel.paint (g);
        EXPECT_FALSE (p.thresholdCurveDirty.load());
        EXPECT_TRUE (p.curveUpdateRequested);
    }
    p.removeListener (&recorder);

    const auto begin = recorder.events.indexOf ("begin");
    const auto end = recorder.events.indexOf ("end");
    ASSERT_GE (begin, 0) << recorder.events.joinIntoString (" ").toStdString();
    ASSERT_GT (end, begin) << recorder.events.joinIntoString (" ").toStdString();
    EXPECT_EQ (recorder.events.indexOf ("change", false, begin), begin + 1)
        << recorder.events.joinIntoString (" ").toStdString();
}
} // namespace MainPanelPointerTests
