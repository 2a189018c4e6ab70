#pragma once

#include <juce_graphics/juce_graphics.h>

// Decodes PNG data into an image as JUCE's own loader does (premultiplied ARGB when the picture
// has alpha, RGB otherwise), or gives a null image for data that is not a readable PNG.
//
// JUCE 7.0.5 built against the system's libpng cannot survive a PNG error: its error callback
// returns into libpng, which then jumps to a stack frame that no longer exists. This reader
// handles every libpng error itself.
juce::Image decodePng (const void* data, size_t size);
