// Draws every picture of the editor and writes it as PNG into a folder (resources/art).
// Deterministic: the same build always writes the same pixels. See README.md next to this file.
//
// Usage: LumeniteArtGen <output-folder> [file-name-filter]
//        LumeniteArtGen --preview <art-folder> <output-folder>   (mock editor and contact sheets)

#include "Glyphs.h"
#include "PngWriter.h"
#include "Preview.h"
#include "Theme.h"

#include "gui/art/ArtManifest.h"
#include "gui/layout/LayoutTable.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
using juce::Colour;
using juce::Rectangle;
using Theme::ButtonState;

constexpr float px = 2.0f; // pixels per base unit in the double-size pictures

// Converts a layout rectangle in base units to pixels. The default k doubles it for the
// double-size pictures, and k = 1 keeps base size, so {10, 5, 30, 12} becomes {20, 10, 60, 24} by
// default.
Rectangle<float> scaled (const Layout::Rect& r, float k = px) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

// Each picture starts as a cleared, fully transparent ARGB image in software memory, so drawing
// always begins from the same empty pixels.
juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType()); }

// A shorthand so the draw functions below read Theme's font set in one call.
const Theme::Fonts& fonts() { return Theme::fonts(); }

//==============================================================================
// Knobs and film strips.

struct StripInfo
{
    // The look is passed unchanged to Theme::drawKnob for every frame of the strip.
    Theme::KnobLook look;
    float knobScale = 1.0f; // knob diameter relative to the frame
};

// Stacks e.frames knob frames from the top, each fh pixels tall. Frame i shows position i /
// (frames - 1), so an 11-frame strip steps 0, 0.1 and so on up to 1, and a single frame shows
// position 0.
juce::Image drawStrip (const ArtManifest::Entry& e, const StripInfo& info)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto fh = e.frameHeight();
    for (int i = 0; i < e.frames; ++i)
    {
        // Saving and restoring the state per frame resets the origin and clip, so each frame's
        // offset is measured from the picture's top and not from the previous frame.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, i * fh);
        // The clip stops anything the knob draws beyond its frame from spilling into the
        // neighbouring frames.
        g.reduceClipRegion (0, 0, e.width, fh);
        const auto position = e.frames > 1 ? (float) i / (float) (e.frames - 1) : 0.0f;
        const auto frame = Rectangle<float> (0.0f, 0.0f, (float) e.width, (float) fh);
        // The knob is a square of the frame's shorter side times knobScale, centred in the frame.
        // A 120 x 100 frame at 0.66 gets a 66-pixel knob.
        const auto d = juce::jmin (frame.getWidth(), frame.getHeight()) * info.knobScale;
        Theme::drawKnob (g, frame.withSizeKeepingCentre (d, d), position, info.look);
    }
    return image;
}

// Draws a grey knob fixed at mid position and filling the picture less 1 pixel. An amber caption
// sits below its centre in a full-width box 24 high, moved 22 down from the middle.
juce::Image drawGreyKnob (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    Theme::KnobLook look;
    look.grey = true;
    const auto area = image.getBounds().toFloat();
    Theme::drawKnob (g, area.reduced (1.0f), 0.5f, look);
    Theme::drawText (g,
                     "AUTO",
                     fonts().caption,
                     20.0f,
                     Theme::amber.withAlpha (0.9f),
                     area.withSizeKeepingCentre (area.getWidth(), 24.0f).translated (0.0f, 22.0f));
    return image;
}

// Draws a faint ring, then a knob drawn at position -1 with a 0.78 cap. The accent dot is placed
// by hand rather than taken from the knob's position.
juce::Image drawOptionKnob (const ArtManifest::Entry& e)
{
    // A ring with a dot: rotated by code, so only the dot shows the value (at 12 o'clock).
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (2.0f);
    g.setColour (Theme::accent.withAlpha (0.35f));
    g.drawEllipse (area.reduced (2.0f), 3.0f);
    Theme::KnobLook look;
    look.capScale = 0.78f;
    Theme::drawKnob (g, area, -1.0f, look);
    const auto c = area.getCentre();
    g.setColour (Theme::accent);
    // The dot sits on the vertical centre line, 22% of the way down the area. When the picture is
    // not rotated it marks the top.
    g.fillEllipse (Rectangle<float> (9.0f, 9.0f).withCentre ({c.x, area.getY() + area.getHeight() * 0.22f}));
    return image;
}

//==============================================================================
// Switches and buttons: one rounded button centred in the picture, with the given inset.

juce::Image drawSwitch (const ArtManifest::Entry& e,
                        const juce::String& label,
                        ButtonState state,
                        float insetX,
                        float insetY,
                        Theme::ButtonLook look = {})
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // The insets shrink each side, and 2 more pixels come off the bottom. With insets 8, 8 a 200 x
    // 60 picture gets a 184 x 42 button.
    Theme::drawButton (
        g, image.getBounds().toFloat().reduced (insetX, insetY).withTrimmedBottom (2.0f), label, state, look);
    return image;
}

// Maps k = 0, 1 and 2 to on, off and pressed; any other k also gives pressed. Callers pass k % 3
// to step through picture triples.
ButtonState stateOf (int k) // on, off, pressed in that order
{
    return k == 0 ? ButtonState::on : k == 1 ? ButtonState::off : ButtonState::pressed;
}

// Shared by the icon buttons of bank B. The icon is a callback, so one function serves every
// glyph.
juce::Image drawIconButton (const ArtManifest::Entry& e,
                            ButtonState state,
                            const std::function<void (juce::Graphics&, Rectangle<float>, Colour)>& icon)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // Both axes are reduced by 10% of the width. A 100 x 80 picture gets an 80 x 60 button.
    auto r = image.getBounds().toFloat().reduced ((float) e.width * 0.1f);
    Theme::drawButton (g, r, {}, state);
    if (state == ButtonState::pressed)
        r = r.translated (0.0f, 2.0f);
    // The icon is inset by 24% of the button's width and drawn in accent only when pressed. In the
    // 80-wide example it is 41.6 pixels wide.
    icon (g, r.reduced (r.getWidth() * 0.24f), state == ButtonState::pressed ? Theme::accent : Theme::text);
    return image;
}

// Six translucent discs, with radii from 21.6 (6 + 6 x 2.6) down to 8.6, each at 5% alpha. Their
// overlap builds a glow that is densest near the centre. An 11-pixel LED with a smaller highlight
// up and left sits on top.
juce::Image drawLamp (const ArtManifest::Entry& e, juce::Point<float> centre)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    for (int i = 6; i >= 1; --i)
    {
        const auto r = 6.0f + (float) i * 2.6f;
        g.setColour (Theme::accent.withAlpha (0.05f));
        g.fillEllipse (Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre));
    }
    const auto led = Rectangle<float> (11.0f, 11.0f).withCentre (centre);
    g.setColour (Theme::accent);
    g.fillEllipse (led);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillEllipse (led.reduced (3.5f).translated (-1.0f, -1.0f));
    return image;
}

juce::Image drawBypass (const ArtManifest::Entry& e, ButtonState state)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    // The switch's picture starts at the top of the Master Mix knob's box, which lies above it
    // and takes the clicks there, and runs past the editor's bottom edge: the button sits in
    // the free part between the two blockers, the caption just above the bottom edge.
    auto r = Rectangle<float> (56.0f, 56.0f).withCentre ({area.getCentreX() + 7.0f, 86.0f});
    Theme::ButtonLook look;
    look.onColour = Theme::amber;
    const bool pressed = state == ButtonState::pressed;
    Theme::drawButton (g, r, {}, state, look);
    if (pressed)
        r = r.translated (0.0f, 2.0f);
    // The icon is brighter amber when on, plain amber while pressed, and dim text colour when off.
    const auto iconColour = state == ButtonState::on ? Theme::amber.brighter (0.5f)
                            : pressed                ? Theme::amber
                                                     : Theme::textDim;
    Glyphs::power (g, r.reduced (16.0f), iconColour);
    Theme::drawText (g,
                     "BYPASS",
                     fonts().caption,
                     20.0f,
                     state == ButtonState::on ? Theme::amber : Theme::textDim,
                     {0.0f, 114.0f, area.getWidth() + 14.0f, 22.0f},
                     juce::Justification::centred,
                     0.08f);
    return image;
}

//==============================================================================
// Top bar: pictures drawn at 0.48 of their height; the click areas sit at fixed offsets.

Rectangle<float> topBarCell (float areaX, float imageX, float w)
{
    // Maps a click area to the picture. areaX - imageX is the area's offset from the picture's
    // left edge, doubled to pixels, with y 6 and height 56 fixed. An area at x 120, 30 wide, in a
    // picture at x 100 gives {40, 6, 60, 56}.
    return {(areaX - imageX) * px, 6.0f, w * px, 56.0f};
}

// The button itself only shows pressed or off. Enablement changes only the content colour: accent
// when pressed (even when disabled), text when enabled, and faint text at 55% otherwise.
void topBarCellButton (juce::Graphics& g,
                       Rectangle<float> cell,
                       bool enabled,
                       bool pressed,
                       const std::function<void (Rectangle<float>, Colour)>& content)
{
    Theme::drawButton (g, cell, {}, pressed ? ButtonState::pressed : ButtonState::off);
    if (pressed)
        cell = cell.translated (0.0f, 2.0f);
    content (cell, pressed ? Theme::accent : enabled ? Theme::text : Theme::textFaint.withAlpha (0.55f));
}

// pressed is 0 for none, 1 for undo and 2 for redo. Each cell is greyed only by its own flag.
juce::Image drawUndoRedo (const ArtManifest::Entry& e, bool canUndo, bool canRedo, int pressed)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto x0 = Layout::undoRedoImage.x;
    topBarCellButton (g,
                      topBarCell (Layout::undoArea.x, x0, Layout::undoArea.w),
                      canUndo,
                      pressed == 1,
                      [&] (Rectangle<float> r, Colour c) { Glyphs::undoArrow (g, r.reduced (8.0f, 10.0f), c, false); });
    topBarCellButton (g,
                      topBarCell (Layout::redoArea.x, x0, Layout::redoArea.w),
                      canRedo,
                      pressed == 2,
                      [&] (Rectangle<float> r, Colour c) { Glyphs::undoArrow (g, r.reduced (8.0f, 10.0f), c, true); });
    return image;
}

// Both stepping cells are always shown enabled. pressed picks the cell the same way as
// drawUndoRedo.
juce::Image drawStep (const ArtManifest::Entry& e, int pressed)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto x0 = Layout::stepImage.x;
    topBarCellButton (g,
                      topBarCell (Layout::previousArea.x, x0, Layout::previousArea.w),
                      true,
                      pressed == 1,
                      [&] (Rectangle<float> r, Colour c) { Glyphs::chevron (g, r, c, false); });
    topBarCellButton (g,
                      topBarCell (Layout::nextArea.x, x0, Layout::nextArea.w),
                      true,
                      pressed == 2,
                      [&] (Rectangle<float> r, Colour c) { Glyphs::chevron (g, r, c, true); });
    return image;
}

