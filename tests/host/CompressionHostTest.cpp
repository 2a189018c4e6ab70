// Compression through the built VST3 and VST2, loaded with JUCE's own hosting and driven through the host
// interface only: the measured gain reduction of "Modern" against its static curve, the six Comp Modes,
// and the lookahead.
#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace CompressionHostTests
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr double pi = 3.14159265358979323846;

// Sets a parameter by name to a normalised value and returns its display text.
juce::String setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    if (auto* param = findParameter (plugin, name))
    {
        param->setValueNotifyingHost (normalised);
        return param->getCurrentValueAsText();
    }
    ADD_FAILURE() << "no parameter " << name;
    return {};
}

// Runs `seconds` of a stereo signal through the plug-in in host-sized blocks and returns the gain in dB
// of each output channel against its input over the last quarter second. The side chain (input channels
// 2 and 3) carries `sidechain`, or silence without one.
std::vector<double> measureGainDb (juce::AudioPluginInstance& plugin,
                                   const std::function<double (int channel, int sample)>& signal,
                                   double seconds,
                                   const std::function<double (int channel, int sample)>& sidechain = {})
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                                     blockSize);
    const int total = (int) (seconds * rate) / blockSize * blockSize;
    const int measureFrom = total - (int) (0.25 * rate);
    double inPower[2]{}, outPower[2]{};
    for (int start = 0; start < total; start += blockSize)
    {
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, (float) signal (ch, start + i));
        if (sidechain)
            for (int ch = 2; ch < juce::jmin (4, plugin.getTotalNumInputChannels()); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, (float) sidechain (ch - 2, start + i));
        const juce::AudioBuffer<float> input (buffer);
        plugin.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (start + i >= measureFrom)
                {
                    inPower[ch] += juce::square ((double) input.getSample (ch, i));
                    outPower[ch] += juce::square ((double) buffer.getSample (ch, i));
                }
    }
    return {10.0 * std::log10 (outPower[0] / inPower[0]), 10.0 * std::log10 (outPower[1] / inPower[1])};
}

// "Threshold" runs linearly from -60 to +2 dB.
float thresholdValue (float db) { return (db + 60.0f) / 62.0f; }

// Static reduction in dB of "Modern" at the default Ratio 4:1 and Knee 25 % (a 15 dB wide soft knee)
// for a detector level in dBFS.
double modernDefaultReductionDb (double levelDb, double threshold)
{
    const double ratio = 4.0, width = 25.0 * 0.6;
    const double d = levelDb - threshold;
    const double slope = 1.0 - 1.0 / ratio;
    if (d < -width / 2)
        return 0.0;
    if (d > width / 2)
        return d * slope;
    return (d + width / 2) * (d + width / 2) / (2 * width) * slope;
}

class Compression_Host : public ::testing::TestWithParam<PluginKind>
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<HostedPlugin> (GetParam(), rate, blockSize);
        ASSERT_TRUE (*plugin) << plugin->error;

        // A stereo main bus and a stereo side chain, as a host sets them up for side-chain compression.
        using Set = juce::AudioChannelSet;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = {Set::stereo(), Set::stereo()};
        layout.outputBuses = {Set::stereo()};
        ASSERT_TRUE ((*plugin)->setBusesLayout (layout)) << "stereo main bus and stereo side chain refused";
        ASSERT_EQ ((*plugin)->getTotalNumInputChannels(), 4);
        ASSERT_EQ ((*plugin)->getTotalNumOutputChannels(), 2);
        (*plugin)->prepareToPlay (rate, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr && *plugin)
            (*plugin)->releaseResources();
        plugin.reset();
    }

    juce::String set (const juce::String& name, float normalised) { return setParameter (**plugin, name, normalised); }

    std::vector<double> measure (const std::function<double (int, int)>& signal,
                                 double seconds,
                                 const std::function<double (int, int)>& sidechain = {})
    {
        return measureGainDb (**plugin, signal, seconds, sidechain);
    }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

