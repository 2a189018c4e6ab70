#pragma once

#include <juce_graphics/juce_graphics.h>

// Lays layers of premultiplied ARGB pixels over an opaque one with the software renderer's own
// integer blend, so that the result equals painting the layers one after another into a window.
namespace LayerBlend
{
// out[i] = beneath[i], then middle[i] blended onto it, then over[i] (where given) onto that.
void composeRow (const juce::PixelARGB* beneath,
                 const juce::PixelARGB* middle,
                 const juce::PixelARGB* over,
                 juce::PixelRGB* out,
                 int count) noexcept;

// Whether composeRow has a vector form on this build (it picks the widest the processor has).
bool usesVectors() noexcept;
} // namespace LayerBlend
