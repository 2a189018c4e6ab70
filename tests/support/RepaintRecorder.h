#pragma once

// Records what the components inside a parent ask to repaint, as a window would see it: a
// parent given a recorder is told of every repaint of its descendants (JUCE invalidates a
// parent's cached image that way), so a test sees the areas without a window.

#include <juce_gui_basics/juce_gui_basics.h>

namespace GuiTest
{
class RepaintRecorder
{
public:
    // Puts `child` at the top left of a visible parent of its size that records its repaints.
    explicit RepaintRecorder (juce::Component& c)
        : child (c)
    {
        parent.setBounds (child.getBounds().withZeroOrigin());
        child.setTopLeftPosition (0, 0);
        parent.addAndMakeVisible (child);
        parent.setVisible (true);
        parent.setCachedComponentImage (new Recorder (parent, areas)); // the parent owns it
    }

    ~RepaintRecorder() { parent.removeChildComponent (&child); }

    // The areas asked for since the last call, in the child's coordinates; clears them.
    juce::RectangleList<int> take()
    {
        auto taken = areas;
        areas.clear();
        return taken;
    }

private:
    struct Recorder : juce::CachedComponentImage
    {
        Recorder (juce::Component& p, juce::RectangleList<int>& a)
            : parent (p)
            , areas (a)
        {
        }
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            areas.add (parent.getLocalBounds());
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return false;
        }
        void releaseResources() override {}

        juce::Component& parent;
        juce::RectangleList<int>& areas;
    };

    juce::Component& child;
    juce::RectangleList<int> areas;
    juce::Component parent;
};
} // namespace GuiTest