// active 0 or 1 lights slot A or B, and pressed 1 or 2 marks slot k + 1. The button state puts
// pressed first, but the letter colour tests active first, so a pressed active slot keeps its
// bright letter.
juce::Image drawSlots (const ArtManifest::Entry& e, int active, int pressed)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto x0 = Layout::slotImage.x;
    const Layout::Rect areas[2] = {Layout::slotAArea, Layout::slotBArea};
    for (int k = 0; k < 2; ++k)
    {
        auto cell = topBarCell (areas[k].x, x0, areas[k].w);
        const bool isPressed = pressed == k + 1;
        const bool isActive = active == k;
        Theme::drawButton (g,
                           cell,
                           {},
                           isPressed  ? ButtonState::pressed
                           : isActive ? ButtonState::on
                                      : ButtonState::off);
        if (isPressed)
            cell = cell.translated (0.0f, 2.0f);
        Theme::drawText (g,
                         k == 0 ? "A" : "B",
                         fonts().title,
                         26.0f,
                         isActive    ? Theme::accent.brighter (0.6f)
                         : isPressed ? Theme::accent
                                     : Theme::textDim,
                         cell.translated (0.0f, 2.0f));
    }
    return image;
}

// pressed is 0, 1 (copy) or 2 (save). Neither cell has an on state.
juce::Image drawCopySave (const ArtManifest::Entry& e, int pressed)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto x0 = Layout::copySaveImage.x;
    const Layout::Rect areas[2] = {Layout::copyArea, Layout::saveArea};
    const char* labels[2] = {"COPY", "SAVE"};
    for (int k = 0; k < 2; ++k)
    {
        auto cell = topBarCell (areas[k].x, x0, areas[k].w);
        const bool isPressed = pressed == k + 1;
        Theme::drawButton (g, cell, {}, isPressed ? ButtonState::pressed : ButtonState::off);
        if (isPressed)
            cell = cell.translated (0.0f, 2.0f);
        Theme::drawText (g,
                         labels[k],
                         fonts().caption,
                         20.0f,
                         isPressed ? Theme::accent : Theme::text,
                         cell.translated (0.0f, 1.5f),
                         juce::Justification::centred,
                         0.05f);
    }
    return image;
}

juce::Image drawMenu (const ArtManifest::Entry& e, bool pressed)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // This is the same cell topBarCell would give for the menu area, with the offset from
    // menuImage.x doubled to pixels.
    auto cell =
        Rectangle<float> ((Layout::menuArea.x - Layout::menuImage.x) * px, 6.0f, Layout::menuArea.w * px, 56.0f);
    Theme::drawButton (g, cell, {}, pressed ? ButtonState::pressed : ButtonState::off);
    if (pressed)
        cell = cell.translated (0.0f, 2.0f);
    Glyphs::hamburger (g, cell.reduced (4.0f, 8.0f), pressed ? Theme::accent : Theme::text);
    return image;
}

// Draws an amber halo 4 pixels beyond the badge and a shaded amber disc. An upward arrow is cut in
// the backdrop colour: a triangle 20 wide and 12 tall, tip up, over an 8 x 12 stem, both around
// the centre.
juce::Image drawUpdateBadge (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (6.0f);
    g.setColour (Theme::amber.withAlpha (0.25f));
    g.fillEllipse (r.expanded (4.0f));
    g.setGradientFill (juce::ColourGradient (
        Theme::amber.brighter (0.25f), 0.0f, r.getY(), Theme::amber.darker (0.35f), 0.0f, r.getBottom(), false));
    g.fillEllipse (r);
    juce::Path arrow;
    const auto c = r.getCentre();
    arrow.addTriangle (c.x, c.y - 12.0f, c.x - 10.0f, c.y, c.x + 10.0f, c.y);
    arrow.addRectangle (c.x - 4.0f, c.y - 1.0f, 8.0f, 12.0f);
    g.setColour (Theme::backdrop);
    g.fillPath (arrow);
    return image;
}

//==============================================================================
// Mode pictures, choice buttons and pop-up panels.

struct ModeInfo
{
    const char* group;
    const char* name;
    Glyphs::Kind glyph;
};

// Group 0 is COMP, 1 PREAMP and 2 ANALOG; any other group gives GLUE. mode must fall within that
// group's table of 6, 6, 9 or 4 entries.
const ModeInfo& modeInfo (int group, int mode)
{
    using K = Glyphs::Kind;
    // The entries in each table are in mode order. drawBankA's choice runs and the manifest's mode
    // picture lists are indexed in that same order.
    static const ModeInfo comp[] = {{"COMP", "Modern", K::curve},
                                    {"COMP", "60s FET", K::needle},
                                    {"COMP", "Luxe VCA", K::chip},
                                    {"COMP", "Studio Master", K::fader},
                                    {"COMP", "OPTO", K::bulb},
                                    {"COMP", "TUBE", K::tube}};
    static const ModeInfo drive[] = {{"PREAMP", "Harmonic", K::harmonics},
                                     {"PREAMP", "Analog", K::sine},
                                     {"PREAMP", "Smoggy", K::fuzz},
                                     {"PREAMP", "Retro Tape", K::reels},
                                     {"PREAMP", "Class A Hot", K::flame},
                                     {"PREAMP", "Class A Cool", K::snow}};
    static const ModeInfo analog[] = {{"ANALOG", "Bypass", K::flat},
                                      {"ANALOG", "Rich Buffer", K::harmonics},
                                      {"ANALOG", "N-Type", K::chip},
                                      {"ANALOG", "S-Type", K::needle},
                                      {"ANALOG", "USA M Console", K::fader},
                                      {"ANALOG", "British Green", K::tube},
                                      {"ANALOG", "Cheep Console", K::fuzz},
                                      {"ANALOG", "60s Surf", K::surf},
                                      {"ANALOG", "Analog+", K::sparkle}};
    static const ModeInfo glue[] = {{"GLUE", "Studio Console", K::curve},
                                    {"GLUE", "Pumping", K::pump},
                                    {"GLUE", "Pop Tune", K::sparkle},
                                    {"GLUE", "Deep Bass", K::bass}};
    switch (group)
    {
        case 0:
            return comp[mode];
        case 1:
            return drive[mode];
        case 2:
            return analog[mode];
        default:
            return glue[mode];
    }
}

// One tile: a raised square with the group's name, the glyph and the mode's name.
void drawModeTile (juce::Graphics& g, Rectangle<float> tile, const ModeInfo& m, bool hover, bool showGroup)
{
    // k scales every size from the 160-pixel reference tile. A 190-pixel tile gives k ≈ 1.19, and
    // a 95-pixel one gives ≈ 0.59.
    const auto k = tile.getWidth() / 160.0f;
    Theme::drawPlate (g,
                      tile,
                      14.0f * k,
                      hover ? Theme::raisedLight.brighter (0.12f) : Theme::raisedLight,
                      hover ? Theme::raised.brighter (0.1f) : Theme::raised);
    g.setColour (hover ? Theme::accent : Theme::line.brighter (0.2f));
    g.drawRoundedRectangle (tile.reduced (1.0f * k), 13.0f * k, hover ? 2.5f * k : 1.4f * k);

    auto inner = tile.reduced (10.0f * k);
    // With the group caption shown, 22 scaled pixels at the top go to it. Without it, only 8 are
    // left blank above the glyph.
    if (showGroup)
    {
        Theme::drawText (g,
                         m.group,
                         fonts().caption,
                         20.0f * k,
                         Theme::textDim,
                         inner.removeFromTop (22.0f * k),
                         juce::Justification::centred,
                         0.12f);
    }
    else
        inner.removeFromTop (8.0f * k);
    auto nameArea = inner.removeFromBottom (40.0f * k);
    auto glyphArea = inner.reduced (22.0f * k, 8.0f * k);
    // The glyph's box is capped at 1.5 times its height in width. A 96 x 50 area becomes 75 x 50,
    // centred.
    const auto side = juce::jmin (glyphArea.getWidth(), glyphArea.getHeight() * 1.5f);
    glyphArea = glyphArea.withSizeKeepingCentre (side, glyphArea.getHeight());
    Glyphs::draw (g, m.glyph, glyphArea, hover ? Theme::accent.brighter (0.3f) : Theme::accent);

    // Long names take two lines; hovered names light up with the outline.
    const auto nameColour = hover ? Theme::accent : Theme::text;
    const juce::String name (m.name);
    // Names longer than 10 characters that contain a space split at the last space. 'Studio
    // Master' becomes 'Studio' over 'Master', and 'USA M Console' becomes 'USA M' over 'Console'.
    // Shorter names stay on one line at the larger 22 size.
    if (name.length() > 10 && name.containsChar (' '))
    {
        const auto cut = name.lastIndexOfChar (' ');
        Theme::drawText (
            g, name.substring (0, cut), fonts().knob, 18.0f * k, nameColour, nameArea.removeFromTop (19.0f * k));
        Theme::drawText (
            g, name.substring (cut + 1), fonts().knob, 18.0f * k, nameColour, nameArea.removeFromTop (19.0f * k));
    }
    else
        Theme::drawText (g, name, fonts().knob, 22.0f * k, nameColour, nameArea.withTrimmedBottom (6.0f * k));
}

// Draws a 160 x 172 tile centred in the picture, not hovered, with its group caption.
juce::Image drawModePicture (const ArtManifest::Entry& e, int group, int mode)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto tile = image.getBounds().toFloat().withSizeKeepingCentre (160.0f, 172.0f);
    drawModeTile (g, tile, modeInfo (group, mode), false, true);
    return image;
}

juce::Image drawChoice (const ArtManifest::Entry& e, int group, int mode, bool hover)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // Sizes are measured against a 234-pixel width. At that width k = 1 and the tile is 190 x 196,
    // drawn without the group caption.
    const auto k = (float) e.width / 234.0f;
    const auto tile = image.getBounds().toFloat().withSizeKeepingCentre (190.0f * k, 196.0f * k);
    drawModeTile (g, tile, modeInfo (group, mode), hover, false);
    return image;
}

