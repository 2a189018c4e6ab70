/*
 * Plain state for the crest-factor analysis behind automatic attack and release; the smoothing
 * pair defaults to a 0.2 s one-pole at 48 kHz.
 */
#pragma once

#include <cmath>

// Crest-factor analysis state for the automatic attack and release times.
struct Crest_Analyser
{
    double attackTerm = 0.0;
    double releaseTerm = 0.0;
    double attackAverage = 0.0;
    double releaseAverage = 0.0;
    double peakState = 0.0;
    double meanSquareState = 0.0;
    // exp(-1 / 9600), about 0.999896 per sample.
    double smoothing = std::exp (-1.0 / (0.2 * 48000.0));
    double oneMinusSmoothing = 1.0 - std::exp (-1.0 / (0.2 * 48000.0));
    double sampleRate = 48000.0;
    double attackFactor = 0.08;
    double releaseFactor = 1.0;
    double crest = 0.0;
};
