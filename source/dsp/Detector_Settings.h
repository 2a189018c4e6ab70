#pragma once

// The settings every detector model takes, in parameter units: threshold in dB, ratio, attack and
// release in ms, knee and Peak/RMS in percent.
struct Detector_Settings
{
    double threshold = 0.0, ratio = 4.0, attack = 10.0, release = 30.0, knee = 25.0, peakRms = 0.0;

    // The same settings rounded through single precision, as the "60s FET", "Luxe VCA", "OPTO" and
    // "TUBE" detectors take them.
    Detector_Settings inSinglePrecision() const noexcept
    {
        return {(double) (float) threshold,
                (double) (float) ratio,
                (double) (float) attack,
                (double) (float) release,
                (double) (float) knee,
                (double) (float) peakRms};
    }
};
