#include "PluginEditor.h"

#include "core/HostKind.h"
#include "core/PluginProcessor.h"

KQ_Plugin_Template_Editor::KQ_Plugin_Template_Editor (KQ_Plugin_Template& p)
    : juce::AudioProcessorEditor (p)
    , processorRef (p)
{
    processorRef.panelRefreshPending = true;
    processorRef.popupOpen = false;
    processorRef.metersFrozen = false;
    processorRef.loadUserSettings();
    processorRef.currentUiScale = processorRef.savedUiScale;
    processorRef.hostKind = hostKindFor (juce::PluginHostType().type, processorRef.hostKind);
    setSize (900, 560);
}

KQ_Plugin_Template_Editor::~KQ_Plugin_Template_Editor() { processorRef.editorShowing = 0; }

void KQ_Plugin_Template_Editor::paint (juce::Graphics& g)
{
    processorRef.editorShowing = 1;
    g.fillAll (juce::Colour (0xFF15191C));
    g.setColour (ProductConstants::listTextColour);
    g.setFont (ProductConstants::knobFont().withHeight (28.0f));
    g.drawText (ProductConstants::productName, getLocalBounds(), juce::Justification::centred);
    processorRef.panelRefreshPending = false;
}
