#include "Master_Detector.h"

double Master_Channel::processMono (const double&) { return 1.0; }

double Master_Channel::processLinked (const double&, const double&) { return 1.0; }

Master_Detector::Master_Detector()
    : left (std::make_unique<Master_Channel>())
    , right (std::make_unique<Master_Channel>())
{
}

void Master_Detector::prepare (double) {}

void Master_Detector::setParameters (
    const double&, const double&, const double&, const double&, const double&, const double&)
{
}

void Master_Detector::configureGroove (double) {}

void Master_Detector::setUseGainTable (bool) {}
