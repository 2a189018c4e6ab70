#include "KnobMaster.h"

#include "core/PluginProcessor.h"

KnobMaster::KnobMaster (KQ_Plugin_Template& p)
    : processor (p)
{
    setName ("KnobMaster");
    setInterceptsMouseClicks (false, true);
}

KnobMaster::~KnobMaster() = default;

void KnobMaster::layoutMainRow() { processor.panelRefreshPending = false; }

void KnobMaster::bufferImagesOnce()
{
    if (imagesBuffered)
        return;
    imagesBuffered = true;
}

void KnobMaster::applySliderWeight() {}
