/*
 * Draws the shared pieces of the generated art with juce::Graphics: fonts made once from embedded
 * font data, text that shrinks to fit its box, raised plates, sunken wells, buttons and knobs.
 * drawButton builds on drawPlate and drawText. drawKnob paints track, value arc, cap and pointer
 * in that order, so each layer covers the one before. Unqualified names such as raised, well,
 * line, textDim and the sweep angles are Theme's own. The font set returned by fonts() is the only
 * state kept between calls.
 */
#include "Theme.h"

#include "FontData.h"

#include <cmath>

namespace Theme
{
namespace
{
// A debug build stops at the assert when the data gives no typeface. Otherwise the default font is
// used and the art still renders.
juce::Font makeFont (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    jassert (typeface != nullptr);
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}
} // namespace

// Built once on the first call and kept for the life of the program. The five fonts are given by
// position, so their order must match the members of Fonts.
const Fonts& fonts()
{
    static const Fonts f{makeFont (FontData::Baloo2_700Bold_ttf, FontData::Baloo2_700Bold_ttfSize),
                         makeFont (FontData::Baloo2_600SemiBold_ttf, FontData::Baloo2_600SemiBold_ttfSize),
                         makeFont (FontData::Quicksand_700Bold_ttf, FontData::Quicksand_700Bold_ttfSize),
                         makeFont (FontData::Nunito_700Bold_ttf, FontData::Nunito_700Bold_ttfSize),
                         makeFont (FontData::RobotoMono_700Bold_ttf, FontData::RobotoMono_700Bold_ttfSize)};
    return f;
}

// Tracking is applied as extra kerning. Text wider than the area is squeezed horizontally to fit
// and never stretched. Example: 120 wide in a 100-wide area gives a scale of about 0.83.
void drawText (juce::Graphics& g,
               const juce::String& s,
               const juce::Font& font,
               float height,
               Colour colour,
               juce::Rectangle<float> area,
               juce::Justification justification,
               float tracking)
{
    // Sizes are em sizes (what a design tool calls the font size), whatever the typeface's
    // line height.
    auto f = font.withPointHeight (height);
    if (tracking != 0.0f)
        f = f.withExtraKerningFactor (tracking);
    // Shrink to fit rather than clip.
    const auto width = f.getStringWidthFloat (s);
    if (width > area.getWidth() && width > 0.0f)
        f = f.withHorizontalScale (area.getWidth() / width);
    g.setFont (f);
    g.setColour (colour);
    g.drawText (s, area, justification, false);
}

void drawPlate (juce::Graphics& g, juce::Rectangle<float> r, float radius, Colour top, Colour bottom, float shadow)
{
    if (shadow > 0.0f)
    {
        for (int i = 3; i >= 1; --i)
        {
            const auto k = (float) i * shadow;
            g.setColour (juce::Colours::black.withAlpha (0.12f));
            g.fillRoundedRectangle (r.translated (0.0f, k).expanded (k * 0.6f), radius + k * 0.6f);
        }
    }
    g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, radius);

    // Upper rim catches the light, the outline closes the shape.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f),
                                             0.0f,
                                             r.getY(),
                                             juce::Colours::white.withAlpha (0.0f),
                                             0.0f,
                                             r.getY() + juce::jmin (r.getHeight(), radius * 2.5f + 6.0f),
                                             false));
    // The rim is stroked with the gradient set above, which fades out within min (height, 2.5 ×
    // radius + 6) of the top.
    g.drawRoundedRectangle (r.reduced (1.0f), juce::jmax (0.0f, radius - 1.0f), 1.4f);
    g.setColour (edgeDark);
    g.drawRoundedRectangle (r, radius, 1.2f);
}

