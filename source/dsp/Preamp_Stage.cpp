#include "Preamp_Stage.h"

void Preamp_Stage::reserve (int, int) {}

void Preamp_Stage::prepare (double, int32_t) {}

void Preamp_Stage::setType (int32_t, double newDrive, double newMix, double, bool)
{
    drive = newDrive;
    mix = (float) newMix;
}

void Preamp_Stage::process (juce::AudioBuffer<double>&) {}
