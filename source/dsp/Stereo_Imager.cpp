/*
 * Widens or narrows a stereo pair by reshaping only its side signal. updateCoefficients turns the
 * width and DC base into a drive, a blend weight and a rate-scaled DC coefficient. process reads
 * these on every sample, folds the side through sine and cosine shapes, removes the DC that the
 * folding leaves, and rebuilds left and right around the untouched mid.
 */
#include "Stereo_Imager.h"

#include <algorithm>
#include <cmath>

void Stereo_Imager::updateCoefficients (double newWidth, double newDcBase)
{
    width = newWidth;
    dcBase = newDcBase;
    // Example: width 0.2 gives drive 0.432 and blend 1 - 1/1.0432, about 0.041.
    drive = (double) (float) (width * 0.9) * 2.4;
    blend = 1.0 - 1.0 / (1.0 + 0.1 * drive);
    rateRatio = sampleRate * (1.0 / 48000.0);
    const float b = (float) dcBase;
    // The DC base is cubed and divided by the rate ratio, so higher rates track more slowly: a
    // base of 0.2 gives 0.008 at 48 kHz and 0.004 at 96 kHz.
    dcCoefficient = (double) (b * b * b) / rateRatio;
}

void Stereo_Imager::process (juce::AudioBuffer<double>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    left = buffer.getWritePointer (0);
    right = buffer.getWritePointer (1);

    // NaN-safe clamp of |x| * shapeRange to [0, shapeRange]: a NaN argument maps to shapeRange.
    const auto shaped = [this] (double x)
    {
        const double a = std::abs (x) * shapeRange;
        return a < shapeRange ? a : shapeRange;
    };

    for (int i = 0, n = buffer.getNumSamples(); i < n; ++i)
    {
        const double l = left[i];
        const double r = right[i];
        const double e = l + r;
        double d = l - r;
        double b = drive;

        // Each whole unit of drive above 1 applies one full sine fold to the side; the remainder
        // in b blends the last fold in below.
        while (b > 1.0)
        {
            const double s = std::sin (shaped (d));
            d = d > 0.0 ? s : -s;
            b -= 1.0;
        }

        const double q = std::sin (shaped (d));
        const double m = d > 0.0 ? (1.0 - b) * d + b * q : (1.0 - b) * d - b * q;

        const double c = std::cos (shaped (m));
        double u = m > 0.0 ? (1.0 - blend) * m + blend * foldScale * (1.0 - c)
                           : (1.0 - blend) * m - blend * foldScale * (1.0 - c);

        // A non-finite side skips the DC tracker, so dcState never picks up NaN or infinity.
        if (dcCoefficient > 0.0 && std::isfinite (u))
        {
            const double w =
                std::min (std::max (0.666666666666666 - (1.0 - std::abs (u)) * 0.33333333333333, 0.0), 1.0) *
                dcCoefficient;
            dcState = (1.0 - w) * dcState + w * u;
            u -= dcState;
        }

        // The mid e is unchanged, so l + r keeps its value and only l - r becomes u.
        left[i] = (e + u) * 0.5;
        right[i] = (e - u) * 0.5;
    }
}
