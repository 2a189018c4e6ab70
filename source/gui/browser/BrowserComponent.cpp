#include "BrowserComponent.h"

#include "core/PluginProcessor.h"
#include "gui/panel/KnobMaster.h"

BrowserComponent::BrowserComponent (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("BrowserComponent");
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    mainPanel = std::make_unique<KnobMaster> (processor);
    addAndMakeVisible (*mainPanel);
}

BrowserComponent::~BrowserComponent() = default;

void BrowserComponent::resized() { mainPanel->setBounds (getLocalBounds()); }
