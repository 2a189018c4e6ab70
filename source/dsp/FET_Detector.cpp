#include "FET_Detector.h"

double FET_Channel::processMono (const double&) { return 1.0; }

double FET_Channel::processLinked (const double&, const double&) { return 1.0; }

FET_Detector::FET_Detector()
    : left (std::make_unique<FET_Channel>())
    , right (std::make_unique<FET_Channel>())
{
}

void FET_Detector::prepare (double) {}

void FET_Detector::setParameters (const float&, const float&, const float&, const float&, const float&, const float&) {}

void FET_Detector::setUseGainTable (bool) {}