// The picture a choice shows while it flies out or back: the glyph alone, large and light, on
// a cyan-tinted plate of the same size as the full tile, so the full picture visibly lands
// when the flight ends. No name: drawn at half resolution and in motion it would not read.
juce::Image drawChoiceInFlight (const ArtManifest::Entry& e, int group, int mode)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // Measured against 117, half of drawChoice's 234, the plate is 95 x 98, half of 190 x 196.
    // Shown at the same size on screen, it therefore covers the same area as the full tile that
    // replaces it.
    const auto k = (float) e.width / 117.0f;
    const auto tile = image.getBounds().toFloat().withSizeKeepingCentre (95.0f * k, 98.0f * k);
    Theme::drawPlate (g, tile, 7.0f * k, Theme::accentDeep, Theme::accentDeep.darker (0.45f));
    g.setColour (Theme::accent.withAlpha (0.85f));
    g.drawRoundedRectangle (tile.reduced (0.75f * k), 6.5f * k, 1.5f * k);
    Glyphs::draw (g, modeInfo (group, mode).glyph, tile.reduced (20.0f * k, 24.0f * k), Theme::text);
    return image;
}

// The pop-up's own picture lies above its choice buttons and below its mode button, so it is
// a soft halo around the mode button (which stays where it is while the choices fly out) and
// transparent elsewhere.
juce::Image drawPopupPanel (const ArtManifest::Entry& e, int selector)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto& sel = Layout::selectors[(size_t) selector];
    // The button's corner plus 49.5 units on each axis, minus the picture's origin, doubled to
    // pixels. A button at x 300 in a picture starting at 250 gives (300 + 49.5 - 250) x 2 = 199.
    const auto centre = juce::Point<float> ((Layout::modeButtonX[(size_t) selector] + 49.5f - sel.panelImageX) * px,
                                            (Layout::modeButtonY + 49.5f - Layout::selectorPanelImageY) * px);
    const auto tile = Rectangle<float> (160.0f, 172.0f).withCentre (centre);
    // Eight rounded rectangles grow from 2.5 up to 20 pixels beyond the tile, each at 3.5% alpha.
    // Alpha stacks to eight layers over the tile and fades toward the outer edge.
    for (int i = 8; i >= 1; --i)
    {
        const auto grow = (float) i * 2.5f;
        g.setColour (Theme::accent.withAlpha (0.035f));
        g.fillRoundedRectangle (tile.expanded (grow), 14.0f + grow);
    }
    g.setColour (Theme::accent.withAlpha (0.8f));
    g.drawRoundedRectangle (tile.expanded (3.0f), 16.0f, 2.5f);
    return image;
}

//==============================================================================
// Options panel pictures.

// A row of segments with one highlighted.
juce::Image
drawSegments (const ArtManifest::Entry& e, const juce::StringArray& labels, const std::vector<float>& edges, int lit)
{
    // edges holds labels.size() + 1 x positions. Segment i spans edges[i] to edges[i + 1], less a
    // 4-pixel gap, and its label is 52% of the picture's height. A lit index outside the range
    // lights no segment.
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto h = (float) e.height;
    for (int i = 0; i < labels.size(); ++i)
    {
        const auto r =
            Rectangle<float> (edges[(size_t) i], 1.0f, edges[(size_t) i + 1] - edges[(size_t) i] - 4.0f, h - 3.0f);
        Theme::drawButton (
            g, r, labels[i], i == lit ? ButtonState::on : ButtonState::off, {Theme::accent, h * 0.52f, false});
    }
    return image;
}

// attention turns the outline and title amber. The well is the field the name label is laid over.
juce::Image drawDialog (const ArtManifest::Entry& e, const juce::String& title, bool attention)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat().reduced (6.0f);
    Theme::drawPlate (g, r, 22.0f, Theme::panelLight, Theme::panel, 1.5f);
    g.setColour ((attention ? Theme::amber : Theme::accent).withAlpha (0.55f));
    g.drawRoundedRectangle (r.reduced (1.5f), 21.0f, 2.0f);
    Theme::drawText (g,
                     title,
                     fonts().title,
                     30.0f,
                     attention ? Theme::amber : Theme::text,
                     {0.0f, 22.0f, (float) e.width, 40.0f},
                     juce::Justification::centred,
                     0.06f);
    // Name field (the label is laid over it).
    Theme::drawWell (g, {168.0f, 84.0f, 508.0f, 56.0f}, 10.0f);
    return image;
}

juce::Image drawLockButton (const ArtManifest::Entry& e, const juce::String& caption, bool on)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto h = (float) e.height;
    // A 14-pixel dot centred 12 pixels from the left at mid height gets a halo 4 pixels wider when
    // on. The caption starts at x 26.
    const auto dot = Rectangle<float> (14.0f, 14.0f).withCentre ({12.0f, h * 0.5f});
    if (on)
    {
        g.setColour (Theme::accent.withAlpha (0.25f));
        g.fillEllipse (dot.expanded (4.0f));
    }
    g.setColour (on ? Theme::accent : Colour (0xFF56636A));
    g.fillEllipse (dot);
    Theme::drawText (g,
                     caption,
                     fonts().caption,
                     20.0f,
                     on ? Theme::text : Theme::textDim,
                     {26.0f, 2.0f, (float) e.width - 28.0f, h - 2.0f},
                     juce::Justification::centredLeft);
    return image;
}

//==============================================================================
// Preset list pictures.

juce::Image drawTabs (const ArtManifest::Entry& e, int active)
{
    // The edges give FACTORY the range 2 to 180 and USER 184 to 362, a 4-pixel gap after each.
    return drawSegments (e, {"FACTORY", "USER"}, {2.0f, 184.0f, 366.0f}, active);
}

juce::Image drawBottomBar (const ArtManifest::Entry& e, bool deleteEnabled)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const char* labels[] = {"SAVE", "DELETE", "IMPORT", "EXPORT"};
    // The width is split into four equal cells, each plate 3 pixels in from its cell's sides. A
    // 400-wide bar gets 94-wide plates at x 3, 103, 203 and 303.
    const auto w = (float) e.width / 4.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto r = Rectangle<float> ((float) i * w + 3.0f, 1.0f, w - 6.0f, (float) e.height - 4.0f);
        // Only DELETE (index 1) changes. It is amber when enabled and faint at 60% otherwise.
        const bool greyed = i == 1 && !deleteEnabled;
        Theme::drawPlate (g, r, 10.0f, Theme::raisedLight, Theme::raised, 0.6f);
        Theme::drawText (g,
                         labels[i],
                         fonts().caption,
                         20.0f,
                         greyed   ? Theme::textFaint.withAlpha (0.6f)
                         : i == 1 ? Theme::amber
                                  : Theme::text,
                         r.translated (0.0f, 1.0f),
                         juce::Justification::centred,
                         0.06f);
    }
    return image;
}

// The preset list panel's background: a raised plate under the tab header, the search field,
// the list and the bottom bar (positions from the layout table, relative to the picture's
// origin), with a second plate at the right for the lock panel in the wider pictures.
juce::Image drawPresetListBackground (const ArtManifest::Entry& e, bool withLocks, int sizeMode)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto origin = Layout::presetPanelBackground;
    // Converts a layout rectangle to pixels relative to the picture by subtracting the panel
    // background's origin before doubling.
    const auto local = [&] (const Layout::Rect& r) { return scaled (r.translated (-origin.x, -origin.y)); };

    // The plate ends a little below the bottom bar; the picture stays transparent beneath it.
    const auto listWidthPixels = 712.0f - (sizeMode == 1 ? 0.0f : 5.0f);
    // This is the bottom bar's top in picture pixels. Outside sizeMode 1 the bar is moved down by
    // presetPanelYOffset first.
    const auto barY = (Layout::presetBottomBar.y + (sizeMode == 1 ? 0.0f : Layout::presetPanelYOffset) - origin.y) * px;
    // The plate starts at y 8, so barY + 44 + 24 - 8 puts its bottom 68 pixels below the bar's
    // top.
    const auto plate = Rectangle<float> (8.0f, 8.0f, listWidthPixels - 16.0f, barY + 44.0f + 24.0f - 8.0f);
    if (withLocks)
    {
        // The lock panel's plate continues the list's to the right.
        const auto lockPlate = Rectangle<float> (
            plate.getRight() - 40.0f, plate.getY() + 40.0f, (float) e.width - plate.getRight() + 32.0f, 580.0f);
        // The lock plate is drawn first, so the list plate, drawn next, covers the 40 pixels where
        // they overlap.
        Theme::drawPlate (g, lockPlate, 22.0f, Theme::panelLight, Theme::panel, 1.5f);
    }
    Theme::drawPlate (g, plate, 22.0f, Theme::panelLight, Theme::panel, 1.5f);
    g.setColour (Theme::accent.withAlpha (0.35f));
    g.drawRoundedRectangle (plate.reduced (1.5f), 21.0f, 2.0f);

    // Search field and list wells.
    Theme::drawWell (g, local (Layout::presetSearchField).expanded (4.0f, 1.0f), 10.0f);
    const auto list = local (Layout::presetList (sizeMode));
    // Trimming by negative amounts grows the well 2 pixels above and 4 below the list, and 4
    // pixels wider on each side.
    Theme::drawWell (g, list.expanded (4.0f, 0.0f).withTrimmedTop (-2.0f).withTrimmedBottom (-4.0f), 8.0f);

    // A quiet line between the list and the bottom bar.
    g.setColour (Theme::line);
    // A 2-pixel line across the list's width, 6 pixels above the bottom bar.
    g.fillRect (Rectangle<float> (list.getX(), barY - 6.0f, list.getWidth(), 2.0f));
    return image;
}

//==============================================================================
// Value read-out backgrounds: a dark rounded box behind the label.

juce::Image drawValueBackground (const ArtManifest::Entry& e, float labelX, float labelY, float labelW, float labelH)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // The label rectangle in pixels, grown by 6 x 3, is intersected with the picture less 1 pixel.
    // A label near an edge therefore never gets a box past the picture.
    auto r = Rectangle<float> (labelX * px, labelY * px, labelW * px, labelH * px)
                 .expanded (6.0f, 3.0f)
                 .getIntersection (image.getBounds().toFloat().reduced (1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The shadow is the same rounded box at 35% black, moved 2 down and drawn first, so only its
    // lower edge shows below the box.
    g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 9.0f);
    g.setColour (Theme::backdrop.withAlpha (0.93f));
    g.fillRoundedRectangle (r, 9.0f);
    g.setColour (Theme::accent.withAlpha (0.45f));
    g.drawRoundedRectangle (r.reduced (0.75f), 8.5f, 1.5f);
    return image;
}

