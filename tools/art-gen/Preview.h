#pragma once

#include <juce_graphics/juce_graphics.h>

// Rough pictures of the whole editor and contact sheets of the art, for checking it by eye:
// LumeniteArtGen --preview <art-folder> <output-folder>
namespace Preview
{
int run (const juce::File& artFolder, const juce::File& outFolder);
}
