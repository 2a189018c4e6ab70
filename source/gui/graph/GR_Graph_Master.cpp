#include "GR_Graph_Master.h"

#include "core/PluginProcessor.h"
#include "gui/layout/LayoutTable.h"

GR_Graph_Master::GR_Graph_Master (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("GR_Graph_Master");
}

GR_Graph_Master::~GR_Graph_Master() = default;

void GR_Graph_Master::layoutViews()
{
    const float s = processor.currentUiScale;
    const auto& r = Layout::historyInGraph;
    historyBounds = {(int) (r.x * s), (int) (r.y * s), (int) (r.w * s), (int) (r.h * s)};
}

void GR_Graph_Master::setRange (double floor, double spacing)
{
    floorDb = floor;
    lineSpacing = spacing;
}