// Draws a thumb: a soft shadow, a vertically shaded cap 4 pixels in from the edge, a light inner
// rim and a dark outer rim, and a 10-pixel accent dot at the centre.
juce::Image drawThumb (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    Theme::KnobLook look;
    look.capScale = 0.92f;
    const auto area = image.getBounds().toFloat();
    const auto cap = area.reduced (4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillEllipse (cap.translated (0.5f, 2.0f));
    g.setGradientFill (juce::ColourGradient (
        Colour (0xFF55646E), 0.0f, cap.getY(), Colour (0xFF222C33), 0.0f, cap.getBottom(), false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawEllipse (cap.reduced (0.8f), 1.2f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (cap, 1.0f);
    g.setColour (Theme::accent);
    g.fillEllipse (Rectangle<float> (10.0f, 10.0f).withCentre (cap.getCentre()));
    return image;
}

// Draws a pill, with a corner radius of half the height, shaded from a brighter accent at the top
// to accentDeep at the bottom.
juce::Image drawFill (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (
        Theme::accent.brighter (0.3f), 0.0f, 0.0f, Theme::accentDeep, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, r.getHeight() * 0.5f);
    return image;
}

// A plain panel plate 6 pixels in from every edge.
juce::Image drawNeutralPlate (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    Theme::drawPlate (g, image.getBounds().toFloat().reduced (6.0f), 16.0f, Theme::panelLight, Theme::panel);
    return image;
}

juce::Image drawGraphPanel (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // The lower two knobs sit just below the picture, so it fades out downwards rather than
    // closing with an edge; an accent line tops it.
    const auto r = image.getBounds().toFloat().reduced (3.0f, 0.0f).withTrimmedTop (3.0f);
    g.setGradientFill (juce::ColourGradient (Theme::backdrop.withAlpha (0.94f),
                                             0.0f,
                                             r.getY(),
                                             Theme::backdrop.withAlpha (0.0f),
                                             0.0f,
                                             r.getBottom(),
                                             false));
    g.fillRoundedRectangle (r, 16.0f);
    g.setGradientFill (juce::ColourGradient (Theme::accent.withAlpha (0.55f),
                                             0.0f,
                                             r.getY(),
                                             Theme::accent.withAlpha (0.0f),
                                             0.0f,
                                             r.getY() + 120.0f,
                                             false));
    // The outline's bottom is pushed 20 below the picture, so only its top and sides are drawn.
    // The accent gradient fades to nothing 120 pixels down, so the sides fade out too.
    g.drawRoundedRectangle (r.reduced (1.0f).withBottom (r.getBottom() + 20.0f), 15.0f, 2.0f);
    // Captions above the upper knobs (at 138 and 250, panel at 122) and of the lower ones.
    const auto cap = [&] (const char* s, float knobX, float y)
    {
        // x is the knob's offset from the panel, doubled. The caption box runs from x - 30 to x +
        // 126, so its text is centred 48 pixels right of the knob's left edge.
        const auto x = (knobX - Layout::graphPanel.x) * px;
        Theme::drawText (g,
                         s,
                         fonts().caption,
                         20.0f,
                         Theme::textDim,
                         {x - 30.0f, y, 156.0f, 22.0f},
                         juce::Justification::centred,
                         0.08f);
    };
    cap ("BACK HUE", Layout::graphKnobs[0].x, 10.0f);
    cap ("GR HUE", Layout::graphKnobs[2].x, 10.0f);
    cap ("WAVE", Layout::graphKnobs[1].x, 176.0f);
    cap ("CURVE", Layout::graphKnobs[3].x, 176.0f);
    return image;
}

//==============================================================================
// Meter scales. Vertical meters: y of a level in the editor, then in the overlay picture.

float meterY (float db, float floorDb) // base units, editor coordinates
{
    // The scale is linear in dB: 0 dB is the meter's top and floorDb its bottom. With floor -60
    // and a 200-unit meter starting at y 70, -15 dB sits at 70 + 200 x 0.25 = 120.
    const auto m = Layout::inEditor (Layout::meterVertical.inputMeter, Layout::meterPanelNormal);
    return m.y + m.h * (db / floorDb);
}

// The tick step depends on the floor: every 10 dB for -60 and -50, every 5 for -40 and -30, every
// 2 for -20, and every 1 dB for any other floor, such as the -10 that drawBankA passes.
float meterScaleStep (int floorDb)
{
    switch (floorDb)
    {
        case -60:
        case -50:
            return 10.0f;
        case -40:
        case -30:
            return 5.0f;
        case -20:
            return 2.0f;
        default:
            return 1.0f;
    }
}

// Rounded to whole dB, so a step that leaves float residue still prints a clean number.
juce::String dbText (float db) { return juce::String (juce::roundToInt (db)); }

juce::Image drawVerticalOverlay (const ArtManifest::Entry& e, int floorDb)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // The overlay spans (61 .. 61 + 265) base units of the editor, stretched from 530 pixels.
    const auto k = (float) e.height / 265.5f;
    // Maps an editor y in base units into the overlay, measured from the overlay's origin and
    // scaled by k.
    const auto toPicture = [&] (float y) { return (y - Layout::meterOverlayOrigin.y) * k; };
    const auto step = meterScaleStep (floorDb);
    const auto w = (float) e.width;
    // Starts one step below 0, because the 0 dB marks are part of the panel artwork, and runs down
    // to the floor. The 0.01 slack keeps the floor mark despite float rounding. Floor -30 gives
    // marks at -5, -10 and on to -30.
    for (float db = -step; db >= (float) floorDb - 0.01f; db -= step)
    {
        const auto y = toPicture (meterY (db, (float) floorDb));
        // Marks within 8 pixels of the top or 6 of the bottom are left out, with their labels.
        if (y < 8.0f || y > (float) e.height - 6.0f)
            continue;
        g.setColour (Theme::textDim.withAlpha (0.9f));
        g.fillRect (Rectangle<float> (0.0f, y - 1.5f, 4.0f, 3.0f));
        g.fillRect (Rectangle<float> (w - 4.0f, y - 1.5f, 4.0f, 3.0f));
        // Numbers sit on the reduction meter: a dark halo keeps them readable over its bar.
        const auto label = dbText (db);
        const auto area = Rectangle<float> (5.0f, y - 11.0f, w - 10.0f, 22.0f);
        // Eight copies, offset 1.5 pixels in every direction except the centre and 1 pixel down,
        // draw the halo before the label itself.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0)
                    Theme::drawText (g,
                                     label,
                                     fonts().readout,
                                     20.0f,
                                     Theme::backdrop.withAlpha (0.8f),
                                     area.translated ((float) dx * 1.5f, (float) dy * 1.5f + 1.0f));
        Theme::drawText (g, label, fonts().readout, 20.0f, Theme::text, area.translated (0.0f, 1.0f));
    }
    return image;
}

// Horizontal meters (compact layout): x of a level in the editor.
float horizontalMeterX (float db, float floorDb)
{
    // 0 dB sits at the meter's right end and the floor at its left. -30 dB of a -60 floor lands in
    // the middle.
    const auto m = Layout::inEditor (Layout::meterHorizontal.inputMeter, Layout::meterPanelCompact);
    return m.x + m.w * (1.0f - db / floorDb);
}

juce::Image drawCompactOverlay (const ArtManifest::Entry& e, int floorDb)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto input = scaled (Layout::inEditor (Layout::meterHorizontal.inputMeter, Layout::meterPanelCompact));
    const auto reduction =
        scaled (Layout::inEditor (Layout::meterHorizontal.reductionMeter, Layout::meterPanelCompact));
    const auto output = scaled (Layout::inEditor (Layout::meterHorizontal.outputMeter, Layout::meterPanelCompact));
    const auto step = meterScaleStep (floorDb);
    // Unlike the vertical overlay, this loop starts at 0 dB, so 0 is marked here too.
    for (float db = 0.0f; db >= (float) floorDb - 0.01f; db -= step)
    {
        const auto x = horizontalMeterX (db, (float) floorDb) * px;
        g.setColour (Theme::textDim.withAlpha (0.9f));
        // Ticks go below the input meter, above and below the reduction meter, and above the
        // output meter. The label is centred between the input and reduction meters.
        g.fillRect (Rectangle<float> (x - 1.0f, input.getBottom() + 2.0f, 2.0f, 6.0f));
        g.fillRect (Rectangle<float> (x - 1.0f, reduction.getY() - 8.0f, 2.0f, 6.0f));
        g.fillRect (Rectangle<float> (x - 1.0f, reduction.getBottom() + 2.0f, 2.0f, 4.0f));
        g.fillRect (Rectangle<float> (x - 1.0f, output.getY() - 6.0f, 2.0f, 4.0f));
        const auto mid = (input.getBottom() + reduction.getY()) * 0.5f;
        Theme::drawText (
            g, dbText (db), fonts().readout, 20.0f, Theme::textDim, {x - 30.0f, mid - 11.0f, 60.0f, 22.0f});
    }
    return image;
}

//==============================================================================
// Editor backgrounds (base size): the graph backdrop with its grid, and the meter troughs.

void drawMeterTroughs (juce::Graphics& g, float k)
{
    // Each input and output trough is filled with the well colour, then covered by two dark
    // halves. A gap of 0.85k left of centre and a 0.9k strip at the right edge stay in the well
    // colour.
    const auto& v = Layout::meterVertical;
    for (const auto* r : {&v.inputMeter, &v.outputMeter})
    {
        const auto m = scaled (Layout::inEditor (*r, Layout::meterPanelNormal), k);
        const auto half = m.getWidth() * 0.5f;
        g.setColour (Theme::well);
        g.fillRect (m);
        g.setColour (Colour (0xFF0E171B));
        g.fillRect (m.withWidth (half - 0.85f * k));
        g.fillRect (m.withTrimmedLeft (half).withTrimmedRight (0.9f * k));
    }
    // The reduction trough is dark with a 1k well-coloured edge on each side.
    const auto gr = scaled (Layout::inEditor (v.reductionMeter, Layout::meterPanelNormal), k);
    g.setColour (Theme::well);
    g.fillRect (gr);
    g.setColour (Colour (0xFF130E14));
    g.fillRect (gr.reduced (1.0f * k, 0.0f));
}

juce::Image drawEditorBackground (const ArtManifest::Entry& e, int divisions)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    g.fillAll (Theme::backdrop);
    // Zero divisions means the compact background. It gets only the backdrop and the read-out
    // windows: no graph, no grid and no troughs.
    const bool compact = divisions == 0;
    if (!compact)
    {
        const auto graph = scaled (Layout::graph, 1.0f);
        g.setGradientFill (juce::ColourGradient (
            Colour (0xFF0C191E), 0.0f, graph.getY(), Colour (0xFF081013), 0.0f, graph.getBottom(), false));
        g.fillRect (graph);
        const auto history = scaled (Layout::historyInGraph, 1.0f).translated (graph.getX(), graph.getY());
        // Horizontal lines on the history view's dB axis: 0 dB at the top (one unit down),
        // the floor at the bottom; one line per division.
        for (int i = 0; i <= divisions; ++i)
        {
            // Line i lies i / divisions of the history view's height down, plus historyYOffset.
            // With 6 divisions there are 7 lines, from the top edge to the bottom.
            const auto y =
                history.getY() + Layout::historyYOffset + history.getHeight() * (float) i / (float) divisions;
            g.setColour (i == 0 ? Theme::graphGridStrong : Theme::graphGrid);
            // std::floor puts each one-pixel line on a whole pixel row, so antialiasing doesn't
            // spread it over two rows.
            g.fillRect (Rectangle<float> (graph.getX(), std::floor (y), graph.getWidth(), 1.0f));
        }
        // Nine vertical lines at the tenths of the history view's width, spanning the whole
        // graph's height.
        for (int i = 1; i < 10; ++i)
        {
            const auto x = history.getX() + history.getWidth() * (float) i / 10.0f;
            g.setColour (Theme::graphGrid.withAlpha (0.55f));
            g.fillRect (Rectangle<float> (std::floor (x), graph.getY(), 1.0f, graph.getHeight()));
        }
        drawMeterTroughs (g, 1.0f);
    }
    // Behind the read-outs, the meter housing's colour (they show through the panel artwork).
    g.setColour (Theme::readoutBack);
    if (compact)
        for (const auto& r : Layout::readoutWindowsCompact)
            g.fillRect (scaled (r, 1.0f));
    else
        for (const auto& r : Layout::readoutWindowsNormal)
            g.fillRect (scaled (r, 1.0f));
    return image;
}

//==============================================================================
// Panel artworks (double size): the control surface, with windows over the graph and meters.

struct PanelOptions
{
    bool mono;
    bool compact;
};

void caption (juce::Graphics& g,
              const juce::String& s,
              float centreX,
              float y,
              float width = 120.0f,
              Colour colour = Theme::textDim)
{
    Theme::drawText (g,
                     s,
                     fonts().caption,
                     19.0f,
                     colour,
                     {(centreX - width * 0.5f) * px, y * px, width * px, 12.0f * px},
                     juce::Justification::centred,
                     0.06f);
}

void knobWell (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    const auto r = Rectangle<float> (diameter * px, diameter * px).withCentre (centre * px);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillEllipse (r.translated (0.0f, 1.5f));
    g.setGradientFill (
        juce::ColourGradient (Colour (0xFF070B0D), 0.0f, r.getY(), Colour (0xFF111A1F), 0.0f, r.getBottom(), false));
    g.fillEllipse (r);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (r, 1.2f);
}

void ledSocket (juce::Graphics& g, juce::Point<float> centre)
{
    const auto r = Rectangle<float> (11.0f, 11.0f).withCentre (centre * px);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillEllipse (r.translated (0.0f, 1.0f).expanded (1.0f));
    g.setColour (Colour (0xFF05090B));
    g.fillEllipse (r.expanded (1.0f));
    g.setColour (Colour (0xFF1D2A30));
    g.fillEllipse (r);
}

void sliderGroove (juce::Graphics& g, const Layout::SliderKnob& s, float yShift)
{
    const auto y = s.bounds.y - yShift + Layout::sliderInner.y + Layout::sliderThumbSize * 0.5f;
    const auto x0 = s.bounds.x + Layout::sliderInner.x + Layout::sliderThumbSize * 0.5f;
    const auto groove = Rectangle<float> ((x0 - 4.0f) * px, (y - 2.5f) * px, (s.travel + 8.0f) * px, 5.0f * px);
    Theme::drawWell (g, groove, groove.getHeight() * 0.5f);
}

juce::Image drawPanel (const ArtManifest::Entry& e, PanelOptions o)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    const auto W = (float) e.width, H = (float) e.height;
    // In the compact layout, every row that reads a layout y subtracts this offset.
    const float shift = o.compact ? (float) Layout::compactRowOffset : 0.0f;

    // Surface: the panel colour with a gentle vertical fall-off, the top bar a step darker.
    g.setGradientFill (juce::ColourGradient (Theme::panelLight, 0.0f, 0.0f, Theme::panel, 0.0f, H, false));
    g.fillAll();
    // 36 base units gives a 72-pixel bar. The highlight line is drawn below its edge and the
    // shadow line just inside it.
    const auto topBar = Rectangle<float> (0.0f, 0.0f, W, 36.0f * px);
    g.setColour (Theme::backdrop);
    g.fillRect (topBar);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (topBar.withTop (topBar.getBottom()).withHeight (1.5f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (topBar.withTop (topBar.getBottom() - 1.5f).withHeight (1.5f));

    // Product name in the title area.
    {
        const auto t = scaled (Layout::titleArea);
        const auto mark = Rectangle<float> (34.0f, 34.0f).withCentre ({t.getX() + 22.0f, t.getCentreY()});
        g.setColour (Theme::accent.withAlpha (0.25f));
        g.fillEllipse (mark.expanded (3.0f));
        g.setColour (Theme::accent);
        g.fillEllipse (mark);
        g.setColour (Theme::backdrop);
        g.fillEllipse (mark.reduced (9.0f));
        auto text = t.withTrimmedLeft (48.0f);
        const auto titleFont = fonts().title.withPointHeight (30.0f).withExtraKerningFactor (0.06f);
        // The width of the first word at the title font and kerning decides where the second
        // begins: 12 pixels after it, in accent.
        const auto w1 = titleFont.getStringWidthFloat ("LUMENITE");
        Theme::drawText (g,
                         "LUMENITE",
                         fonts().title,
                         30.0f,
                         Theme::text,
                         text.withWidth (w1 + 4.0f).translated (0.0f, 3.0f),
                         juce::Justification::centredLeft,
                         0.06f);
        Theme::drawText (g,
                         "COMP",
                         fonts().title,
                         30.0f,
                         Theme::accent,
                         text.withTrimmedLeft (w1 + 12.0f).translated (0.0f, 3.0f),
                         juce::Justification::centredLeft,
                         0.06f);
    }
    // Preset name display between the undo/redo and the stepping buttons: the name label is
    // transparent with dark text (the palette's presetNameText), so the display is backlit, in a
    // dark bezel.
    {
        const auto label = scaled (Layout::presetNameLabel);
        const auto display = label.expanded (6.0f, 3.0f);
        Theme::drawWell (g, display.expanded (4.0f), 12.0f);
        g.setGradientFill (juce::ColourGradient (
            Colour (0xFFB4E3EA), 0.0f, display.getY(), Colour (0xFF86C5D1), 0.0f, display.getBottom(), false));
        g.fillRoundedRectangle (display, 8.0f);
        // A black shade that fades out over the top 8 pixels gives the display a recessed top
        // edge.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f),
                                                 0.0f,
                                                 display.getY(),
                                                 juce::Colours::black.withAlpha (0.0f),
                                                 0.0f,
                                                 display.getY() + 8.0f,
                                                 false));
        g.fillRoundedRectangle (display, 8.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (display, 8.0f, 1.2f);
    }

    // Side-chain column.
    const bool compact = o.compact;
    {
        // The column rectangles are in base units and are scaled to pixels when drawn.
        const auto column =
            compact ? Rectangle<float> (4.0f, 36.0f, 270.0f, 110.0f) : Rectangle<float> (4.0f, 40.0f, 92.0f, 280.0f);
        Theme::drawPlate (g,
                          scaled ({column.getX(), column.getY(), column.getWidth(), column.getHeight()}),
                          14.0f,
                          Theme::raised.withAlpha (0.7f),
                          Theme::panel.withAlpha (0.7f),
                          0.6f);
        if (!compact)
        {
            caption (g, "SIDECHAIN", 51.0f, 44.0f, 86.0f);
            caption (g, "INPUT", 52.0f, 136.0f, 80.0f);
            caption (g, "SC FILTER", 52.0f, 211.0f, 80.0f);
            // Each well is centred at the knob box's corner plus 31 units on each axis, 60 units
            // across.
            knobWell (g, {Layout::inputKnobNormal.x + 31.0f, Layout::inputKnobNormal.y + 31.0f}, 60.0f);
            knobWell (g, {Layout::scFilterKnobNormal.x + 31.0f, Layout::scFilterKnobNormal.y + 31.0f}, 60.0f);
        }
        else
        {
            caption (g, "INPUT", Layout::inputKnobCompact.x + 31.0f, 130.0f, 64.0f);
            caption (g, "SC FILTER", Layout::scFilterKnobCompact.x + 31.0f, 130.0f, 70.0f);
            knobWell (g, {Layout::inputKnobCompact.x + 31.0f, Layout::inputKnobCompact.y + 31.0f}, 60.0f);
            knobWell (g, {Layout::scFilterKnobCompact.x + 31.0f, Layout::scFilterKnobCompact.y + 31.0f}, 60.0f);
        }
    }

    // Graph window bezel (normal layout).
    if (!compact)
    {
        const auto graph = scaled (Layout::graph);
        Theme::drawPlate (g, graph.expanded (5.0f), 10.0f, Colour (0xFF05090B), Colour (0xFF0B1216), 0.8f);
    }

    // Meter housing.
    const auto meterPanel = scaled (compact ? Layout::meterPanelCompact : Layout::meterPanelNormal);
    Theme::drawPlate (
        g, meterPanel.expanded (4.0f, compact ? 2.0f : 2.0f), 12.0f, Theme::readoutBack, Theme::readoutBack, 0.8f);
    if (!compact)
    {
        // 0 dB marks beside the meters (the floor-dependent marks are on the overlay).
        const auto y = meterY (0.0f, -60.0f) * px;
        const auto in = scaled (Layout::inEditor (Layout::meterVertical.inputMeter, Layout::meterPanelNormal));
        const auto gr = scaled (Layout::inEditor (Layout::meterVertical.reductionMeter, Layout::meterPanelNormal));
        const auto out = scaled (Layout::inEditor (Layout::meterVertical.outputMeter, Layout::meterPanelNormal));
        g.setColour (Theme::textDim);
        // The two marks between meters span the gaps between the input and reduction meters and
        // between the reduction and output meters. Two short ticks sit outside the outer meters.
        g.fillRect (Rectangle<float> (in.getRight() + 1.0f, y - 1.0f, gr.getX() - in.getRight() - 2.0f, 2.0f));
        g.fillRect (Rectangle<float> (gr.getRight() + 1.0f, y - 1.0f, out.getX() - gr.getRight() - 2.0f, 2.0f));
        g.fillRect (Rectangle<float> (in.getX() - 8.0f, y - 1.0f, 6.0f, 2.0f));
        g.fillRect (Rectangle<float> (out.getRight() + 2.0f, y - 1.0f, 6.0f, 2.0f));
    }
    else
    {
        const auto& h = Layout::meterHorizontal;
        const char* names[3] = {"IN", "GR", "OUT"};
        const Layout::Rect* meters[3] = {&h.inputMeter, &h.reductionMeter, &h.outputMeter};
        for (int i = 0; i < 3; ++i)
        {
            const auto m = Layout::inEditor (*meters[i], Layout::meterPanelCompact);
            Theme::drawText (
                g,
                names[i],
                fonts().caption,
                20.0f,
                i == 1 ? Theme::readoutReduction.brighter (0.4f) : Theme::textDim,
                {(Layout::meterPanelCompact.x + 62.0f) * px, (m.y + m.h * 0.5f - 6.0f) * px, 40.0f * px, 12.0f * px},
                juce::Justification::centred,
                0.1f);
        }
    }

    // Slider row: grooves and captions.
    {
        const char* names[5] = {"LOOKAHEAD", "KNEE", "PEAK / RMS", "RANGE", "NOISE"};
        // names has five entries, so the layout table's slider list must have no more than five.
        for (size_t i = 0; i < Layout::sliderKnobs.size(); ++i)
        {
            const auto& s = Layout::sliderKnobs[i];
            sliderGroove (g, s, shift);
            // The caption is centred over the middle of the thumb's travel and sits 46 units below
            // the slider's top.
            const auto cx = s.bounds.x + Layout::sliderThumbSize * 0.5f + s.travel * 0.5f;
            caption (g, names[i], cx, s.bounds.y - shift + 46.0f, 90.0f);
        }
    }

    // Main knob row.
    {
        const char* names[10] = {
            "THRESHOLD", "RATIO", "ATTACK", "RELEASE", "PUNCH", "GROOVE", "IMAGER", "OUTPUT", "PREAMP MIX", "GLUE MIX"};
        const float frameW[10] = {140, 134, 130, 130, 130, 130, 130, 136, 130, 114};
        const float frameH[10] = {130, 130, 130, 130, 130, 130, 130, 130, 122, 128};
        for (size_t i = 0; i < Layout::mainRowKnobs.size(); ++i)
        {
            if (o.mono && i == Layout::imagerKnob)
                continue;
            const auto& k = Layout::mainRowKnobs[i];
            const auto& b = o.mono ? k.mono : k.stereo;
            // A quarter of each frame's size is added to the knob's picture corner. For
            // THRESHOLD's 140 x 130 frame that is 35 and 32.5, and its well diameter is min(140,
            // 130) x 0.5 + 4 = 69.
            const auto cx = b.x + k.xPixels / px + k.image.x + frameW[i] * 0.25f;
            const auto cy = b.y - shift + k.image.y + frameH[i] * 0.25f;
            const auto d = juce::jmin (frameW[i], frameH[i]) * 0.5f + 4.0f;
            knobWell (g, {cx, cy}, d);
            // The first eight captions go below their wells. The two mix knobs, indices 8 and 9,
            // take theirs above.
            if (i < 8)
                caption (g, names[i], cx, cy + d * 0.5f + 2.0f, 90.0f);
            else
                caption (g, names[i], cx, cy - d * 0.5f - 14.0f, 90.0f);
        }
        // Master Mix.
        const auto& m = Layout::masterMixKnob;
        const auto cx = m.stereo.x + m.xPixels / px + m.image.x + 101.0f * 0.25f;
        const auto cy = m.stereo.y - shift + m.image.y + 96.0f * 0.25f;
        knobWell (g, {cx, cy}, 52.0f);
        caption (g, "MIX", cx - 38.0f, cy - 6.0f, 26.0f);
    }

    // Lamp sockets beside the switches (the lit lamps are pictures laid over them).
    for (size_t i = 0; i < Layout::switches.size(); ++i)
    {
        // The mono panel leaves out the mid/side and stereo link lamps, just as the main row
        // leaves out the imager knob.
        if (o.mono && (i == Layout::msModeSwitch || i == Layout::stereoLinkSwitch))
            continue;
        const auto& s = Layout::switches[i];
        const auto lamp = o.mono ? s.lampMono : s.lampStereo;
        const bool autoSwitch = i == Layout::autoAttackSwitch || i == Layout::autoReleaseSwitch;
        // The two auto switches use their own lamp offset; every other switch shares the other
        // offset.
        const auto offset = autoSwitch ? juce::Point<float> (6.0f, 23.0f) : juce::Point<float> (7.5f, 20.0f);
        ledSocket (g, {lamp.x + offset.x, lamp.y - shift + offset.y});
    }

    // Mode row: a recessed band behind the four mode buttons and the two mix knobs.
    {
        const auto y = Layout::modeButtonY - shift;
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillRoundedRectangle (Rectangle<float> (10.0f * px, (y - 2.0f) * px, 750.0f * px, 100.0f * px), 16.0f);
    }

    // Windows: fully transparent over the graph and over each meter.
    const auto clear = [&] (Rectangle<float> r)
    {
        // Image::clear replaces the pixels with transparent ones instead of blending over them.
        // Each window therefore shows whatever lies beneath the panel. toNearestInt rounds the
        // rectangle to whole pixels.
        const auto i = r.toNearestInt();
        image.clear (i);
    };
    if (!compact)
        clear (scaled (Layout::graph));
    const auto& ml = compact ? Layout::meterHorizontal : Layout::meterVertical;
    const auto& mp = compact ? Layout::meterPanelCompact : Layout::meterPanelNormal;
    for (const auto* r : {&ml.inputMeter, &ml.reductionMeter, &ml.outputMeter})
        clear (scaled (Layout::inEditor (*r, mp)));
    // The read-out windows are cleared as well, letting the readoutBack colour of the editor
    // background show through.
    if (compact)
        for (const auto& r : Layout::readoutWindowsCompact)
            clear (scaled (r));
    else
        for (const auto& r : Layout::readoutWindowsNormal)
            clear (scaled (r));
    return image;
}

//==============================================================================
// Dispatch by manifest entry.

juce::Image drawBankA (const ArtManifest::Entry& e)
{
    using namespace ArtManifest::PictureA;
    const int n = e.member;
    switch (n)
    {
        case saveDialog:
            return drawDialog (e, "SAVE PRESET", false);
        case deleteDialog:
            return drawDialog (e, "DELETE PATCH?", true);
        case saveButton:
        // SAVE and DELETE show the on state when hovered, while CANCEL below uses the hover state.
        case saveButtonHover:
            return drawSwitch (e,
                               "SAVE",
                               n == saveButtonHover ? ButtonState::on : ButtonState::off,
                               8.0f,
                               8.0f,
                               {Theme::accent, 30.0f, false});
        case deleteButton:
        case deleteButtonHover:
            return drawSwitch (e,
                               "DELETE",
                               n == deleteButtonHover ? ButtonState::on : ButtonState::off,
                               8.0f,
                               8.0f,
                               {Theme::amber, 30.0f, false});
        case cancelButton:
        case cancelButtonHover:
            return drawSwitch (e,
                               "CANCEL",
                               n == cancelButtonHover ? ButtonState::hover : ButtonState::off,
                               8.0f,
                               8.0f,
                               {Theme::accent, 30.0f, false});
        case tabFactory:
        case tabUser:
            // tabUser must directly follow tabFactory, so the offset lights segment 0 or 1.
            return drawTabs (e, n - tabFactory);
        case bottomBar:
        case bottomBarSelected:
            return drawBottomBar (e, n == bottomBarSelected);
        case searchIcon:
        {
            auto image = blank (e.width, e.height);
            juce::Graphics g (image);
            Glyphs::magnifier (g, image.getBounds().toFloat().reduced (1.0f), Theme::textDim);
            return image;
        }
        case lockToggleHidden:
        case lockToggleShown:
        {
            auto image = blank (e.width, e.height);
            juce::Graphics g (image);
            auto r = image.getBounds().toFloat().reduced (4.0f, 6.0f);
            const bool shown = n == lockToggleShown;
            Theme::drawButton (g, r, {}, shown ? ButtonState::on : ButtonState::off);
            Glyphs::padlock (g, r.reduced (13.0f, 14.0f), shown ? Theme::accent : Theme::textDim, !shown);
            return image;
        }
        default:
            break;
    }
    // The locks come in on/off pairs starting at lockThresholdOn. Half the offset picks the
    // caption, and an even offset means on, so offset 5 gives the third caption, off.
    if (n >= lockThresholdOn && n <= lockOversamplingOff)
    {
        // An on and an off picture per lock.
        static const char* captions[] = {
            "Threshold", "Input", "Output", "Master Mix", "Analog Flavor", "Sidechain Filter", "Over Sampling"};
        return drawLockButton (e, captions[(n - lockThresholdOn) / 2], (n - lockThresholdOn) % 2 == 0);
    }
    // meterScaleFloor10 gives -10, and each following member is 10 dB lower. The sixth,
    // meterScaleFloor60, gives -60.
    if (n >= meterScaleFloor10 && n <= meterScaleFloor60)
        return drawVerticalOverlay (e, -10 * (n - meterScaleFloor10 + 1));
    switch (n)
    {
        case updateAuto:
        case updateManual:
            return drawSegments (e, {"AUTO", "MANUAL"}, {2.0f, 80.0f, 192.0f}, n - updateAuto);
        case checkNow:
        case checkNowPressed:
            return drawSwitch (e,
                               "CHECK NOW",
                               n == checkNowPressed ? ButtonState::pressed : ButtonState::off,
                               2.0f,
                               1.0f,
                               {Theme::accent, 20.0f, false});
        case download:
        case downloadPressed:
            // When not pressed the download button shows lit in amber, not off.
            return drawSwitch (e,
                               "DOWNLOAD UPDATER",
                               n == downloadPressed ? ButtonState::pressed : ButtonState::on,
                               2.0f,
                               1.0f,
                               {Theme::amber, 20.0f, false});
        case range5db:
        case range10db:
        case range30db:
            return drawSegments (e, {"5dB", "10dB", "30dB (default)"}, {2.0f, 106.0f, 220.0f, 419.0f}, n - range5db);
        case optionKnob:
            return drawOptionKnob (e);
        // Both click pictures are drawn in the on state; only their labels differ.
        case clickDouble:
        case clickSingle:
            return drawSwitch (e,
                               n == clickDouble ? "DOUBLE CLICK" : "SINGLE CLICK",
                               ButtonState::on,
                               4.0f,
                               4.0f,
                               {Theme::accent, 40.0f, false});
        case animationOn:
        case animationOff:
            return drawSwitch (e,
                               n == animationOn ? "ON" : "OFF",
                               n == animationOn ? ButtonState::on : ButtonState::off,
                               4.0f,
                               4.0f,
                               {Theme::accent, 40.0f, false});
        case reset:
        case resetPressed:
        {
            auto image = blank (e.width, e.height);
            juce::Graphics g (image);
            // The reset arrow alone changes when pressed, turning from text colour to faint.
            Glyphs::resetArrow (
                g, image.getBounds().toFloat().reduced (6.0f), n == reset ? Theme::text : Theme::textFaint);
            return image;
        }
        default:
            break;
    }
    if (n >= modeCompModern && n <= modeGlueDeepBass)
    {
        // The mode pictures are not in mode order: the selectors' lists give each one's mode.
        int group = 0, mode = 0;
        // Scans all four lists. The last match wins, and a member found in none keeps group 0,
        // mode 0.
        const auto find = [n, &group, &mode] (const auto& modes, int g)
        {
            for (size_t m = 0; m < modes.size(); ++m)
                if (modes[m] == n)
                    group = g, mode = (int) m;
        };
        find (ArtManifest::compModePictures, 0);
        find (ArtManifest::driveModePictures, 1);
        find (ArtManifest::analogModePictures, 2);
        find (ArtManifest::glueModePictures, 3);
        return drawModePicture (e, group, mode);
    }
    if (n >= popupComp && n <= popupGlue)
        return drawPopupPanel (e, n - popupComp);
    // Choice buttons: three runs (normal, hover, in flight) of every mode, each in mode order.
    const int run = choiceHoverCompModern - choiceCompModern;
    // kind is 0 for normal, 1 for hover and 2 for in flight; index is the position within the run.
    // If the runs hold modeInfo's 6 + 6 + 9 + 4 = 25 modes, n = choiceCompModern + 30 is kind 1,
    // index 5: the sixth COMP mode, hovered.
    const int kind = (n - choiceCompModern) / run, index = (n - choiceCompModern) % run;
    const int firstOf[] = {0,
                           choiceDriveHarmonic - choiceCompModern,
                           choiceAnalogBypass - choiceCompModern,
                           choiceGlueStudioConsole - choiceCompModern};
    // The group is the last whose first index is at or below index. mode is the distance from that
    // group's first entry.
    const int group = index < firstOf[1] ? 0 : index < firstOf[2] ? 1 : index < firstOf[3] ? 2 : 3;
    const int mode = index - firstOf[group];
    if (kind == 2)
        return drawChoiceInFlight (e, group, mode);
    return drawChoice (e, group, mode, kind == 1);
}

juce::Image drawBankB (const ArtManifest::Entry& e)
{
    using namespace ArtManifest::PictureB;
    const int n = e.member;
    // The first eight members are indexed directly by n, so they must start at 0. undo[] and
    // redo[] give each picture's enabled arrows, and the run n lies in decides which cell is
    // pressed.
    if (n <= redoPressedUndo)
    {
        static const bool undo[] = {false, true, false, true, true, true, false, true};
        static const bool redo[] = {false, false, true, true, false, true, true, true};
        return drawUndoRedo (e, undo[n], redo[n], n >= redoPressed ? 2 : n >= undoPressed ? 1 : 0);
    }
    if (n <= stepNext)
        return drawStep (e, n - step);
    if (n <= slotBPressedInB)
    {
        // The six slot pictures pair an active slot with a pressed one. slotA + 1 shows B active
        // with A pressed.
        static const int active[] = {0, 1, 0, 1, 0, 1};
        static const int pressed[] = {0, 1, 1, 0, 2, 2};
        return drawSlots (e, active[n - slotA], pressed[n - slotA]);
    }
    if (n <= savePressed)
        return drawCopySave (e, n - copySave);
    if (n <= menuPressed)
        return drawMenu (e, n == menuPressed);
    if (n == updateBadge)
        return drawUpdateBadge (e);
    if (n <= graphOptionsPressed)
        return drawIconButton (e,
                               n == graphOptionsPressed ? ButtonState::pressed : ButtonState::off,
                               [] (juce::Graphics& g, Rectangle<float> r, Colour c) { Glyphs::sliders (g, r, c); });
    if (n <= layoutCompactPressed)
        return drawIconButton (e,
                               n == layoutCompactPressed ? ButtonState::pressed : ButtonState::off,
                               [] (juce::Graphics& g, Rectangle<float> r, Colour c)
                               { Glyphs::meterBars (g, r, c, true); });
    if (n <= compactScListenPressed)
    {
        // Internal, external and listen (on, off, pressed each), for the normal then the compact
        // layout.
        static const char* labels[] = {"INT SC", "EXT SC", "SC LISTEN"};
        // The compact set repeats the normal one, so the offset modulo the compact set's start
        // folds both onto 0 to 8. k / 3 picks the label and k % 3 the state, so k = 7 is SC
        // LISTEN, off, drawn in amber.
        const int k = (n - scInternalOn) % (compactScInternalOn - scInternalOn);
        Theme::ButtonLook look{k / 3 == 2 ? Theme::amber : Theme::accent, 20.0f, true};
        return drawSwitch (e, labels[k / 3], stateOf (k % 3), 10.0f, 18.0f, look);
    }
    if (n <= layoutNormalPressed)
    {
        auto image = blank (e.width, e.height);
        juce::Graphics g (image);
        auto r = image.getBounds().toFloat().reduced (10.0f, 18.0f);
        const bool pressed = n == layoutNormalPressed;
        Theme::drawButton (g, r, {}, pressed ? ButtonState::pressed : ButtonState::off);
        if (pressed)
            r = r.translated (0.0f, 2.0f);
        // The meter glyph takes the button's left 46 pixels, and the label is centred in the rest.
        Glyphs::meterBars (
            g, r.removeFromLeft (46.0f).reduced (10.0f, 9.0f), pressed ? Theme::accent : Theme::text, false);
        Theme::drawText (g,
                         "NORMAL VIEW",
                         fonts().caption,
                         20.0f,
                         pressed ? Theme::accent : Theme::text,
                         r.withTrimmedRight (8.0f).translated (0.0f, 1.0f),
                         juce::Justification::centred,
                         0.05f);
        return image;
    }
    if (n <= autoReleaseOff)
    {
        // The auto switches' triples run on, pressed, off, a different order from stateOf's.
        static const ButtonState states[] = {ButtonState::on, ButtonState::pressed, ButtonState::off};
        return drawSwitch (e, "AUTO", states[(n - autoAttackOn) % 3], 6.0f, 10.0f, {Theme::accent, 20.0f, false});
    }
    if (n <= lampAutoRelease)
        return drawLamp (e, {12.0f, 46.0f});
    if (n <= bypassOn)
    {
        // The bypass triple runs off, pressed, on.
        static const ButtonState states[] = {ButtonState::off, ButtonState::pressed, ButtonState::on};
        return drawBypass (e, states[n - bypassOff]);
    }
    if (n <= oversamplingPressed)
    {
        static const char* labels[] = {"AUTO GAIN", "FEEDBACK", "MID / SIDE", "ST LINK", "OVERSAMPLE"};
        // Five labels with three states each: the offset / 3 picks the label and the offset % 3
        // the state through stateOf.
        return drawSwitch (
            e, labels[(n - autoGainOn) / 3], stateOf ((n - autoGainOn) % 3), 2.0f, 2.0f, {Theme::accent, 20.0f, false});
    }
    if (n == lampSwitch)
        return drawLamp (e, {15.0f, 40.0f});
    if (n == attackGrey || n == releaseGrey)
        return drawGreyKnob (e);
    if (n >= thresholdStrip && n <= scFilterStrip)
    {
        StripInfo info;
        info.look.bipolar = n == outputStrip || n == inputStrip; // from the centre
        // Every strip member from preampMixStrip to masterMixStrip gets the smaller 0.66 cap.
        if (n >= preampMixStrip && n <= masterMixStrip)
            info.look.capScale = 0.66f;
        return drawStrip (e, info);
    }
    if (n == graphReset)
        return drawSwitch (e, "RESET", ButtonState::off, 4.0f, 3.0f, {Theme::accent, 20.0f, false});
    if (n == graphPanel)
        return drawGraphPanel (e);
    if (n <= plateMedium)
        return drawNeutralPlate (e);
    if (n <= masterMixValue)
    {
        // Label position relative to the background (knob-relative label minus background).
        static const float lx[] = {17, 14, 15, 14, 15, 15, 15, 14, 3, 3, 14};
        static const float ly[] = {19, 19, 19, 19, 19, 19, 19, 20, 1, 1, 14};
        // The tables hold 11 entries, one for each member from thresholdValue to masterMixValue.
        // The label is 60 x 18 units in every case.
        return drawValueBackground (e, lx[n - thresholdValue], ly[n - thresholdValue], 60.0f, 18.0f);
    }
    // The label is the whole picture, in base units after integer halving. A 120 x 40 picture
    // gives 60 x 20 units, doubled back, grown by 6 x 3 and clipped to the picture less 1 pixel.
    if (n <= sliderValue)
        return drawValueBackground (e, 0.0f, 0.0f, (float) (e.width / 2), (float) (e.height / 2));
    // Slider thumbs and fills alternate.
    return (n - lookaheadThumb) % 2 == 0 ? drawThumb (e) : drawFill (e);
}

//==============================================================================
// Options panel picture (870 x 421 units at half size) and the year notices. Every caption is
// placed from the options-panel rows of the layout table (panel y minus the normal y offset).

juce::Image drawNotice (const ArtManifest::Entry& e, int year)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // The year is appended to a UTF-8 prefix, and the text is drawn left-aligned over the whole
    // picture in the faint caption colour.
    Theme::drawText (g,
                     juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + juce::String (year) + " Brevind",
                     fonts().caption,
                     20.0f,
                     Theme::textFaint,
                     image.getBounds().toFloat(),
                     juce::Justification::centredLeft);
    return image;
}

