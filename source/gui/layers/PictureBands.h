#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// A large picture drawn on every core at once, in bands of whole rows: each thread draws through a
// view of its own onto the picture's pixels, clipped to its band, with the same transform as one
// drawing of the whole picture, so every pixel is the one that drawing gives.
namespace PictureBands
{
// The bands of a picture `height` rows high for `threads` threads: each a multiple of `rows` rows
// high but the last; one band when the picture is too small to be worth sharing out.
std::vector<juce::Rectangle<int>> bandsOf (int width, int height, int rows, int threads);

// One graphics context for each band, each drawing onto `picture`'s pixels through a view of its
// own and clipped to its band: contexts for different bands may draw at the same time. Made on the
// calling thread; the picture must be a software ARGB or RGB picture.
std::vector<std::unique_ptr<juce::LowLevelGraphicsContext>>
contextsFor (const juce::Image& picture, const std::vector<juce::Rectangle<int>>& bands);

// How many threads a picture of this size is drawn on: the machine's cores for a large one, else one.
int threadsFor (int width, int height);
} // namespace PictureBands
