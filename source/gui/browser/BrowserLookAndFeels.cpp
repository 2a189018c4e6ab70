/*
 * Implements the browser look-and-feels: one draws only a pill-shaped scrollbar thumb, whose width
 * and hover outline alpha setScrollbarStyle adjusts, and three others fix colour sets in their
 * constructors. The search and editor styles share one helper, so they differ only in field
 * background and outline. Colours set on a LookAndFeel reach only the components it is assigned
 * to.
 */
#include "BrowserLookAndFeels.h"

#include "core/ProductConstants.h"

void KQ_Browser_LookAndFeel::setScrollbarStyle (float outlineAlpha)
{
    // Read by drawScrollbar as the stroke alpha only while the mouse is over or pressing the bar;
    // otherwise the stroke uses 0.1.
    thumbOutlineAlpha = outlineAlpha;
    // Replaces the member's default of 8, which getDefaultScrollbarWidth returns.
    scrollbarWidth = 5;
}

void KQ_Browser_LookAndFeel::drawScrollbar (juce::Graphics& g,
                                            juce::ScrollBar&,
                                            int x,
                                            int y,
                                            int width,
                                            int height,
                                            bool isScrollbarVertical,
                                            int thumbStartPosition,
                                            int thumbSize,
                                            bool isMouseOver,
                                            bool isMouseDown)
{
    // Returning before any drawing leaves the whole bar empty, since no track is ever painted
    // either.
    if (thumbSize <= 0)
        return;

    juce::Path thumb;
    // The corner radius is half the bar's thickness, so both ends are semicircles: width 5 gives
    // radius 2.5, and a thumb 40 long becomes a 5 by 40 pill running along y from
    // thumbStartPosition.
    if (isScrollbarVertical)
        thumb.addRoundedRectangle ((float) x,
                                   (float) thumbStartPosition,
                                   (float) width,
                                   (float) thumbSize,
                                   (float) width * 0.5f,
                                   (float) width * 0.5f,
                                   true,
                                   true,
                                   true,
                                   true);
    else
        thumb.addRoundedRectangle ((float) thumbStartPosition,
                                   (float) y,
                                   (float) thumbSize,
                                   (float) height,
                                   (float) height * 0.5f,
                                   (float) height * 0.5f,
                                   true,
                                   true,
                                   true,
                                   true);

    // The fill and the outline use the same colour; withAlpha replaces its alpha rather than
    // scaling it, so the edge shows only as a fainter ring.
    const auto colour = ProductConstants::scrollbarThumbColour;
    g.setColour (colour);
    g.fillPath (thumb);

    // With the defaults, hovering or pressing strokes at alpha 0.2 and an idle bar at 0.1; after
    // setScrollbarStyle (0.5f), hovering strokes at 0.5.
    g.setColour (colour.withAlpha (isMouseOver || isMouseDown ? thumbOutlineAlpha : 0.1f));
    // A 1-pixel stroke centred on the path, so half of it falls outside the thumb's rectangle.
    g.strokePath (thumb, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

KQ_Browser_Label_Color::KQ_Browser_Label_Color()
{
    // Alpha zero makes the background, frames and editing text invisible; the normal text colour
    // is not set here and stays as the base class gives it.
    const juce::Colour clear (0x00000000);
    setColour (juce::Label::backgroundColourId, clear);
    setColour (juce::Label::backgroundWhenEditingColourId, clear);
    setColour (juce::Label::outlineColourId, clear);
    setColour (juce::Label::textWhenEditingColourId, clear);
    setColour (juce::Label::outlineWhenEditingColourId, clear);
}

namespace
{
// Caret, text and highlight colours are the same for every caller. The focused outline gets the
// same colour as the normal one, so focus never changes the frame.
void setTextFieldColours (juce::LookAndFeel& lookAndFeel, juce::Colour background, juce::Colour outline)
{
    lookAndFeel.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xE6888888));
    lookAndFeel.setColour (juce::TextEditor::textColourId, ProductConstants::accentColour);
    lookAndFeel.setColour (juce::TextEditor::highlightedTextColourId, ProductConstants::accentColour);
    lookAndFeel.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x80888888));
    lookAndFeel.setColour (juce::TextEditor::backgroundColourId, background);
    lookAndFeel.setColour (juce::TextEditor::outlineColourId, outline);
    lookAndFeel.setColour (juce::TextEditor::focusedOutlineColourId, outline);
}
} // namespace

KQ_Browser_Search_Color::KQ_Browser_Search_Color()
{
    // A transparent background and outline, so the field draws only its text and caret over
    // whatever lies behind it.
    setTextFieldColours (*this, juce::Colour (0x00000000), juce::Colour (0x00000000));
}

KQ_Browser_Editor_Color::KQ_Browser_Editor_Color()
{
    // An opaque dark grey field with a lighter grey frame.
    setTextFieldColours (*this, juce::Colour (0xFF323232), juce::Colour (0xFF666666));
}
