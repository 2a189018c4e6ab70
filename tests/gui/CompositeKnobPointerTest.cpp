#include "CompositeKnobFixture.h"

#include <gtest/gtest.h>

#include <cmath>

// The knobs ask the window system where the pointer is and move it themselves, so these tests
// put them on a desktop window of the suite's display and move the system pointer; they take
// turns with the other pointer tests through the shared pointer lock.

namespace CompositeKnobPointerTests
{
using namespace KnobTest;

namespace
{
// Mouse events as the window system would send them, with the system pointer placed at each
// position first. The message loop runs only while no button is held, so a real pointer event
// that a warp causes (it carries no button) never ends a drag the test is making.
class PointerDriver
{
public:
    explicit PointerDriver (juce::Component& topLevel)
        : top (topLevel)
        , window (top)
        , turn (window, top)
    {
    }

    ~PointerDriver() { juce::ModifierKeys::currentModifiers = {}; }

    bool ready() const { return window.peer() != nullptr && turn.isLocked(); }

    void moveTo (juce::Point<float> p)
    {
        turn.place (p);
        window.send (p, {});
        settle();
    }

    void press (juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        moveTo (p);
        held = keys.withoutMouseButtons();
        juce::ModifierKeys::currentModifiers = held;
        window.send (p, held.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    // Moves with the button held; the system pointer is left alone, as while it is hidden.
    void dragTo (juce::Point<float> p) { window.send (p, held.withFlags (juce::ModifierKeys::leftButtonModifier)); }

    void release (juce::Point<float> p)
    {
        window.send (p, held);
        held = {};
        juce::ModifierKeys::currentModifiers = {};
        settle();
    }

    void click (juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        press (p, keys);
        release (p);
    }

    void wheel (juce::Point<float> p, float deltaY)
    {
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        window.wheel (p, details);
    }

    // The next press starts a click of its own, not a double-click with the previous one.
    void separateClicks() { window.separateClicks(); }

    // The pointer's position in `top`'s coordinates.
    juce::Point<float> position() const
    {
        return top.getLocalPoint (nullptr, juce::Desktop::getMousePosition().toFloat());
    }

private:
    // Whatever the event started and the message loop already holds has run.
    static void settle() { GuiTest::pumpPending(); }

    juce::Component& top;
    GuiTest::DesktopWindow window;
    GuiTest::SystemPointer turn;
    juce::ModifierKeys held;
};

// A top-level component away from the screen's corner, where other tests' windows open, and
// inside the Windows suite's smaller screen (1280 x 1024) also at a global scale of 1.5.
struct Stage : juce::Component
{
    Stage() { setBounds (200, 200, 420, 300); }
};

struct GlobalScale
{
    explicit GlobalScale (float scale) { juce::Desktop::getInstance().setGlobalScaleFactor (scale); }
    ~GlobalScale() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }
};

juce::Point<float> centreOf (const juce::Component& c, const juce::Component& top)
{
    return top.getLocalPoint (c.getParentComponent(), c.getBounds().getCentre().toFloat());
}

bool near (juce::Point<float> a, juce::Point<float> b) { return a.getDistanceFrom (b) <= 1.5f; }

// One knob kind for the read-out walk-through.
struct ReadOutKind
{
    const char* name;
    const char* parameter;
    juce::Point<float> dragStep; // a step that raises the value
    float otherValue;            // a value away from the display default
    float displayDefault;
    juce::Point<float> hiddenLabelPoint; // on the knob, off the inner slider and the read-out
};

template <typename Knob>
void walkThroughReadOut (KnobBench& s, std::unique_ptr<Knob> k, const ReadOutKind& kind)
{
    Stage stage;
    k->setTopLeftPosition (20, 20);
    stage.addAndMakeVisible (*k);
    PointerDriver pointer (stage);
    ASSERT_TRUE (pointer.ready());

    const auto inner = centreOf (*k->knob, stage);
    // The read-out becomes the knob's child only when first shown.
    const auto readOut = k->getPosition().toFloat() + k->valueLabel->getBounds().getCentre().toFloat();
    const auto hidden = k->getPosition().toFloat() + kind.hiddenLabelPoint;
    const juce::Point<float> away (400.0f, 290.0f);
    const auto idle = [&]
    {
        pointer.moveTo (away);
        paintKnob (*k);
        k->hideValueDisplay();
        stopDelays (*k);
        k->hidePending = k->shownByHover = k->shownByWheel = k->valueShown = false;
        k->releaseState = 0;
        ASSERT_FALSE (readOutShown (*k));
        pointer.separateClicks();
    };

    {
        SCOPED_TRACE ("a hover shows the read-out after the delay; it stays until the pointer leaves the knob");
        idle();
        k->hoverDelayMs = 300;
        const auto moved = juce::Time::getMillisecondCounter();
        pointer.moveTo (inner);
        EXPECT_FALSE (readOutShown (*k) && juce::Time::getMillisecondCounter() - moved < 300u) << "before the delay";
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return readOutShown (*k); }));
        k->hoverDelayMs = 50;
        EXPECT_TRUE (k->shownByHover);
        EXPECT_EQ (k->valueLabel->getText(), k->valueText (k->knob->getValue(), k->decimals));
        pointer.moveTo (inner + juce::Point<float> (2.0f, 2.0f));
        paintKnob (*k);
        EXPECT_TRUE (readOutShown (*k));
        pointer.moveTo (away);
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
    }
    {
        SCOPED_TRACE ("without a hover delay hovering never shows it");
        idle();
        k->hoverDelayMs = 0;
        pointer.moveTo (inner);
        EXPECT_FALSE (hoverDelayRunning (*k)) << "nothing left that could show it";
        EXPECT_FALSE (readOutShown (*k));
        k->hoverDelayMs = 50;
    }
    {
        SCOPED_TRACE ("a change while the pointer is on the knob cancels the delayed hide");
        idle();
        pointer.moveTo (inner);
        s.hostSets (kind.parameter, kind.otherValue);
        EXPECT_TRUE (readOutShown (*k));
        EXPECT_FALSE (hideDelayRunning (*k));
        // Once the knob's delays have run out nothing is left that could hide it. The hover delay
        // repeats until a paint ends it, as the window's paint does where it arrives.
        paintKnob (*k);
        EXPECT_TRUE (GuiTest::pumpUntil ([&] { return !hoverDelayRunning (*k) && !hideDelayRunning (*k); }));
        EXPECT_TRUE (readOutShown (*k));
    }
    {
        SCOPED_TRACE ("a drag shows it at once and refreshes it only when the value changed");
        idle();
        k->hoverDelayMs = 0;
        pointer.press (inner);
        EXPECT_TRUE (readOutShown (*k));
        EXPECT_TRUE (dragRefreshRunning (*k));
        // The refresh ticks are run here directly: pumping the message loop now could bring in
        // a real pointer event without the button, which would end the drag.
        fireDragRefresh (*k);
        k->valueLabel->setText ("kept", juce::dontSendNotification);
        fireDragRefresh (*k);
        EXPECT_EQ (k->valueLabel->getText(), "kept") << "the value did not change";
        const auto before = k->knob->getValue();
        pointer.dragTo (inner + kind.dragStep);
        EXPECT_GT (k->knob->getValue(), before);
        EXPECT_EQ (k->valueLabel->getText(), "kept") << "not before the next tick";
        fireDragRefresh (*k);
        EXPECT_EQ (k->valueLabel->getText(), k->valueText (k->knob->getValue(), k->decimals));

        SCOPED_TRACE ("after the release the read-out stays until the pointer reaches it");
        pointer.release (inner + kind.dragStep);
        EXPECT_EQ (k->releaseState, 1);
        EXPECT_EQ (k->hoverState, 1);
        EXPECT_FALSE (dragRefreshRunning (*k));
        paintKnob (*k);
        EXPECT_TRUE (readOutShown (*k));
        pointer.moveTo (readOut);
        EXPECT_GE (k->releaseState, 2) << "3 once the window has repainted";
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
        EXPECT_EQ (k->releaseState, 3);
        k->hoverDelayMs = 50;
    }
    {
        SCOPED_TRACE ("moving onto the hidden label after a release hides it too");
        idle();
        k->hoverDelayMs = 0;
        pointer.press (inner);
        pointer.dragTo (inner + kind.dragStep);
        pointer.release (inner + kind.dragStep);
        EXPECT_TRUE (readOutShown (*k));
        pointer.moveTo (hidden);
        EXPECT_GE (k->releaseState, 2) << "3 once the window has repainted";
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
        k->hoverDelayMs = 50;
    }
    {
        SCOPED_TRACE ("a wheel step shows it until the pointer leaves the knob");
        idle();
        k->hoverDelayMs = 0;
        pointer.moveTo (inner);
        const auto before = k->knob->getValue();
        pointer.wheel (inner, 0.2f);
        EXPECT_GT (k->knob->getValue(), before);
        EXPECT_TRUE (readOutShown (*k));
        EXPECT_TRUE (k->shownByWheel);
        EXPECT_FALSE (hideDelayRunning (*k));
        paintKnob (*k);
        EXPECT_TRUE (readOutShown (*k));
        pointer.moveTo (away);
        paintKnob (*k);
        EXPECT_FALSE (readOutShown (*k));
        k->hoverDelayMs = 50;
    }
    {
        SCOPED_TRACE ("a double-click opens the editor with the value");
        idle();
        k->hoverDelayMs = 0;
        pointer.click (inner);
        pointer.click (inner);
        EXPECT_TRUE (readOutShown (*k));
        EXPECT_TRUE (k->valueLabel->isBeingEdited());
        if (auto* editor = k->valueLabel->getCurrentTextEditor())
        {
            EXPECT_EQ (editor->getText(), k->valueText (k->knob->getValue(), k->decimals));
        }
        k->valueLabel->hideEditor (true);
        k->hoverDelayMs = 50;
    }
    {
        SCOPED_TRACE ("a modifier-click resets to the display default; a modifier-drag does not");
        idle();
        k->hoverDelayMs = 0;
        s.hostSets (kind.parameter, kind.otherValue);
        GuiTest::pumpPending();
        pointer.click (inner, juce::ModifierKeys::shiftModifier);
        EXPECT_TRUE (GuiTest::pumpUntil (
            [&] { return std::abs (s.plainValue (kind.parameter) - kind.displayDefault) < 1e-3f; }));

        s.hostSets (kind.parameter, kind.otherValue);
        GuiTest::pumpPending();
        pointer.separateClicks();
        pointer.press (inner, juce::ModifierKeys::shiftModifier);
        pointer.dragTo (inner + kind.dragStep);
        pointer.release (inner + kind.dragStep);
        const auto dragged = s.plainValue (kind.parameter);
        EXPECT_GT (dragged, kind.otherValue);
        EXPECT_NE (dragged, kind.displayDefault);
        k->hoverDelayMs = 50;
    }
    k->getParentComponent()->removeChildComponent (k.get());
}
} // namespace

