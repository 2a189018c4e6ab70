#pragma once

#include "platform/LargeBlock.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

// Decodes PNG data into an image as JUCE's own loader does (premultiplied ARGB when the picture
// has alpha, RGB otherwise), or gives a null image for data that is not a readable PNG.
//
// 8-bit RGB, RGBA and palette pictures without interlacing (the editor's pictures) are read by a
// quick reader of our own that inflates with libdeflate; every other kind, and anything the quick
// reader finds out of the ordinary, goes to libpng, which then decides as before.
//
// JUCE 7.0.5 built against the system's libpng cannot survive a PNG error: its error callback
// returns into libpng, which then jumps to a stack frame that no longer exists. These readers
// handle every libpng error themselves.
juce::Image decodePng (const void* data, size_t size);

// Working memory the quick reader keeps from one picture to the next, so that a thread decoding
// many pictures does not ask the system for fresh pages each time. One per thread.
class PngScratch
{
public:
    unsigned char* get (size_t bytes);

private:
    std::unique_ptr<Platform::LargeBlock> memory;
};

juce::Image decodePng (const void* data, size_t size, PngScratch& scratch);

// The same through libpng alone, for every picture: the reference the quick reader must agree with.
juce::Image decodePngWithLibpng (const void* data, size_t size);

// What a PNG picture decodes to, read from its chunks before the image data without decoding
// anything: its size, and whether the image has alpha (the rule both readers follow).
struct PngShape
{
    int width = 0, height = 0;
    bool alpha = false;
};

// Nothing for data that is not a PNG picture of an accepted size.
std::optional<PngShape> readPngShape (const void* data, size_t size);
