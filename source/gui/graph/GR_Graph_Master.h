#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQ_Plugin_Template;
class GainReduction_Curve;
class CompCurve;

// The gain-reduction graph: a scrolling history of input, output and gain reduction with the
// transfer curve drawn over it. Feeds the history every 15 ms; draws nothing itself.
class GR_Graph_Master : public juce::Component, public juce::Timer
{
public:
    explicit GR_Graph_Master (KQ_Plugin_Template& processor);
    ~GR_Graph_Master() override;

    // Places the history view (10, 0, 640, 281 at the UI scale) and lets the curve view fill
    // the graph.
    void layoutViews();
    // Bottom of the dB axis of both views and the spacing of the history's samples.
    void setRange (double floorDb, double spacing);

    double getFloorDb() const noexcept { return floorDb; }
    juce::Rectangle<int> getHistoryBounds() const;
    GainReduction_Curve& getHistoryView() noexcept { return *historyView; }
    CompCurve& getCurveView() noexcept { return *curveView; }

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void timerCallback() override;

private:
    std::unique_ptr<GainReduction_Curve> historyView;
    std::unique_ptr<CompCurve> curveView;
    KQ_Plugin_Template& processor;
    double topDb = 0.0;
    double floorDb = -60.0;
    double curveExponent = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GR_Graph_Master)
};
