#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQ_Plugin_Template;
class KnobMaster;

// The preset bar: the top layer of the editor, holding the main control panel. It draws
// nothing of its own and lets clicks on its empty areas through to the panels below.
class BrowserComponent : public juce::Component
{
public:
    explicit BrowserComponent (KQ_Plugin_Template& processor);
    ~BrowserComponent() override;

    KnobMaster& getMainPanel() noexcept { return *mainPanel; }

    void resized() override;

private:
    KQ_Plugin_Template& processor;
    std::unique_ptr<KnobMaster> mainPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserComponent)
};
