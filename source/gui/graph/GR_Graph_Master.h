#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// The gain-reduction graph: a scrolling history of input, output and gain reduction with the
// transfer curve drawn over it.
class GR_Graph_Master : public juce::Component
{
public:
    explicit GR_Graph_Master (KQ_Plugin_Template& processor);
    ~GR_Graph_Master() override;

    // Places the history view (10, 0, 640, 281 at the UI scale) and lets the curve view fill
    // the graph.
    void layoutViews();
    // Bottom of the dB axis and the spacing of the history's level lines.
    void setRange (double floorDb, double spacing);

    double getFloorDb() const noexcept { return floorDb; }
    juce::Rectangle<int> getHistoryBounds() const noexcept { return historyBounds; }

private:
    KQ_Plugin_Template& processor;
    double floorDb = -60.0;
    double lineSpacing = 1.5;
    juce::Rectangle<int> historyBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GR_Graph_Master)
};
