#include "GR_Graph_Master.h"

#include "CompCurve.h"
#include "GainReduction_Curve.h"
#include "core/PluginProcessor.h"
#include "core/UserSettings.h"
#include "gui/layout/LayoutTable.h"

GR_Graph_Master::GR_Graph_Master (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("GR_Graph_Master");
    setInterceptsMouseClicks (false, false);

    const double floor = UserOptions::get().Option_Meter_Scale;
    historyView = std::make_unique<GainReduction_Curve> (processor);
    historyView->setRange (curveExponent, floor, 2.0);
    addAndMakeVisible (*historyView);
    curveView = std::make_unique<CompCurve> (processor);
    addAndMakeVisible (*curveView);
    curveView->topDb = topDb;
    curveView->floorDb = floor;
    curveView->exponent = curveExponent;
    curveView->inverseRange = 1.0 / (topDb - floor);

    startTimer (15);
}

GR_Graph_Master::~GR_Graph_Master() { stopTimer(); }

void GR_Graph_Master::layoutViews()
{
    const float s = processor.currentUiScale;
    const auto& r = Layout::historyInGraph;
    historyView->setDrawWidth (Layout::historyDrawWidth);
    historyView->setBounds ((int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s));
    curveView->setBounds (getLocalBounds());
}

juce::Rectangle<int> GR_Graph_Master::getHistoryBounds() const { return historyView->getBounds(); }

void GR_Graph_Master::setRange (double floor, double spacing)
{
    floorDb = floor;
    historyView->setRange (curveExponent, floor, spacing);
    curveView->floorDb = floor;
    curveView->topDb = topDb;
    curveView->exponent = curveExponent;
    curveView->inverseRange = 1.0 / (topDb - floor);
    curveView->updateFromParameters();
}

void GR_Graph_Master::timerCallback()
{
    if (processor.metersFrozen)
        return;

    historyView->pushInputLevel (processor.meterBallistics[6]->getMaxLevel());
    historyView->pushOutputLevel (processor.meterBallistics[7]->getMaxLevel());
    historyView->pushGainReduction (processor.meterBallistics[7]->getMinGain());

    // A repaint of the history paints the curve over it, which looks at the curve's change flags;
    // a tick that repaints nothing has the curve look at them all the same.
    if (historyView->repaintChanges().isEmpty() && GainReduction_Curve::shownInEditor (*curveView))
        curveView->pollChangeFlags();
}
