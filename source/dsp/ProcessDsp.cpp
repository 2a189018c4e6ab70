// The block routine.
#include "core/PluginProcessor.h"

void KQ_Plugin_Template::processDsp (juce::AudioBuffer<double>& buffer)
{
    juce::ScopedNoDenormals noDenormals;

    if (parametersDirty.exchange (false))
        pushAllParameters();
    applyPendingChanges();

    // Output channels without a matching input carry silence.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}
