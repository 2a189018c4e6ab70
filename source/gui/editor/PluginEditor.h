#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KQ_Plugin_Template;

// The plug-in's editor window.
class KQ_Plugin_Template_Editor : public juce::AudioProcessorEditor
{
public:
    explicit KQ_Plugin_Template_Editor (KQ_Plugin_Template& processor);
    ~KQ_Plugin_Template_Editor() override;

    void paint (juce::Graphics& g) override;

private:
    KQ_Plugin_Template& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQ_Plugin_Template_Editor)
};
