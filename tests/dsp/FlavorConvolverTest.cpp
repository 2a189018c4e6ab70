#include "core/PluginProcessor.h"
#include "dsp/Analog_Flavor_Convolver.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace FlavorConvolverTests
{
namespace
{
struct RateCase
{
    double rate;
    int latency;
    double k; // make-up gain 10^k
};

const std::vector<RateCase> rateCases{
    {22050.0, 10, 0.80365},
    {32000.0, 14, 0.59},
    {44100.0, 19, 0.5035},
    {48000.0, 21, 0.465475},
    {64000.0, 28, 0.29},
    {88200.0, 38, 0.20535},
    {96000.0, 41, 0.16425},
    {176400.0, 74, -0.1},
    {192000.0, 81, -0.1371},
};

constexpr int blockSize = 512;

void prepare (Analog_Flavor_Convolver& c, double rate, int flavour, int channels = 2)
{
    c.requestedFlavour = flavour;
    c.loadImpulseResponses (rate, channels, channels, blockSize);
    c.prepareBlock();
}

// The stage's output for a unit click on both channels, long enough to hold the whole response.
juce::AudioBuffer<float> clickResponse (Analog_Flavor_Convolver& c, int length)
{
    juce::AudioBuffer<float> b (2, length);
    b.clear();
    b.setSample (0, 0, 1.0f);
    b.setSample (1, 0, 1.0f);
    c.process (b);
    return b;
}

int peakIndex (const juce::AudioBuffer<float>& b, int channel)
{
    const auto* d = b.getReadPointer (channel);
    int best = 0;
    for (int i = 1; i < b.getNumSamples(); ++i)
        if (std::abs (d[i]) > std::abs (d[best]))
            best = i;
    return best;
}

double magnitudeDb (const float* h, int n, double f, double fs)
{
    double re = 0, im = 0;
    for (int i = 0; i < n; ++i)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * f * i / fs;
        re += h[i] * std::cos (w);
        im -= h[i] * std::sin (w);
    }
    return 10.0 * std::log10 (re * re + im * im + 1e-30);
}

// Magnitude in dB smoothed over 1/6 octave (five points), at log-spaced frequencies.
std::vector<double> smoothedResponse (const juce::AudioBuffer<float>& b, int channel, double fs, double lo, double hi)
{
    std::vector<double> out;
    for (int i = 0; i < 24; ++i)
    {
        const double f = lo * std::pow (hi / lo, i / 23.0);
        double power = 0;
        for (int j = -2; j <= 2; ++j)
            power += std::pow (
                10.0,
                magnitudeDb (b.getReadPointer (channel), b.getNumSamples(), f * std::pow (2.0, j / 24.0), fs) / 10.0);
        out.push_back (10.0 * std::log10 (power / 5.0));
    }
    return out;
}

int responseLength (double rate) { return (int) (0.18 * rate) + 256; }
} // namespace

// For every rate and flavour: the click comes out at the latency the stage reports, and the
// passband (100 Hz to 8 kHz) including the make-up gain sits at unity.
TEST (FlavorConvolver, MainTapAtReportedLatencyAndUnityPassbandAtEveryRate)
{
    for (const auto& rc : rateCases)
        for (int flavour = 1; flavour <= Analog_Flavor_Convolver::numFlavours; ++flavour)
        {
            SCOPED_TRACE (juce::String (rc.rate) + " Hz, flavour " + juce::String (flavour));
            Analog_Flavor_Convolver c;
            prepare (c, rc.rate, flavour);
            ASSERT_TRUE (c.hasResponses());
            EXPECT_EQ (c.irLatency.load(), rc.latency);
            EXPECT_FLOAT_EQ (c.getMakeUpGain(), (float) std::pow (10.0, rc.k));

            const auto out = clickResponse (c, responseLength (rc.rate));
            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (peakIndex (out, ch), rc.latency);
                double sum = 0;
                for (int i = 0; i < 16; ++i)
                    sum += magnitudeDb (out.getReadPointer (ch),
                                        out.getNumSamples(),
                                        100.0 * std::pow (std::min (8000.0, 0.4 * rc.rate) / 100.0, i / 15.0),
                                        rc.rate);
                EXPECT_NEAR (sum / 16.0, 0.0, 0.5);
            }
        }
}