// "Modern" at its defaults (4:1, 25 % knee, 10 ms attack, 30 ms release, peak detection, linked stereo)
// with a lowered Threshold. The signal is a loud stereo 100 Hz square wave, 0.6 left and 0.4 right in
// phase: its linked detector level |(L + R) / 2| = 0.5 (-6.02 dBFS) never moves, so the steady gain is the
// static curve's value exactly, whatever the attack and release, and both channels get the same gain.
// Tolerance: 0.05 dB.
TEST_P (Compression_Host, ModernDefaultsFollowTheStaticCurve)
{
    const double levelDb = 20.0 * std::log10 (0.5);
    const auto square = [] (int ch, int i) { return ((i / 240) % 2 == 0 ? 1.0 : -1.0) * (ch == 0 ? 0.6 : 0.4); };

    struct Case
    {
        float threshold;
        const char* text;
    };
    // Above the knee, above the knee by less, and inside the knee.
    for (const Case c : {Case{-40.0f, "-40.0dB"}, Case{-20.0f, "-20.0dB"}, Case{-10.0f, "-10.0dB"}})
    {
        SCOPED_TRACE (c.text);
        ASSERT_EQ (set ("Threshold", thresholdValue (c.threshold)), c.text);
        const auto gains = measure (square, 1.0);
        const double expected = -modernDefaultReductionDb (levelDb, c.threshold);
        EXPECT_LT (expected, -3.0);
        for (const double g : gains)
            EXPECT_NEAR (g, expected, 0.05);
    }
}

// Each Comp Mode compresses the same loud steady sine (Threshold -30 dB) to its own level. Some models
// share a static curve closely at one setting, so each is measured at three: the defaults, RMS detection,
// and a slow attack with the fastest release. Every pair of modes must differ by at least 1 dB in at least
// one of them, and every mode must compress by more than 3 dB at the defaults.
TEST_P (Compression_Host, EveryCompModeCompressesDifferently)
{
    const auto sine = [] (int ch, int i)
    { return (ch == 0 ? 0.5 : 0.4) * std::sin (2.0 * pi * 1000.0 * i / rate + (ch == 0 ? 0.0 : 0.3)); };

    struct Setting
    {
        const char* name;
        float normalised;
        const char* text;
    };
    const std::vector<std::vector<Setting>> settings{
        {{"Threshold", thresholdValue (-30.0f), "-30.0dB"}},
        {{"Peak RMS", 1.0f, "RMS"}},
        {{"Peak RMS", 0.0f, "Peak"},
         {"Attack", juce::NormalisableRange<float> (0.1f, 250.0f, 0.01f, 0.43f).convertTo0to1 (150.0f), "150.0ms"},
         {"Release", 0.0f, "1.0ms"}},
    };
    const char* const modes[]{"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"};

    std::vector<std::vector<double>> gains (6); // per mode, one gain in dB per setting
    for (const auto& setting : settings)
    {
        for (const auto& [name, normalised, text] : setting)
            ASSERT_EQ (set (name, normalised), text);
        for (int mode = 0; mode < 6; ++mode)
        {
            ASSERT_EQ (set ("Comp Mode", (float) mode / 5.0f), modes[mode]);
            gains[(size_t) mode].push_back (measure (sine, 2.0)[0]);
        }
    }

    for (size_t mode = 0; mode < 6; ++mode)
    {
        EXPECT_LT (gains[mode][0], -3.0) << modes[mode];
        for (size_t other = 0; other < mode; ++other)
        {
            double difference = 0.0;
            for (size_t k = 0; k < settings.size(); ++k)
                difference = std::max (difference, std::abs (gains[mode][k] - gains[other][k]));
            EXPECT_GT (difference, 1.0) << modes[mode] << " compresses like " << modes[other];
        }
    }
}

