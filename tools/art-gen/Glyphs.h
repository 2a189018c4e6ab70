#pragma once

// Small line drawings that hint at the character of a mode (a needle meter for the vintage
// models, a tube outline for TUBE, ...), and the icons of the top bar and the dialogs.

#include <juce_graphics/juce_graphics.h>

namespace Glyphs
{
enum class Kind
{
    curve,     // transfer curve: clean, modern
    needle,    // needle meter: vintage
    chip,      // integrated circuit: VCA
    fader,     // console fader: studio master, consoles
    bulb,      // light cell: optical
    tube,      // vacuum tube
    sine,      // clean wave
    harmonics, // wave with overtones
    fuzz,      // rough wave: smoggy
    reels,     // tape reels
    flame,     // hot
    snow,      // cool
    flat,      // bypass
    pump,      // pumping envelope
    sparkle,   // pop shine
    bass,      // deep, wide wave
    surf       // ocean wave
};

// Draws the glyph inside the area (stroke width from its size) in the colour.
void draw (juce::Graphics& g, Kind kind, juce::Rectangle<float> area, juce::Colour colour);

void undoArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool redo);
void chevron (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool right);
void hamburger (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void padlock (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool open);
void magnifier (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void resetArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void power (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void sliders (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void meterBars (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool horizontal);
} // namespace Glyphs
