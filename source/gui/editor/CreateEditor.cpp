#include "PluginEditor.h"

#include "core/PluginProcessor.h"

// The processor's editor is made here, in the GUI library, so the Core never includes GUI headers.
juce::AudioProcessorEditor* KQ_Plugin_Template::createEditor() { return new KQ_Plugin_Template_Editor (*this); }
