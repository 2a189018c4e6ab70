#pragma once

#include "GainReduction_Curve.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KQ_Plugin_Template;
class CompCurve;

// The gain-reduction graph: a scrolling history of input, output and gain reduction with the
// transfer curve drawn over it. Feeds the history every 15 ms.
//
// Given the component that lies beneath it (its backdrop), the graph is opaque: it draws the
// backdrop itself, from a picture kept while the backdrop and the layout stay, and the history
// lays that picture, its own and the curve's into one (the curve's is kept while it stands still;
// while it moves, the curve lies over the history and paints itself).
class GR_Graph_Master : public juce::Component, public juce::Timer, private GainReduction_Curve::Surroundings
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
    // Whether the curve is painted over the history (not composed into it).
    bool isCurveOverHistory() const;
    CompCurve& getCurveView() noexcept { return *curveView; }

    // The sibling beneath the graph (null: none, the graph is then transparent and draws
    // nothing itself), and the call that says it now looks different.
    void setBackdrop (juce::Component* backdrop);
    void backdropChanged() noexcept { ++backdropVersion; }

    // Stops feeding the history while the editor's window is hidden; resume shows the curve for
    // the settings of now at once and feeds the history again.
    void pause();
    void resume();

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

private:
    std::unique_ptr<GainReduction_Curve> historyView;
    std::unique_ptr<CompCurve> curveView;
    KQ_Plugin_Template& processor;
    double topDb = 0.0;
    double floorDb = -60.0;
    double curveExponent = 1.0;

    // A picture of a component's area, kept until anything it was painted from changes: the
    // area, the size and scale of the picture, and what the component shows (`look`).
    struct LayerKey
    {
        juce::Rectangle<int> area;
        int width = 0, height = 0;
        float scale = 0.0f;
        std::array<double, 8> look{};
        bool operator== (const LayerKey&) const;
    };
    struct KeptLayer : LayerBlend::Layer
    {
        LayerKey key;
    };
    juce::Component* backdrop = nullptr;
    int backdropVersion = 0;
    KeptLayer graphBackdrop, historyBackdrop, historyCurve;

    const LayerBlend::Layer& getBeneath (float scale, int width, int height) override;
    const LayerBlend::Layer& getOver (float scale, int width, int height) override;
    void paintOver (juce::Graphics&) override;
    const KeptLayer& backdropOf (KeptLayer&, juce::Rectangle<int> areaInGraph, float scale, int width, int height);
    static const KeptLayer& keep (KeptLayer&, juce::Component&, const LayerKey&);
    void placeCurve();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GR_Graph_Master)
};