// Drawn in the order of the comment below, so the inner shadow lies over the fill but inside the
// dark outline.
void drawWell (juce::Graphics& g, juce::Rectangle<float> r, float radius, Colour fill)
{
    // Light lower edge (below the well), then the well, then its inner top shadow.
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRoundedRectangle (r.translated (0.0f, 1.5f), radius);
    g.setColour (fill);
    g.fillRoundedRectangle (r, radius);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f),
                                             0.0f,
                                             r.getY(),
                                             juce::Colours::black.withAlpha (0.0f),
                                             0.0f,
                                             r.getY() + juce::jmin (r.getHeight() * 0.5f, 8.0f),
                                             false));
    g.fillRoundedRectangle (r, radius);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (r, radius, 1.0f);
}

// A pressed button moves down 2 pixels and casts a lighter shadow (0.4 instead of 1). Where
// several colour choices apply, later ones win, so pressed beats on and on beats hover. Example: a
// 40-pixel-high button has radius min (12, 14) = 12.
void drawButton (
    juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, ButtonState state, const ButtonLook& look)
{
    const bool lit = state == ButtonState::on;
    const bool pressed = state == ButtonState::pressed;
    if (pressed)
        r = r.translated (0.0f, 2.0f);
    const auto radius = juce::jmin (r.getHeight() * 0.3f, 14.0f);

    Colour top = raisedLight, bottom = raised;
    if (state == ButtonState::hover)
        top = top.brighter (0.18f), bottom = bottom.brighter (0.15f);
    if (lit)
        top = look.onColour.withMultipliedSaturation (0.9f).darker (2.2f), bottom = look.onColour.darker (3.2f);
    if (pressed) // one step darker than off, the accent only in outline and text
        top = raised.darker (0.45f), bottom = raised.darker (0.6f);
    drawPlate (g, r, radius, top, bottom, pressed ? 0.4f : 1.0f);

    // Outline: dim when off, accent when on.
    Colour outline = line.brighter (state == ButtonState::hover ? 0.5f : 0.15f);
    if (lit)
        outline = look.onColour.withAlpha (0.9f);
    if (pressed)
        outline = look.onColour.withAlpha (0.45f);
    g.setColour (outline);
    g.drawRoundedRectangle (r.reduced (0.8f), radius, lit ? 2.0f : 1.4f);

    auto content = r.reduced (r.getHeight() * 0.18f, 0.0f);
    if (look.led)
    {
        // LED diameter is 0.26 of the height, kept between 6 and 14. A 40-pixel button gets 10.4,
        // and the label area then loses 15.6 on the left.
        const auto d = juce::jlimit (6.0f, 14.0f, r.getHeight() * 0.26f);
        const auto led = juce::Rectangle<float> (d, d).withCentre ({content.getX() + d * 0.7f, r.getCentreY()});
        if (lit)
        {
            g.setColour (look.onColour.withAlpha (0.25f));
            g.fillEllipse (led.expanded (d * 0.45f));
            g.setColour (look.onColour);
        }
        else
            g.setColour (pressed ? look.onColour.darker (1.5f) : well);
        g.fillEllipse (led);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (led, 1.0f);
        content = content.withTrimmedLeft (d * 1.5f);
    }

    if (label.isNotEmpty())
    {
        Colour textColour = textDim;
        if (state == ButtonState::hover)
            textColour = text;
        if (lit)
            textColour = look.onColour.brighter (0.6f);
        if (pressed)
            textColour = look.onColour.brighter (0.2f);
        // Example: with no textHeight set, a 40-pixel button gets 20, the larger of 20 and half of
        // 40, capped at 26.
        const auto h = look.textHeight > 0.0f ? look.textHeight : juce::jlimit (20.0f, 26.0f, r.getHeight() * 0.5f);
        drawText (g,
                  label,
                  fonts().caption,
                  h,
                  textColour,
                  content.translated (0.0f, h * 0.04f),
                  juce::Justification::centred,
                  0.04f);
    }
}

