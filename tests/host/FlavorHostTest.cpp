// Through the built VST3: a project saved with an "Analog Flavor" reopens with the convolution's
// latency included in what the host sees.
#include "support/HostedPlugin.h"
#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace FlavorHostTests
{
namespace
{
HostedPlugin loadVst3 (double rate, int blockSize) { return HostedPlugin (PluginKind::vst3, rate, blockSize); }

// A plug-in instance as a host reopens it from a project saved with the given flavour.
HostedPlugin reopenWithFlavour (int flavour, double rate, int blockSize)
{
    juce::MemoryBlock project;
    {
        auto original = loadVst3 (rate, blockSize);
        if (!original)
            return original;
        findParameter (*original, "Analog Flavor")->setValueNotifyingHost ((float) flavour / 8.0f);
        original->getStateInformation (project);
    }
    auto reopened = loadVst3 (rate, blockSize);
    if (reopened)
        reopened->setStateInformation (project.getData(), (int) project.getSize());
    return reopened;
}

// Magnitude in dB, smoothed over 1/3 octave, at log-spaced points from 40 Hz to 16 kHz.
std::vector<double> spectrum (const std::vector<float>& x, double fs)
{
    std::vector<double> out;
    for (int i = 0; i < 20; ++i)
    {
        double power = 0;
        for (int j = -2; j <= 2; ++j)
        {
            const double f = 40.0 * std::pow (400.0, i / 19.0) * std::pow (2.0, j / 12.0);
            double re = 0, im = 0;
            for (size_t n = 0; n < x.size(); ++n)
            {
                re += x[n] * std::cos (2.0 * juce::MathConstants<double>::pi * f * (double) n / fs);
                im -= x[n] * std::sin (2.0 * juce::MathConstants<double>::pi * f * (double) n / fs);
            }
            power += re * re + im * im;
        }
        out.push_back (10.0 * std::log10 (power / 5.0 + 1e-30));
    }
    return out;
}
} // namespace

TEST (FlavorHost, ReopenedProjectReportsTheConvolutionLatency)
{
    constexpr int blockSize = 512;
    const std::vector<std::pair<double, int>> cases{{44100.0, 19}, {48000.0, 21}, {96000.0, 41}};

    for (const auto& [rate, irLatency] : cases)
    {
        SCOPED_TRACE (rate);
        int latency[2] = {};
        for (const int flavour : {0, 6})
        {
            juce::MemoryBlock project;
            {
                auto original = loadVst3 (rate, blockSize);
                ASSERT_TRUE (original);
                auto* parameter = findParameter (*original, "Analog Flavor");
                ASSERT_NE (parameter, nullptr);
                parameter->setValueNotifyingHost ((float) flavour / 8.0f);
                original->getStateInformation (project);
            }

            auto reopened = loadVst3 (rate, blockSize);
            ASSERT_TRUE (reopened);
            reopened->setStateInformation (project.getData(), (int) project.getSize());
            reopened->prepareToPlay (rate, blockSize);
            // The host learns of the new latency through its message loop (no flavour and no
            // lookahead: none to learn).
            if (flavour != 0)
            {
                EXPECT_TRUE (pumpUntil ([&] { return reopened->getLatencySamples() != 0; }));
            }
            pumpPending();
            latency[flavour == 0 ? 0 : 1] = reopened->getLatencySamples();
            reopened->releaseResources();
        }
        EXPECT_EQ (latency[1] - latency[0], irLatency);
    }
}

// Through the built VST3 the eight "Analog Flavor" choices each change the output spectrum (and
// differ from one another), and the click comes out later by the convolution's latency.
// Needs the block routine to run the flavour stage.
TEST (FlavorHost, EveryFlavourChangesTheOutputSpectrum)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, blocks = 24;
    std::vector<std::vector<double>> spectra;
    std::vector<int> peaks;

    for (int flavour = 0; flavour <= 8; ++flavour)
    {
        SCOPED_TRACE (flavour);
        auto plugin = reopenWithFlavour (flavour, rate, blockSize);
        ASSERT_TRUE (plugin);
        plugin->prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            if (b == 0)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, 0, 0.5f);
            plugin->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        plugin->releaseResources();

        spectra.push_back (spectrum (out, rate));
        peaks.push_back ((int) std::distance (
            out.begin(),
            std::max_element (out.begin(), out.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); })));
    }

    for (size_t a = 0; a < spectra.size(); ++a)
    {
        if (a >= 1)
        {
            EXPECT_EQ (peaks[a] - peaks[0], 21) << "flavour " << a;
        }
        for (size_t b = a + 1; b < spectra.size(); ++b)
        {
            double largest = 0;
            for (size_t i = 0; i < spectra[a].size(); ++i)
                largest = std::max (largest, std::abs (spectra[a][i] - spectra[b][i]));
            EXPECT_GT (largest, 0.5) << "flavours " << a << " and " << b;
        }
    }
}
} // namespace FlavorHostTests
