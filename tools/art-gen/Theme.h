#pragma once

// The one theme of the editor's pictures: colours, typefaces and the shared shapes (plates,
// wells, buttons, knobs). Every picture is drawn from these, so light, edges and text agree.
// Light comes from the top left: highlights on upper edges, shadows below. Colours the editor
// itself draws with come from its palette (core/Palette.h); the others are the pictures' own.

#include "core/Palette.h"

#include <juce_graphics/juce_graphics.h>

namespace Theme
{
using juce::Colour;

// Surfaces, darkest to lightest, from the product's backdrop colour (drawn opaque).
inline const Colour backdrop{Palette::backdropOpaque};
inline const Colour panel{0xFF121B20};
inline const Colour panelLight{0xFF18232A};
inline const Colour raised{0xFF1F2B32};
inline const Colour raisedLight{0xFF2A3841};
inline const Colour well{0xFF080D10};
inline const Colour line{0xFF2C3A42};
inline const Colour edgeLight{0x1CFFFFFF};
inline const Colour edgeDark{0x80000000};

// Text.
inline const Colour text{0xFFDCE6EA};
inline const Colour textDim{0xFF93A3AB};
inline const Colour textFaint{0xFF6A7A83};

// Accents: cyan for values and active states (the product's accent, drawn opaque here), amber
// for attention.
inline const Colour accent{Palette::opaque (Palette::accent)};
inline const Colour accentSoft{Palette::accent};
inline const Colour accentDeep{0xFF0A6F82};
inline const Colour amber{Palette::amber};

// List greys of the preset browser.
inline const Colour listText{Palette::listText};
inline const Colour listRow{Palette::listRow};

// Meter colours.
inline const Colour meterPeak{Palette::meterPeak};
inline const Colour meterRms{Palette::meterRms};
inline const Colour meterHold{Palette::meterHold};
inline const Colour meterHorizontalBack{Palette::meterHorizontalBack};
inline const Colour reductionBar{Palette::reductionBar};
inline const Colour reductionBack{Palette::reductionBack};
inline const Colour reductionBarHorizontal{Palette::reductionBarHorizontal};
inline const Colour readoutInput{Palette::readoutLevel};
inline const Colour readoutReduction{Palette::readoutReduction};
inline const Colour readoutBack{0xFF080D10}; // meter housing and read-out backdrop

// Graph.
inline const Colour graphBack{0xFF0A1519};
inline const Colour graphGrid{0xFF16262D};
inline const Colour graphGridStrong{0xFF1E323A};

struct Fonts
{
    juce::Font title;   // Baloo 2 Bold: product name, headings
    juce::Font caption; // Baloo 2 SemiBold: captions and button texts
    juce::Font knob;    // Quicksand Bold: mode names
    juce::Font readout; // Nunito Bold: numbers of the scales
    juce::Font list;    // Roboto Mono Bold
};

const Fonts& fonts();

// Text helper: draws a single line centred (or justified) in the rectangle, never wrapped,
// squeezed horizontally when it is too wide. height is the em size in pixels.
void drawText (juce::Graphics& g,
               const juce::String& s,
               const juce::Font& font,
               float height,
               Colour colour,
               juce::Rectangle<float> area,
               juce::Justification justification = juce::Justification::centred,
               float tracking = 0.0f);

// A raised plate: soft shadow below, vertical gradient, light upper rim, dark outline.
void drawPlate (
    juce::Graphics& g, juce::Rectangle<float> r, float radius, Colour top, Colour bottom, float shadow = 1.0f);

// A recessed well: darker than the surface, shadow inside the upper edge, light lower edge.
void drawWell (juce::Graphics& g, juce::Rectangle<float> r, float radius, Colour fill = well);

enum class ButtonState
{
    off,
    hover,
    on,
    pressed
};

struct ButtonLook
{
    Colour onColour = accent; // cyan; amber for attention
    float textHeight = 0.0f;  // 0: from the height
    bool led = false;         // a small lamp at the left
};

// A rounded push button with a label (or nothing), in one of the four states.
void drawButton (juce::Graphics& g,
                 juce::Rectangle<float> r,
                 const juce::String& label,
                 ButtonState state,
                 const ButtonLook& look = {});

struct KnobLook
{
    bool bipolar = false; // value arc from the centre
    bool grey = false;    // disabled look: no value arc, grey cap
    Colour arc = accent;
    float capScale = 0.70f; // cap radius / outer radius
};

// A knob centred in the area, its pointer at `position` (0 = minimum, 1 = maximum) of one
// 270-degree sweep. position < 0 draws no value arc and points up (a picture rotated by code).
void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float position, const KnobLook& look = {});

// Sweep of every knob: from -135 to +135 degrees, clockwise from 12 o'clock.
inline constexpr float sweepStart = -2.35619449f;
inline constexpr float sweepEnd = 2.35619449f;
} // namespace Theme