juce::Image drawOptionsPanel (const ArtManifest::Entry& e)
{
    auto image = blank (e.width, e.height);
    juce::Graphics g (image);
    // Positions and text height are given in base units and doubled here, so the calls below read
    // like layout table values.
    const auto caption = [&] (const juce::String& t, Rectangle<float> units, Colour c, float h, juce::Justification j)
    {
        Theme::drawText (g,
                         t,
                         fonts().caption,
                         h * px,
                         c,
                         {units.getX() * px, units.getY() * px, units.getWidth() * px, units.getHeight() * px},
                         j);
    };
    const auto rect = [] (const Layout::Rect& r) { return Rectangle<float> (r.x, r.y, r.w, r.h); };
    const auto at = [] (const Layout::Point& p) { return juce::Point<float> (p.x, p.y); };

    // Plates: the about and updates area at the top right, the option area below.
    const auto top = rect (Layout::optionsShieldTop).withWidth (870.0f - Layout::optionsShieldTop.x - 8.0f);
    const auto bottom = rect (Layout::optionsShieldBottom);
    for (const auto& r : {top, bottom})
    {
        const auto pixels = Rectangle<float> (r.getX() * px, r.getY() * px, r.getWidth() * px, r.getHeight() * px);
        // Both plates are converted to pixels, then inset by 4 pixels.
        Theme::drawPlate (g, pixels.reduced (4.0f), 22.0f, Theme::panelLight, Theme::panel, 1.5f);
    }

    // Logo and name at the left.
    const auto logo = Rectangle<float> (70.0f, 36.0f, 60.0f, 60.0f);
    g.setColour (Theme::accent);
    g.drawEllipse ({logo.getX() * px, logo.getY() * px, logo.getWidth() * px, logo.getHeight() * px}, 6.0f);
    g.fillEllipse (Rectangle<float> (28.0f, 28.0f).withCentre (logo.getCentre() * px));
    caption ("LUMENITE", {145.0f, 36.0f, 240.0f, 34.0f}, Theme::text, 30.0f, juce::Justification::centredLeft);
    caption ("COMP", {145.0f, 68.0f, 240.0f, 26.0f}, Theme::accent, 22.0f, juce::Justification::centredLeft);
    caption ("Compressor by Brevind",
             {70.0f, 104.0f, 300.0f, 16.0f},
             Theme::textDim,
             11.0f,
             juce::Justification::centredLeft);

    // About column.
    caption (
        "ABOUT", {top.getX() + 14.0f, 22.0f, 100.0f, 16.0f}, Theme::accent, 12.0f, juce::Justification::centredLeft);
    const auto guide = rect (Layout::optionsUserGuide);
    // The caption spans from the web site link's x to the guide's right edge and is
    // right-justified, so it ends where the guide area ends.
    caption ("User Guide (PDF)",
             guide.withX (Layout::optionsWebsite.x).withWidth (guide.getRight() - Layout::optionsWebsite.x),
             Theme::text,
             12.0f,
             juce::Justification::centredRight);
    caption ("Web site", rect (Layout::optionsWebsite), Theme::text, 12.0f, juce::Justification::centredLeft);

    // Updates column.
    const auto sw = at (Layout::optionsUpdateCheckSwitch);
    caption ("UPDATES",
             {Layout::optionsCheckNow.x, 22.0f, 100.0f, 16.0f},
             Theme::accent,
             12.0f,
             juce::Justification::centredLeft);
    // The caption stops 4 units before the update switch and is the switch row's height.
    caption ("Check for updates",
             {Layout::optionsCheckNow.x, sw.y, sw.x - Layout::optionsCheckNow.x - 4.0f, 18.5f},
             Theme::textDim,
             11.0f,
             juce::Justification::centredLeft);
    const auto version = rect (Layout::optionsVersionLabel);
    const auto status = rect (Layout::optionsStatusLabel);
    // Both captions sit 16 units above their labels; the version caption is also 10 units wider on
    // each side.
    caption ("Current version",
             version.translated (0.0f, -16.0f).expanded (10.0f, 0.0f),
             Theme::textDim,
             10.0f,
             juce::Justification::centred);
    caption ("New version", status.translated (0.0f, -16.0f), Theme::textDim, 10.0f, juce::Justification::centred);

    // Option area: the knobs with their captions, the weight's ends and the floor marks.
    const float knobSize = 48.0f;
    const auto weight = Rectangle<float> (Layout::optionsWeightKnob.x, Layout::optionsWeightKnob.y, knobSize, knobSize);
    const auto floorKnob =
        Rectangle<float> (Layout::optionsMeterKnob.x, Layout::optionsMeterKnob.y, knobSize, knobSize);
    caption ("Knob Weight",
             weight.withY (weight.getY() - 26.0f).withHeight (16.0f).expanded (50.0f, 0.0f),
             Theme::text,
             12.0f,
             juce::Justification::centred);
    caption ("Light",
             {weight.getX() - 44.0f, weight.getBottom() - 8.0f, 40.0f, 14.0f},
             Theme::textDim,
             10.0f,
             juce::Justification::centredRight);
    caption ("Heavy",
             {weight.getRight() + 4.0f, weight.getBottom() - 8.0f, 40.0f, 14.0f},
             Theme::textDim,
             10.0f,
             juce::Justification::centredLeft);
    caption ("Meter / Graph Scale",
             floorKnob.withY (floorKnob.getY() - 26.0f).withHeight (16.0f).expanded (60.0f, 0.0f),
             Theme::text,
             12.0f,
             juce::Justification::centred);
    for (int i = 0; i < 6; ++i)
    {
        // Six marks, -60 to -10, spread evenly over the knob's sweep at radius 24 + 12 = 36 units
        // from its centre. x uses sin and y uses -cos, so angle 0 points straight up and positive
        // angles turn clockwise.
        const auto angle = Theme::sweepStart + (Theme::sweepEnd - Theme::sweepStart) * (float) i / 5.0f;
        const auto c = floorKnob.getCentre();
        const auto r = knobSize * 0.5f + 12.0f;
        const auto p = juce::Point<float> (c.x + r * std::sin (angle), c.y - r * std::cos (angle));
        caption (juce::String (-60 + 10 * i),
                 Rectangle<float> (26.0f, 12.0f).withCentre (p),
                 Theme::textDim,
                 9.0f,
                 juce::Justification::centred);
    }

    const auto click = at (Layout::optionsClickSwitch);
    caption (
        "Selector Click", {click.x, click.y - 20.0f, 83.0f, 16.0f}, Theme::text, 12.0f, juce::Justification::centred);
    const auto anim = at (Layout::optionsAnimationSwitch);
    caption ("Animation", {anim.x, anim.y - 20.0f, 67.0f, 16.0f}, Theme::text, 12.0f, juce::Justification::centred);
    const auto range = at (Layout::optionsRangeIndicator);
    caption ("Input Trim / Output Range",
             {range.x, range.y - 22.0f, 210.0f, 16.0f},
             Theme::text,
             12.0f,
             juce::Justification::centredLeft);
    const auto reset = at (Layout::optionsResetButton);
    caption (
        "Reset", {reset.x + 34.0f, reset.y + 7.0f, 60.0f, 16.0f}, Theme::text, 12.0f, juce::Justification::centredLeft);

    // The close mark at the right of the option area (outside it, so a click there closes).
    const auto mark =
        Rectangle<float> (14.0f, 14.0f).withCentre ({bottom.getRight() + 30.0f, bottom.getY() + 14.0f}) * px;
    g.setColour (Theme::textDim);
    g.drawLine ({mark.getTopLeft(), mark.getBottomRight()}, 3.0f);
    g.drawLine ({mark.getTopRight(), mark.getBottomLeft()}, 3.0f);
    return image;
}

