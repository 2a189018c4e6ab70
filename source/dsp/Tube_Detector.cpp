#include "Tube_Detector.h"

double Tube_Channel::processMono (const double&) { return 1.0; }

double Tube_Channel::processLinked (const double&, const double&) { return 1.0; }

Tube_Detector::Tube_Detector()
    : left (std::make_unique<Tube_Channel>())
    , right (std::make_unique<Tube_Channel>())
{
}

void Tube_Detector::prepare (double) {}

void Tube_Detector::setParameters (const float&, const float&, const float&, const float&, const float&, const float&)
{
}
