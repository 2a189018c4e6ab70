#include "Opto_Mode_Detector.h"

double Opto_Mode_Channel::processMono (const double&) { return 1.0; }

double Opto_Mode_Channel::processLinked (const double&, const double&) { return 1.0; }

Opto_Mode_Detector::Opto_Mode_Detector()
    : left (std::make_unique<Opto_Mode_Channel>())
    , right (std::make_unique<Opto_Mode_Channel>())
{
}

void Opto_Mode_Detector::prepare (double) {}

void Opto_Mode_Detector::setParameters (
    const float&, const float&, const float&, const float&, const float&, const float&)
{
}

void Opto_Mode_Detector::setUseGainTable (bool) {}