TEST (CompositeKnobPointer, ReadOutFollowsThePointer)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    KnobBench s;
    {
        SCOPED_TRACE ("large knob");
        walkThroughReadOut (
            s, s.mod ("Threshold", 50), {"", "Threshold", {0.0f, -20.0f}, -30.0f, 0.0f, {90.0f, 40.0f}});
    }
    {
        SCOPED_TRACE ("slider");
        walkThroughReadOut (s, s.slider ("Knee", 50), {"", "Knee", {20.0f, 0.0f}, 70.0f, 25.0f, {110.0f, 5.0f}});
    }
}

TEST (CompositeKnobPointer, PointerAfterDrag)
{
    if (!GuiTest::displayAvailable())
        GTEST_SKIP() << "needs a display";

    for (const float scale : {1.0f, 1.5f})
    {
        SCOPED_TRACE ("global scale " + juce::String (scale));
        GlobalScale globalScale (scale);
        KnobBench s;
        auto mod = s.mod ("Threshold");
        auto slider = s.slider ("Knee");
        auto simple = s.simple ("Output");
        auto grey = s.grey();

        Stage stage;
        mod->setTopLeftPosition (10, 10);
        simple->setTopLeftPosition (130, 10);
        grey->setTopLeftPosition (210, 10);
        slider->setTopLeftPosition (10, 150);
        for (juce::Component* c : {(juce::Component*) mod.get(),
                                   (juce::Component*) simple.get(),
                                   (juce::Component*) grey.get(),
                                   (juce::Component*) slider.get()})
            stage.addAndMakeVisible (c);
        PointerDriver pointer (stage);
        ASSERT_TRUE (pointer.ready());
        const juce::Point<float> up (0.0f, -30.0f);

        // The rotary knobs: the parameter moves, the pointer comes back to the press point.
        struct Rotary
        {
            const char* what;
            juce::Slider& inner;
            const char* parameter;
        };
        for (const auto& r :
             {Rotary{"large knob", *mod->knob, "Threshold"}, Rotary{"simple knob", *simple->knob, "Output"}})
        {
            SCOPED_TRACE (r.what);
            const auto start = centreOf (r.inner, stage);
            const auto before = s.plainValue (r.parameter);
            pointer.press (start);
            EXPECT_TRUE (juce::Desktop::getInstance().getMainMouseSource().isUnboundedMouseMovementEnabled());
            pointer.dragTo (start + up * 0.5f);
            pointer.dragTo (start + up);
            pointer.release (start + up);
            EXPECT_TRUE (near (pointer.position(), start)) << pointer.position().toString() << " " << start.toString();
            EXPECT_TRUE (GuiTest::pumpUntil ([&] { return s.plainValue (r.parameter) > before + 0.5f; }));
            pointer.separateClicks();
        }

        {
            SCOPED_TRACE ("grey knob: the pointer comes back, nothing else changes");
            const auto start = centreOf (*grey->knob, stage);
            juce::Array<float> values;
            for (auto* p : s.processor.getParameters())
                values.add (p->getValue());
            const auto picture = GuiTest::snapshot (*grey);
            pointer.press (start);
            EXPECT_TRUE (juce::Desktop::getInstance().getMainMouseSource().isUnboundedMouseMovementEnabled());
            pointer.dragTo (start + up);
            pointer.release (start + up);
            EXPECT_TRUE (near (pointer.position(), start)) << pointer.position().toString() << " " << start.toString();
            for (int i = 0; i < values.size(); ++i)
                EXPECT_EQ (s.processor.getParameters()[i]->getValue(), values[i]) << i;
            const auto after = GuiTest::snapshot (*grey);
            bool same = after.getBounds() == picture.getBounds();
            for (int y = 0; same && y < after.getHeight(); ++y)
                for (int x = 0; same && x < after.getWidth(); ++x)
                    same = after.getPixelAt (x, y) == picture.getPixelAt (x, y);
            LUMENITE_EXPECT_SNAPSHOT (after, "grey-knob-after-drag", same);
            pointer.separateClicks();
        }

        {
            SCOPED_TRACE ("slider: the pointer stays where the drag left it");
            const auto start = centreOf (*slider->knob, stage);
            pointer.press (start);
            EXPECT_TRUE (juce::Desktop::getInstance().getMainMouseSource().isUnboundedMouseMovementEnabled());
            pointer.dragTo (start + juce::Point<float> (15.0f, 0.0f));
            pointer.dragTo (start + juce::Point<float> (30.0f, 0.0f));
            pointer.release (start + juce::Point<float> (30.0f, 0.0f));
            const auto thumb =
                stage.getLocalPoint (slider->knob.get(),
                                     juce::Point<float> (slider->knob->getPositionOfValue (slider->knob->getValue()),
                                                         (float) slider->knob->getHeight() / 2.0f));
            EXPECT_FALSE (near (pointer.position(), start));
            EXPECT_TRUE (near (pointer.position(), thumb)) << pointer.position().toString() << " " << thumb.toString();
            pointer.separateClicks();

            // With alt the knob leaves the pointer visible and confined.
            pointer.press (start, juce::ModifierKeys::altModifier);
            EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isUnboundedMouseMovementEnabled());
            pointer.release (start);
            pointer.separateClicks();
        }

        {
            SCOPED_TRACE ("simple knob: the first modifier-click only arms the reset, the next sets 1.0");
            s.hostSets ("Output", -12.0f); // before the knob exists: a later change would arm it
            auto fresh = s.simple ("Output");
            fresh->setTopLeftPosition (300, 10);
            stage.addAndMakeVisible (*fresh);
            EXPECT_FALSE (fresh->resetArmed);
            const auto start = centreOf (*fresh->knob, stage);
            pointer.click (start, juce::ModifierKeys::shiftModifier);
            EXPECT_FLOAT_EQ (s.plainValue ("Output"), -12.0f);
            EXPECT_TRUE (fresh->resetArmed);
            pointer.separateClicks();
            pointer.click (start, juce::ModifierKeys::shiftModifier);
            EXPECT_TRUE (GuiTest::pumpUntil ([&] { return std::abs (s.plainValue ("Output") - 1.0f) < 1e-3f; }));
            stage.removeChildComponent (fresh.get());
        }
        stage.removeAllChildren();
    }
}
} // namespace CompositeKnobPointerTests
