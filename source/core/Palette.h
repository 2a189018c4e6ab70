#pragma once

// The colours that the editor draws with and that its pictures must match, as 0xAARRGGBB values.
// The editor (ProductConstants, the meters, the labels) and the art generator in tools/art-gen
// both read them from here, so a colour is written once.
//
// Plain data: no JUCE, no plug-in class (the art generator includes it). juce::Colour takes the
// values as they are.

#include <cstdint>

namespace Palette
{
// The same colour fully opaque.
constexpr std::uint32_t opaque (std::uint32_t argb) { return argb | 0xFF000000u; }

// The product's backdrop (label and dialog backgrounds), drawn opaque behind the preset bar's
// hint and as the pictures' darkest surface.
inline constexpr std::uint32_t backdrop = 0xED0B1214;
inline constexpr std::uint32_t backdropOpaque = opaque (backdrop);

// Accent cyan for values, selections and lit states; amber where something needs attention.
inline constexpr std::uint32_t accent = 0xCC0ADFFF;
inline constexpr std::uint32_t amber = 0xFFE8AC2A;

// Preset list and the preset name on the top bar.
inline constexpr std::uint32_t listText = 0xFFB0B0B0;
inline constexpr std::uint32_t listRow = 0x33444444;
inline constexpr std::uint32_t listSelectedRow = 0xB2444444;
inline constexpr std::uint32_t listRowLine = 0x66000000;
inline constexpr std::uint32_t scrollbarThumb = 0xFF555555;
inline constexpr std::uint32_t presetNameText = 0xB8111111;

// Level meters, vertical layout.
inline constexpr std::uint32_t meterPeak = 0xFF0B708A;
inline constexpr std::uint32_t meterRms = 0xFF124958;
inline constexpr std::uint32_t meterHold = 0xB27FD9FF;
// Level meters, horizontal (compact) layout.
inline constexpr std::uint32_t meterHorizontalBack = 0xFF414546;
inline constexpr std::uint32_t meterHorizontalPeak = 0xFFB4D9E4;
inline constexpr std::uint32_t meterHorizontalRms = 0xFF5990B3;
inline constexpr std::uint32_t meterHorizontalHold = 0xD966D9FF;

// Gain-reduction meter: the vertical bar, and the horizontal bar on its background.
inline constexpr std::uint32_t reductionBar = 0xFF601156;
inline constexpr std::uint32_t reductionBack = 0xFF402130;
inline constexpr std::uint32_t reductionBarHorizontal = 0xFFB6346B;

// dB read-outs of the meter panel (vertical, horizontal layout); levels above 0 dB in pink.
inline constexpr std::uint32_t readoutLevel = 0xCF34909B;
inline constexpr std::uint32_t readoutLevelHorizontal = 0xFFD6D6EC;
inline constexpr std::uint32_t readoutReduction = 0xFFB43B79;
inline constexpr std::uint32_t readoutReductionHorizontal = 0xFFD15695;
inline constexpr std::uint32_t readoutPositive = 0x8CFF1493;
} // namespace Palette
