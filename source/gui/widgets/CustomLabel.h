#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text field a value label opens for typing: it keeps itself centred in the label as it is
// moved, resized or typed into.
class Center_TextEditor : public juce::TextEditor,
                          public juce::ComponentListener,
                          public juce::TextEditor::Listener,
                          public juce::KeyListener
{
public:
    explicit Center_TextEditor (const juce::String& name);
    ~Center_TextEditor() override;

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::TextEditor::keyPressed;

    // Centres the editor on its parent (or on its display without a parent), sized to the text
    // holder. Setting the bounds re-enters through the move callback; those calls are absorbed
    // and the loop here repeats until the bounds no longer change.
    void recentre();

private:
    bool recentring = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Center_TextEditor)
};

// The knobs' value label, which opens a Center_TextEditor when its owner asks for an editor.
class CustomLabel : public juce::Label
{
public:
    explicit CustomLabel (float height);
    ~CustomLabel() override;

    // Unscaled font height; the owners' layout scales it.
    float fontHeight;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLabel)
};

// Colours of the value labels: light grey text on nothing, amber while typing.
class LabelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LabelLookAndFeel();
};
