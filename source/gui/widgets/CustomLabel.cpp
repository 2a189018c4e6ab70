/*
 * Provides the value labels' typing field and its colours. Center_TextEditor listens to its own
 * moves, resizes, text changes and key presses, and each one triggers recentre(), which sizes the
 * field to its text and centres it on the parent. CustomLabel builds one of these whenever an
 * editor is needed, passing on its font and colours. LabelLookAndFeel sets the editing colours
 * that createEditorComponent copies onto the editor.
 */
#include "CustomLabel.h"

#include "core/Palette.h"
#include "core/ProductConstants.h"

namespace
{
// Passes before re-centring gives up; each pass narrows the editor by at least one pixel until
// the text governs the holder's size, so real labels settle far sooner.
constexpr int maxRecentringPasses = 4096;
} // namespace

Center_TextEditor::Center_TextEditor (const juce::String& name)
    : juce::TextEditor (name, 0)
{
    // The editor listens to itself, so its own setBounds in recentre() calls back into
    // componentMovedOrResized; the `recentring` flag absorbs that call.
    addComponentListener (this);
    addListener (this);
}

Center_TextEditor::~Center_TextEditor()
{
    // Unregisters in the reverse order of registration, before the base listeners are destroyed.
    removeListener (this);
    removeComponentListener (this);
}

void Center_TextEditor::componentMovedOrResized (juce::Component&, bool, bool) { recentre(); }

void Center_TextEditor::textEditorTextChanged (juce::TextEditor&) { recentre(); }

bool Center_TextEditor::keyPressed (const juce::KeyPress&, juce::Component*)
{
    recentre();
    // Returning false leaves the key unconsumed, so the editor still handles it as usual.
    return false;
}

void Center_TextEditor::recentre()
{
    // Re-entrant calls caused by setBounds below end here; the loop of the outer call does the
    // work.
    if (recentring)
        return;

    // Resets the flag on every exit, including the early returns inside the loop.
    const juce::ScopedValueSetter<bool> guard (recentring, true);

    // Repeats because a new width can change how the text lays out, which changes
    // getTextWidth/getTextHeight for the next pass.
    for (int pass = 0; pass < maxRecentringPasses; ++pass)
    {
        double parentWidth, parentHeight;
        // Only the parent's size is used, because the bounds are in parent coordinates.
        if (auto* parent = getParentComponent())
        {
            parentWidth = parent->getWidth();
            parentHeight = parent->getHeight();
        }
        else if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        {
            parentWidth = display->totalArea.getWidth();
            parentHeight = display->totalArea.getHeight();
        }
        else
        {
            // With no parent and no display to measure, the bounds are left as they are.
            return;
        }

        const double w = getTextWidth();
        const double h = getTextHeight();
        // Example: a 100 x 20 parent and text of 40 x 12 give x = (int) (50 - 20 - 1.5) = 28, y =
        // (int) (10 - 6 - 1.3) = 2, width 43, height 12. The int casts truncate toward zero.
        const juce::Rectangle<int> target ((int) (parentWidth * 0.5 - w * 0.5 - 1.5),
                                           (int) (parentHeight * 0.5 - h * 0.5 - 1.3),
                                           (int) (w + 3.0),
                                           (int) h);
        // Stops once a pass would leave the bounds unchanged.
        if (target == getBounds())
            return;

        setBounds (target);
    }
}

CustomLabel::CustomLabel (float height)
    : fontHeight (height)
{
    // Draws 10% larger than `fontHeight`, which itself stays unscaled.
    setFont (ProductConstants::knobFont().withHeight (height * 1.1f));
    setJustificationType (juce::Justification::centred);
    // Neither a single nor a double click starts editing; the editor opens only when the owner
    // asks for it.
    setEditable (false, false, false);
}

CustomLabel::~CustomLabel() = default;

juce::TextEditor* CustomLabel::createEditorComponent()
{
    // The returned editor is owned by the juce::Label that asked for it.
    auto* textEditor = new Center_TextEditor (getName());
    textEditor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    // Copies the colours set explicitly on the label first; the editing colours below then
    // override the matching editor colours.
    copyAllExplicitColoursTo (*textEditor);

    // Copies only colours that the label or its look-and-feel defines, so the editor otherwise
    // keeps its own defaults.
    const auto copyIfSpecified = [this, textEditor] (int labelColour, int editorColour)
    {
        if (isColourSpecified (labelColour) || getLookAndFeel().isColourSpecified (labelColour))
            textEditor->setColour (editorColour, findColour (labelColour));
    };
    copyIfSpecified (juce::Label::textWhenEditingColourId, juce::TextEditor::textColourId);
    copyIfSpecified (juce::Label::backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copyIfSpecified (juce::Label::outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);

    return textEditor;
}

LabelLookAndFeel::LabelLookAndFeel()
{
    // Light grey text on a transparent background.
    setColour (juce::Label::textColourId, juce::Colour (0xFFC0C0C0));
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));
    setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    // Because the label's editing colours are set here, createEditorComponent copies them onto the
    // editor. A label using this look-and-feel therefore types amber text on a transparent
    // background with no outline, instead of the white and grey TextEditor colours below.
    setColour (juce::Label::textWhenEditingColourId, juce::Colour (Palette::amber));
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (Palette::amber));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xFF808080));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFF808080));
}
