#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQ_Plugin_Template;

// The level-meter panel: input, gain-reduction and output meters with their read-outs, drawn
// vertically beside the graph (layout mode 1) or as horizontal bars (mode 3).
class Meter_Master : public juce::Component
{
public:
    explicit Meter_Master (KQ_Plugin_Template& processor);
    ~Meter_Master() override;

    // Bottom of the dB scale of the three meters.
    void setRange (double floorDb);
    // 1 vertical meters, 3 horizontal meters.
    void setLayoutMode (int mode);
    // Places the meters and read-outs for the current layout mode and size.
    void layoutForMode();

    double getFloorDb() const noexcept { return floorDb; }
    int getLayoutMode() const noexcept { return layoutMode; }

private:
    KQ_Plugin_Template& processor;
    double floorDb = -60.0;
    int layoutMode = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter_Master)
};
