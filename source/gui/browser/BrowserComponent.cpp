#include "BrowserComponent.h"

#include "core/PluginProcessor.h"
#include "gui/layout/LayoutTable.h"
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

void BrowserComponent::resized()
{
    const auto compact = processor.compactMeters;
    mainPanel->setSizeMode (compact ? 2 : 1, compact ? Layout::compactRowOffset : 0);
    mainPanel->setBounds (getLocalBounds());
    mainPanel->layoutControls();
}
