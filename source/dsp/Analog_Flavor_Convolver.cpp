#include "Analog_Flavor_Convolver.h"

void Analog_Flavor_Convolver::loadImpulseResponses (double, int, int, int) {}

void Analog_Flavor_Convolver::prepareBlock() {}