juce::Image drawEditor (const ArtManifest::Entry& e)
{
    using namespace ArtManifest::EditorPicture;
    if (e.member == optionsPanel)
        return drawOptionsPanel (e);
    // Eight consecutive members from notice2022 each add their offset to the year.
    if (e.member >= notice2022 && e.member < notice2022 + 8)
        return drawNotice (e, 2022 + e.member - notice2022);
    switch (e.member)
    {
        // The division count sets the grid spacing. Six divisions of a -30 floor give a line every
        // 5 dB, 5 of -50 and 4 of -40 every 10 dB, and 4 of -20 every 5 dB.
        case backgroundFloor30:
            return drawEditorBackground (e, 6);
        case backgroundFloor50:
            return drawEditorBackground (e, 5);
        case backgroundFloor40:
        case backgroundFloor20:
            return drawEditorBackground (e, 4);
        case backgroundCompact:
            return drawEditorBackground (e, 0);
        case panelMonoNormal:
            return drawPanel (e, {true, false});
        case panelMonoCompact:
            return drawPanel (e, {true, true});
        case panelStereoNormal:
            return drawPanel (e, {false, false});
        case panelStereoCompact:
            return drawPanel (e, {false, true});
        case presetListNormal:
            return drawPresetListBackground (e, false, 1);
        case presetListCompact:
            return drawPresetListBackground (e, false, 2);
        case presetListLocksNormal:
            return drawPresetListBackground (e, true, 1);
        case presetListLocksCompact:
            return drawPresetListBackground (e, true, 2);
        default:
            // Every member not listed above falls here. It is indexed from overlayCompactFloor60
            // into meterFloors, so only the overlay members may remain.
            return drawCompactOverlay (e, ArtManifest::meterFloors[(size_t) (e.member - overlayCompactFloor60)]);
    }
}

