#pragma once

// Writes juce::Images as PNG files through libpng: 8-bit indexed colour with transparency
// (through a deterministic median-cut quantiser, no dithering) or 32-bit RGBA, always at
// compression level 9 with fixed settings, so the same pixels always give the same bytes.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ArtPng
{
// Straight (not premultiplied) RGBA pixels, row by row.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB
};

Pixels fromImage (const juce::Image& image);

// Maps the pixels onto at most 256 colours; exact when they hold 256 colours or fewer.
// Returns the palette (ARGB) and one index per pixel.
void quantise (const Pixels& pixels, std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices);

// Writes the picture; indexed chooses the palette form. Returns false when the file could not
// be written.
bool write (const juce::File& file, const juce::Image& image, bool indexed);
} // namespace ArtPng
