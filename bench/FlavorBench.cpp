// Cost of the Analog Flavor convolution per flavour, stereo, 256-sample blocks.
#include "dsp/Analog_Flavor_Convolver.h"

#include <chrono>
#include <cstdio>

void benchmarkFlavours (double seconds)
{
    constexpr int blockSize = 256;
    std::printf ("\n%-26s %12s %12s\n", "Analog Flavor (stereo)", "48 kHz", "192 kHz");

    for (int flavour = 1; flavour <= Analog_Flavor_Convolver::numFlavours; ++flavour)
    {
        double factors[2] = {};
        int column = 0;
        for (const double rate : {48000.0, 192000.0})
        {
            Analog_Flavor_Convolver convolver;
            convolver.requestedFlavour = flavour;
            convolver.loadImpulseResponses (rate, 2, 2, blockSize);
            convolver.prepareBlock();

            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::Random random (1);
            const int blocks = (int) (seconds * rate / blockSize);
            std::chrono::duration<double> elapsed{};
            for (int b = 0; b < blocks; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
                const auto start = std::chrono::steady_clock::now();
                convolver.prepareBlock();
                convolver.process (buffer);
                elapsed += std::chrono::steady_clock::now() - start;
            }
            factors[column++] = seconds / elapsed.count();
        }
        std::printf ("%d %-24s %10.0fx %10.0fx\n",
                     flavour,
                     juce::StringArray{"Rich Buffer",
                                       "N-Type",
                                       "S-Type",
                                       "USA M Console",
                                       "British Green",
                                       "Cheep Console",
                                       "60s Surf",
                                       "Analog+"}[flavour - 1]
                         .toRawUTF8(),
                     factors[0],
                     factors[1]);
    }
    std::printf ("(x realtime: seconds of audio processed per second of CPU)\n");
}