// The same flavour has the same colour at 48 and 96 kHz, while the eight flavours differ.
TEST (FlavorConvolver, SameColourAtEveryRateAndDistinctFlavours)
{
    std::vector<std::vector<double>> at48;
    for (int flavour = 1; flavour <= Analog_Flavor_Convolver::numFlavours; ++flavour)
    {
        SCOPED_TRACE (flavour);
        Analog_Flavor_Convolver c48, c96;
        prepare (c48, 48000.0, flavour);
        prepare (c96, 96000.0, flavour);
        const auto r48 = smoothedResponse (clickResponse (c48, responseLength (48000.0)), 0, 48000.0, 30.0, 16000.0);
        const auto r96 = smoothedResponse (clickResponse (c96, responseLength (96000.0)), 0, 96000.0, 30.0, 16000.0);
        for (size_t i = 0; i < r48.size(); ++i)
            EXPECT_NEAR (r48[i], r96[i], 1.0) << "point " << i;
        at48.push_back (r48);
    }

    for (size_t a = 0; a < at48.size(); ++a)
        for (size_t b = a + 1; b < at48.size(); ++b)
        {
            double largest = 0;
            for (size_t i = 0; i < at48[a].size(); ++i)
                largest = std::max (largest, std::abs (at48[a][i] - at48[b][i]));
            EXPECT_GT (largest, 0.5) << "flavours " << a + 1 << " and " << b + 1 << " sound the same";
        }
}

TEST (FlavorConvolver, UnsupportedRateKeepsTheLastMatchingSet)
{
    Analog_Flavor_Convolver c;
    prepare (c, 96000.0, 3);
    prepare (c, 50000.0, 3);
    EXPECT_TRUE (c.hasResponses());
    EXPECT_EQ (c.irLatency.load(), 41);
    EXPECT_FLOAT_EQ (c.getMakeUpGain(), (float) std::pow (10.0, 0.16425));

    // The kept response plays, resampled to the new rate.
    const auto out = clickResponse (c, responseLength (50000.0));
    EXPECT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.05f);
}

// Before any prepare at a supported rate there is nothing to play: the stage acts as flavour 0.
TEST (FlavorConvolver, WithoutResponsesEveryFlavourActsAsOff)
{
    for (const int flavour : {0, 3, 9, -1})
    {
        SCOPED_TRACE (flavour);
        Analog_Flavor_Convolver c;
        c.requestedFlavour = flavour;
        c.loadImpulseResponses (50000.0, 2, 2, blockSize);
        EXPECT_FALSE (c.prepareBlock());
        EXPECT_EQ (c.irLatency.load(), 0);

        juce::AudioBuffer<float> b (2, 64);
        for (int i = 0; i < 64; ++i)
            b.setSample (0, i, 0.5f), b.setSample (1, i, -0.25f);
        c.process (b);
        EXPECT_EQ (b.getSample (0, 10), 0.5f);
        EXPECT_EQ (b.getSample (1, 63), -0.25f);
    }
}

// A choice outside 0..8 (written directly by the editor) counts as off.
TEST (FlavorConvolver, OutOfRangeFlavourIsOff)
{
    Analog_Flavor_Convolver c;
    prepare (c, 48000.0, 2);
    for (const int flavour : {9, -3})
    {
        c.requestedFlavour = flavour;
        c.prepareBlock();
        EXPECT_EQ (c.currentFlavour.load(), 0);
        juce::AudioBuffer<float> b (2, 32);
        b.clear();
        b.setSample (0, 0, 1.0f);
        c.process (b);
        EXPECT_EQ (b.getSample (0, 0), 1.0f);
    }
}

TEST (FlavorConvolver, MonoLayoutConvolvesOneChannel)
{
    Analog_Flavor_Convolver c;
    prepare (c, 48000.0, 5, 1);
    EXPECT_EQ (c.getPreparedChannels(), 1);

    juce::AudioBuffer<float> b (2, 256);
    b.clear();
    b.setSample (0, 0, 1.0f);
    b.setSample (1, 0, 1.0f);
    c.process (b);
    EXPECT_EQ (peakIndex (b, 0), 21);
    EXPECT_EQ (b.getSample (1, 0), 1.0f); // a channel beyond the layout is left alone
}

