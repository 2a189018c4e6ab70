#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Lays layers of premultiplied ARGB pixels over an opaque one with the software renderer's own
// integer blend, so that the result equals painting the layers one after another into a window;
// and draws one picture's row onto a window's as that renderer does.
namespace LayerBlend
{
// An ARGB picture's rows with each distinct row kept once. A picture of flat artwork has few:
// small enough to stay in the processor's cache from one paint to the next, where the whole
// picture would be read from memory every time.
struct SharedRows
{
    static constexpr int maximumShare = 4; // kept when at most one row in four is distinct

    std::vector<juce::PixelARGB> pixels; // the distinct rows, one after another
    std::vector<int> firstPixel;         // for each row, where its pixels start

    // From the picture; false, and empty, where too many of its rows differ.
    bool build (const juce::Image&);
    bool isEmpty() const noexcept { return firstPixel.empty(); }
    const juce::PixelARGB* row (int y) const noexcept { return pixels.data() + firstPixel[(size_t) y]; }
};

// A premultiplied ARGB picture with, for each of its rows, the columns that hold a visible pixel
// (every pixel outside them is transparent, and blending it changes nothing), and its rows
// shared where they repeat.
struct Layer
{
    juce::Image image;
    std::vector<juce::Range<int>> visible;
    SharedRows shared;

    // Finds the visible columns and the shared rows of the picture as it now is.
    void analyse();
};

// out[i] = beneath[i], then middle[i] blended onto it, then over[i] (where given) onto that; an
// ARGB row gets opaque pixels, as an RGB picture drawn onto it would leave.
// Out: juce::PixelRGB or juce::PixelARGB.
template <typename Out>
void composeRow (const juce::PixelARGB* beneath,
                 const juce::PixelARGB* middle,
                 const juce::PixelARGB* over,
                 Out* out,
                 int count) noexcept;

// dest[i] as the software renderer leaves it when it draws src[i] onto it one to one: an opaque
// RGB pixel replaces it, an ARGB one is blended onto it.
void drawRow (const juce::PixelARGB* src, juce::PixelARGB* dest, int count) noexcept;
void drawRow (const juce::PixelARGB* src, juce::PixelRGB* dest, int count) noexcept;
void drawRow (const juce::PixelRGB* src, juce::PixelARGB* dest, int count) noexcept;
void drawRow (const juce::PixelRGB* src, juce::PixelRGB* dest, int count) noexcept;

// Whether composeRow and drawRow have a vector form on this build (each picks the widest the
// processor has).
bool usesVectors() noexcept;
} // namespace LayerBlend
