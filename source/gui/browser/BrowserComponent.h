#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQ_Plugin_Template;
class KnobMaster;
class Menu_Section;
class Browser_Lock;

// The preset bar: the top layer of the editor, holding the main control panel. It draws
// nothing of its own and lets clicks on its empty areas through to the panels below.
class BrowserComponent : public juce::Component
{
public:
    explicit BrowserComponent (KQ_Plugin_Template& processor);
    ~BrowserComponent() override;

    KnobMaster& getMainPanel() noexcept { return *mainPanel; }

    // Layout mode (1 normal, 3 compact) and the main panel's row offset, set by the editor.
    void setSizeMode (int mode, int panelValue);
    // Sets every child's bounds for the current UI scale.
    void updateLayout();
    // Re-applies the animation option to the panels that keep their own copy of it.
    void applyAnimationOption();

    void resized() override {}

    std::unique_ptr<Menu_Section> menuSection;
    std::unique_ptr<Browser_Lock> lockPanel;
    // The lock-panel switch was clicked; the editor saves the settings and clears it.
    bool lockPanelSwitchChanged = false;

private:
    KQ_Plugin_Template& processor;
    std::unique_ptr<KnobMaster> mainPanel;
    int sizeMode = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserComponent)
};
