#include "Compressor_Core.h"

Compressor_Core::Compressor_Core (int32_t pluginFormat)
    : format (pluginFormat)
{
}

void Compressor_Core::reserve (int, int) {}

void Compressor_Core::prepare (double, int32_t) {}

void Compressor_Core::startRampsAtTargets() {}

void Compressor_Core::setParameters (float,
                                     float,
                                     float,
                                     float,
                                     float,
                                     float,
                                     float,
                                     int32_t,
                                     float,
                                     float,
                                     bool,
                                     int32_t,
                                     bool,
                                     int32_t,
                                     bool,
                                     bool,
                                     int32_t,
                                     float,
                                     float,
                                     bool,
                                     bool,
                                     bool,
                                     bool)
{
}

void Compressor_Core::process (juce::AudioBuffer<double>&, juce::AudioBuffer<double>&) {}

void Compressor_Core::setSumBeforeRectify (bool) {}