// A negative position draws the pointer straight up with no value arc, for knobs that are rotated
// as a whole when shown. Angles run clockwise from twelve o'clock, as addCentredArc measures them
// and as the pointer direction (sin, −cos) follows. The grey look never gets a value arc.
void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float position, const KnobLook& look)
{
    const auto c = area.getCentre();
    const auto R = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f - 2.0f;
    const auto arcRadius = R * 0.88f;
    const auto arcWidth = R * 0.095f;
    const auto capR = R * look.capScale;

    // Value track and arc.
    juce::Path track;
    track.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, sweepStart, sweepEnd, true);
    g.setColour (well);
    g.strokePath (track,
                  juce::PathStrokeType (arcWidth + 2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (look.grey ? Colour (0xFF1A2024) : Colour (0xFF1B272E));
    g.strokePath (track, juce::PathStrokeType (arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const bool rotatedByCode = position < 0.0f;
    const auto angle = rotatedByCode ? 0.0f : sweepStart + (sweepEnd - sweepStart) * position;
    if (!look.grey && !rotatedByCode)
    {
        // Bipolar knobs fill from the top (angle 0) towards the value in either direction. Others
        // fill from sweepStart. An arc under 0.001 radians is skipped.
        const auto from = look.bipolar ? 0.0f : sweepStart;
        const auto a0 = juce::jmin (from, angle), a1 = juce::jmax (from, angle);
        if (a1 - a0 > 0.001f)
        {
            juce::Path arc;
            arc.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, a0, a1, true);
            g.setColour (look.arc.withAlpha (0.22f));
            g.strokePath (
                arc,
                juce::PathStrokeType (arcWidth * 2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (look.arc);
            g.strokePath (arc,
                          juce::PathStrokeType (arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Cap: shadow below right, body with a soft vertical gradient, rim light at the top.
    const auto cap = juce::Rectangle<float> (capR * 2.0f, capR * 2.0f).withCentre (c);
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillEllipse (cap.translated (capR * 0.05f, capR * 0.12f).expanded (capR * 0.06f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (cap.translated (capR * 0.03f, capR * 0.06f));

    const Colour capTop = look.grey ? Colour (0xFF2E3336) : Colour (0xFF45535D);
    const Colour capBottom = look.grey ? Colour (0xFF1A1D1F) : Colour (0xFF1A2329);
    g.setGradientFill (juce::ColourGradient (capTop, 0.0f, cap.getY(), capBottom, 0.0f, cap.getBottom(), false));
    g.fillEllipse (cap);

    const auto face = cap.reduced (capR * 0.13f);
    g.setGradientFill (juce::ColourGradient (look.grey ? Colour (0xFF202427) : Colour (0xFF222C33),
                                             0.0f,
                                             face.getY(),
                                             look.grey ? Colour (0xFF292D30) : Colour (0xFF34414A),
                                             0.0f,
                                             face.getBottom(),
                                             false));
    g.fillEllipse (face);

    // Here the white-to-clear gradient runs from the cap's top to its centre, so only the upper
    // rim of the stroke is lit.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (look.grey ? 0.12f : 0.3f),
                                             0.0f,
                                             cap.getY(),
                                             juce::Colours::white.withAlpha (0.0f),
                                             0.0f,
                                             c.y,
                                             false));
    g.drawEllipse (cap.reduced (0.7f), 1.3f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (cap, 1.0f);

    // Pointer.
    const auto dir = juce::Point<float> (std::sin (angle), -std::cos (angle));
    const auto p0 = c + dir * (capR * 0.30f);
    const auto p1 = c + dir * (capR * 0.86f);
    // The pointer runs from 30 % to 86 % of the cap radius and is at least 2.5 pixels wide. A copy
    // 1.2 pixels lower and 1 pixel wider is drawn first as its shadow.
    const auto pointerWidth = juce::jmax (2.5f, capR * 0.13f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawLine ({p0.translated (0.0f, 1.2f), p1.translated (0.0f, 1.2f)}, pointerWidth + 1.0f);
    juce::Path pointer;
    pointer.startNewSubPath (p0);
    pointer.lineTo (p1);
    g.setColour (look.grey ? Colour (0xFF6B7378) : Colour (0xFFF2FAFC));
    g.strokePath (pointer,
                  juce::PathStrokeType (pointerWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace Theme
