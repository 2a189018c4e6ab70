#include "BrowserComponent.h"

#include "Browser_Lock.h"
#include "Menu_Section.h"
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
    menuSection = std::make_unique<Menu_Section> (processor);
    menuSection->setAlwaysOnTop (true);
    addChildComponent (*menuSection);
    lockPanel = std::make_unique<Browser_Lock> (processor);
}

BrowserComponent::~BrowserComponent() = default;

void BrowserComponent::setSizeMode (int mode, int panelValue)
{
    sizeMode = mode;
    mainPanel->setSizeMode (mode, panelValue);
    menuSection->setSizeMode (mode);
}

void BrowserComponent::updateLayout()
{
    mainPanel->setBounds (getLocalBounds());
    mainPanel->layoutControls();
    menuSection->setBounds (getLocalBounds());
}

void BrowserComponent::applyAnimationOption()
{
    // The mode selectors read the option when they open; nothing here keeps a copy yet.
}
