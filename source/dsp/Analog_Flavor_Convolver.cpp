#include "Analog_Flavor_Convolver.h"

void Analog_Flavor_Convolver::loadImpulseResponses (double, int, int, int) {}

bool Analog_Flavor_Convolver::prepareBlock() { return false; }

void Analog_Flavor_Convolver::process (juce::AudioBuffer<float>&) {}
