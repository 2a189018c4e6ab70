#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The processor's host category, as the editor records it: 1 Logic, 2 Pro Tools, 3 Live,
// 4 Studio One, 5 Cubase or Nuendo. Any other host leaves the category as it was.
int hostKindFor (juce::PluginHostType::HostType type, int current) noexcept;
