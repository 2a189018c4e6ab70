#pragma once

#include "Preamp_Stage.h"

#include <cmath>
#include <cstdint>

// The tuning of each "Preamp Spice" choice, in choice order: the saturator the preamp stage runs,
// its wet/dry factors, its drive, and the gains the block routine applies before and after the stage.
struct Preamp_Spice_Tuning
{
    int32_t type;       // Preamp_Stage type code
    double wetFactor;   // Preamp_Stage::wetFactor
    double dryFactor;   // Preamp_Stage::dryFactor
    double drive;       // fixed drive; unused when driveFromMix
    bool driveFromMix;  // drive = (4 x mix + 1) x 0.4
    bool makeupFromMix; // make-up of -0.5 x (4 x mix + 1) x 0.4 dB, on
    double gainBefore;  // applied to the block before the stage
    double gainAfter;   // applied to the block after the stage
};

namespace Preamp_Spice
{
inline constexpr int numChoices = 6;

inline constexpr Preamp_Spice_Tuning tunings[numChoices]{
    {-1, 0.5, 0.5, 2.5, false, false, 1.0, 0.8913}, // Harmonic
    {12, 1.0, 1.0, 1.0, true, true, 1.0, 1.0},      // Analog
    {-4, 0.8, 0.8, 1.0, false, false, 1.259, 0.55}, // Smoggy
    {-3, 1.0, 0.5, 1.0, false, false, 1.259, 0.85}, // Retro Tape
    {-2, 0.9, 0.9, 1.0, false, false, 1.259, 0.77}, // Class A Hot
    {6, 1.0, 1.0, 1.0, false, true, 1.0, 1.0},      // Class A Cool
};

// The tuning of a choice, or null for a value outside the choices.
inline const Preamp_Spice_Tuning* find (int spice) noexcept
{
    return spice >= 0 && spice < numChoices ? &tunings[spice] : nullptr;
}

// Hands a choice and the "Preamp Mix" fraction (0..1) to the stage. A value outside the choices
// keeps the stage's previous type and factors and only updates the mix.
inline void configure (Preamp_Stage& stage, int spice, double mix) noexcept
{
    const auto mixDrive = (4.0 * mix + 1.0) * 0.4;
    const auto* t = find (spice);
    if (t == nullptr)
    {
        stage.setType (stage.saturationType, stage.drive, mix, stage.makeupGain, stage.makeupEnabled);
        return;
    }

    const double drive = t->driveFromMix ? mixDrive : t->drive;
    const double makeupDb = -0.5 * mixDrive;
    const float makeup = t->makeupFromMix ? (float) (makeupDb > -100.0 ? std::pow (10.0, makeupDb * 0.05) : 0.0) : 1.0f;
    stage.wetFactor = t->wetFactor;
    stage.dryFactor = t->dryFactor;
    stage.setType (t->type, drive, mix, (double) makeup, t->makeupFromMix);
}
} // namespace Preamp_Spice