// Flavour switches while audio runs: the latency change is signalled once for on/off switches
// only, the new response takes over, and the level never jumps. A burst (for example the make-up
// gain applied to an unconvolved signal) would be +9.3 dB at 48 kHz; the bound is 2 dB.
TEST (FlavorConvolver, SwitchingDuringPlaybackHasNoLevelJump)
{
    constexpr double fs = 48000.0;
    Analog_Flavor_Convolver c;
    prepare (c, fs, 0);
    EXPECT_EQ (c.currentFlavour.load(), 0);

    // Programme-like input: noise low-passed at 4 kHz, so its energy lies in the passband.
    juce::Random random (7);
    float lowpass = 0.0f;
    const float pole = std::exp (-2.0f * juce::MathConstants<float>::pi * 4000.0f / (float) fs);

    const std::vector<std::pair<int, int>> schedule{
        {0, 3}, {20, 1}, {40, 8}, {60, 0}, {80, 6}, {100, 6}, {120, 7}, {140, 0}, {160, 2}};
    std::vector<double> blockRmsDb;
    int latencySignals = 0, expectedSignals = 0, previous = 0;
    size_t next = 0;

    for (int block = 0; block < 180; ++block)
    {
        if (next < schedule.size() && schedule[next].first == block)
        {
            const int flavour = schedule[next++].second;
            expectedSignals += (flavour == 0) != (previous == 0) ? 1 : 0;
            previous = flavour;
            c.requestedFlavour = flavour;
        }

        juce::AudioBuffer<float> b (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            lowpass = (1.0f - pole) * (random.nextFloat() - 0.5f) + pole * lowpass;
            b.setSample (0, i, lowpass);
            b.setSample (1, i, lowpass);
        }
        const double inputDb = juce::Decibels::gainToDecibels ((double) b.getRMSLevel (0, 0, blockSize));

        // As the block routine does: prepareBlock every block, the stage only while a flavour is on.
        latencySignals += c.prepareBlock() ? 1 : 0;
        if (c.requestedFlavour.load() >= 1)
            c.process (b);

        const double outputDb = juce::Decibels::gainToDecibels ((double) b.getRMSLevel (0, 0, blockSize), -200.0);
        blockRmsDb.push_back (outputDb);
        EXPECT_LT (std::abs (outputDb - inputDb), 2.0) << "block " << block;
        // Let the background loader work at about the pace of real time.
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    EXPECT_EQ (latencySignals, expectedSignals);
    EXPECT_EQ (c.currentFlavour.load(), 2);

    for (size_t i = 1; i < blockRmsDb.size(); ++i)
        EXPECT_LT (std::abs (blockRmsDb[i] - blockRmsDb[i - 1]), 2.0) << "block " << i;
}

// A switch between two flavours hands over to the new response once the loader has prepared it.
TEST (FlavorConvolver, NewResponseTakesOverAfterTheLoader)
{
    Analog_Flavor_Convolver c, reference;
    prepare (c, 48000.0, 1);
    prepare (reference, 48000.0, 6);
    const auto expected = clickResponse (reference, responseLength (48000.0));
    EXPECT_EQ (c.getCurrentResponseLength(), 5244);

    c.requestedFlavour = 6;
    EXPECT_FALSE (c.prepareBlock()); // same latency, nothing to report
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) testPatienceMs;
         c.getCurrentResponseLength() != 8245 && juce::Time::getMillisecondCounter() < end;)
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        c.process (silence);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    EXPECT_EQ (c.getCurrentResponseLength(), 8245);

    // After the 50 ms cross-fade, and with the earlier input rung out, the new response plays alone.
    for (int i = 0; i < 20; ++i)
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        c.process (silence);
    }
    const auto out = clickResponse (c, responseLength (48000.0));
    for (int i = 0; i < out.getNumSamples(); i += 97)
        EXPECT_NEAR (out.getSample (0, i), expected.getSample (0, i), 1e-4f) << i;
}

// The processor reports the stage's latency to the host when a flavour is on.
TEST (FlavorConvolver, ReportedLatencyReachesTheHost)
{
    for (const auto& rc : rateCases)
    {
        SCOPED_TRACE (rc.rate);
        int latency[2] = {};
        for (const int flavour : {0, 4})
        {
            KQ_Plugin_Template p;
            auto* param = p.apvts.getParameter (ParamIds::analogFlavor);
            param->setValueNotifyingHost (param->convertTo0to1 ((float) flavour));
            p.setAnalogFlavor (flavour);
            p.prepareToPlay (rc.rate, blockSize);
            latency[flavour == 0 ? 0 : 1] = p.getLatencySamples();
        }
        EXPECT_EQ (latency[1] - latency[0], rc.latency);
    }
}
} // namespace FlavorConvolverTests