// Lookahead acts before the transient: a 200 Hz cosine at -10 dBFS starting from silence (its period divides every
// lookahead tested, so the input repeats one lookahead later). The first loud output sample behind a lookahead of L
// samples is reduced by as much as the run without lookahead shows one lookahead after its onset, where its detector
// has heard as many loud samples. Every Comp Mode, L/R and M/S, Threshold -20 dB at 4:1. Tolerance 0.05 dB.
TEST_P (Compression_Host, LookaheadReducesTheFirstLoudSample)
{
    // Half a second of silence first: re-preparing keeps the detectors' envelopes, so they must have
    // released fully from the previous run.
    constexpr int onset = 24100, length = 55 * blockSize;
    const auto input = [] (int ch, int i)
    {
        return i < onset ? 0.0f
                         : (float) ((ch == 0 ? 1.0 : 0.6) * std::pow (10.0, -10.0 / 20.0) *
                                    std::cos (2.0 * pi * 200.0 * (i - onset) / rate));
    };
    // Left output of the step, from a freshly prepared plug-in.
    const auto run = [&]
    {
        auto& p = **plugin;
        p.releaseResources();
        p.prepareToPlay (rate, blockSize);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()),
                                         blockSize);
        std::vector<float> out;
        for (int start = 0; start < length; start += blockSize)
        {
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, input (ch, start + i));
            p.processBlock (buffer, midi);
            for (int i = 0; i < blockSize; ++i)
                out.push_back (buffer.getSample (0, i));
        }
        return out;
    };

    ASSERT_EQ (set ("Threshold", thresholdValue (-20.0f)), "-20.0dB");
    const char* const modes[]{"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"};
    for (int mode = 0; mode < 6; ++mode)
        for (const bool ms : {false, true})
        {
            ASSERT_EQ (set ("Comp Mode", (float) mode / 5.0f), modes[mode]);
            ASSERT_EQ (set ("MS Mode", ms ? 1.0f : 0.0f), ms ? "MS" : "Stereo");
            ASSERT_EQ (set ("LookAhead Time", 0.0f), "0.0ms");
            const auto direct = run();
            for (const int lookaheadMs : {5, 20})
            {
                SCOPED_TRACE (testing::Message() << modes[mode] << (ms ? " MS, " : " L/R, ") << lookaheadMs << " ms");
                ASSERT_EQ (set ("LookAhead Time", (float) lookaheadMs / 20.0f), juce::String (lookaheadMs) + ".0ms");
                const auto delayed = run();
                const int lag = lookaheadMs * 48;
                EXPECT_EQ (delayed[(size_t) (onset + lag - 1)], 0.0f);
                const double reduction = 20.0 * std::log10 (delayed[(size_t) (onset + lag)] / input (0, onset));
                const double expected = 20.0 * std::log10 (direct[(size_t) (onset + lag)] / input (0, onset + lag));
                EXPECT_NEAR (reduction, expected, 0.05);
                EXPECT_LT (reduction, 20.0 * std::log10 (direct[(size_t) onset] / input (0, onset)) - 0.5);
            }
        }
}

// With "EXT SideChain" on, the stereo side chain alone sets the gain: a loud side chain pulls a quiet
// main signal down by about the static curve's reduction for its level, and with the switch off the
// same main signal passes unchanged.
TEST_P (Compression_Host, StereoSideChainKeysTheCompression)
{
    const auto quiet = [] (int ch, int i)
    { return 0.02 * std::sin (2.0 * pi * 1000.0 * i / rate + (ch == 0 ? 0.0 : 0.5)); };
    const auto loudSquare = [] (int ch, int i) { return ((i / 240) % 2 == 0 ? 1.0 : -1.0) * (ch == 0 ? 0.6 : 0.4); };
    ASSERT_EQ (set ("Threshold", thresholdValue (-20.0f)), "-20.0dB");

    for (const double g : measure (quiet, 1.0, loudSquare))
        EXPECT_NEAR (g, 0.0, 0.05) << "side chain heard with EXT SideChain off";

    set ("EXT SideChain", 1.0f);
    const double expected = -modernDefaultReductionDb (20.0 * std::log10 (0.5), -20.0);
    for (const double g : measure (quiet, 1.0, loudSquare))
        EXPECT_NEAR (g, expected, 0.5);

    // The side chain falls silent: the main signal is below the knee and passes unchanged again.
    for (const double g : measure (quiet, 1.0))
        EXPECT_NEAR (g, 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P (Plugins,
                          Compression_Host,
                          ::testing::Values (PluginKind::vst3, PluginKind::vst2),
                          pluginKindName);
} // namespace CompressionHostTests