juce::Image draw (const ArtManifest::Entry& e)
{
    switch (e.bank)
    {
        case ArtManifest::Bank::imageBank:
            return drawBankA (e);
        case ArtManifest::Bank::imageBank2:
            return drawBankB (e);
        case ArtManifest::Bank::editor:
            return drawEditor (e);
    }
    // A bank outside the three gives a null image. generate then reports it as drawn at the wrong
    // size, unless the entry itself is 0 x 0.
    return {};
}

// Strips and large pictures are written with a palette; small ones keep full colour unless they
// hold 256 colours or fewer anyway.
bool writeIndexed (const ArtManifest::Entry& e) { return e.frames > 1 || (long) e.width * e.height >= 200000; }

bool generate (const juce::File& folder, const juce::String& filter)
{
    bool ok = true;
    const auto run = [&] (const ArtManifest::Entry& e)
    {
        // The filter is a plain substring of the file name; an empty filter keeps every entry.
        if (filter.isNotEmpty() && !juce::String (e.fileName).contains (filter))
            return;
        const auto image = draw (e);
        // The size is checked before writing, so a drawing that misses its manifest size is
        // reported and no file is written for it.
        if (image.getWidth() != e.width || image.getHeight() != e.height)
        {
            std::fprintf (stderr, "%s: drawn at the wrong size\n", e.fileName);
            ok = false;
            return;
        }
        if (!ArtPng::write (folder.getChildFile (e.fileName), image, writeIndexed (e)))
        {
            std::fprintf (stderr, "%s: could not be written\n", e.fileName);
            ok = false;
        }
    };
    // The banks are written in manifest order. A failure is recorded and the run continues with
    // the next entry.
    for (const auto& e : ArtManifest::imageBank)
        run (e);
    for (const auto& e : ArtManifest::imageBank2)
        run (e);
    for (const auto& e : ArtManifest::editor)
        run (e);
    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::fprintf (stderr, "Usage: LumeniteArtGen <output-folder> [file-name-filter]\n");
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // --preview needs exactly three arguments. With any other count it is taken as the output
    // folder's name.
    if (juce::String (argv[1]) == "--preview" && argc == 4)
    {
        const auto result = Preview::run (cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3]));
        // Frees the objects registered with DeletedAtShutdown before main returns. The same is
        // done on the generate path below.
        juce::DeletedAtShutdown::deleteAll();
        return result;
    }
    const juce::File folder (cwd.getChildFile (argv[1]));
    // JUCE's createDirectory also succeeds when the folder already exists, so existing files there
    // are overwritten.
    if (!folder.createDirectory())
    {
        std::fprintf (stderr, "Cannot create %s\n", argv[1]);
        return 1;
    }
    const bool ok = generate (folder, argc > 2 ? juce::String (argv[2]) : juce::String());
    juce::DeletedAtShutdown::deleteAll();
    // The exit code is 0 on success and 1 if any picture failed; 2 is kept for a usage error.
    return ok ? 0 : 1;
}
