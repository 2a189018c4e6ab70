#include "VCA_Detector.h"

void VCA_Channel::prepare (double) {}

void VCA_Channel::setAttack (const double&) {}

void VCA_Channel::setRelease (const double&) {}

double VCA_Channel::processMono (const double&) { return 1.0; }

double VCA_Channel::processLinked (const double&, const double&) { return 1.0; }

double VCA_Channel::computeGain (const double&) { return 1.0; }

VCA_Detector::VCA_Detector()
    : left (std::make_unique<VCA_Channel>())
    , right (std::make_unique<VCA_Channel>())
{
}

void VCA_Detector::prepare (double sampleRate)
{
    left->prepare (sampleRate);
    right->prepare (sampleRate);
}

void VCA_Detector::setParameters (const float&, const float&, const float&, const float&, const float&, const float&) {}

void VCA_Detector::configureAsPunch() {}

void VCA_Detector::setPunchThreshold (float) {}
