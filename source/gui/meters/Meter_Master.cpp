#include "Meter_Master.h"

#include "core/PluginProcessor.h"

Meter_Master::Meter_Master (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("Meter_Master");
}

Meter_Master::~Meter_Master() = default;

void Meter_Master::setRange (double floor) { floorDb = floor; }

void Meter_Master::setLayoutMode (int mode) { layoutMode = mode; }

void Meter_Master::layoutForMode() {}
