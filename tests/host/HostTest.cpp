// Loads the built VST3 and VST2 plug-ins with JUCE's own hosting, as a host would, and checks
// them through the host interface only.
#include "core/PluginProcessor.h"
#include "support/HostedPlugin.h"
#include "support/MessagePump.h"
#include "support/TextRoundTrip.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace HostTests
{
namespace
{
// Fills every channel, sidechain channels included, with uniform noise in [-0.1, 0.1): nextFloat
// gives [0, 1), so 0.2 * x - 0.1 maps it there. A fixed seed gives the same block on every run,
// and a new seed per block keeps the blocks from repeating.
void fillNoise (juce::AudioBuffer<float>& buffer, int seed)
{
    juce::Random random (seed);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 0.2f - 0.1f);
}

// Each test of the suite runs once per plug-in format and gets a freshly loaded plug-in, so
// parameter changes and prepared state never carry from one test into the next.
class Host : public ::testing::TestWithParam<PluginKind>
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<HostedPlugin> (GetParam());
        // A failed load stops the test here, and the message carries the loader's error text.
        ASSERT_TRUE (*plugin) << plugin->error;
    }

    void TearDown() override { plugin.reset(); }

    std::unique_ptr<HostedPlugin> plugin;
};

// The 33 names in the order the host must list the parameters. The index matters: entry i is
// compared with the host's parameter i.
const char* const parameterNames[] = {
    "Comp Mode",   "Preamp Spice",  "Preamp Mix", "Analog Flavor",  "Glue Magic",    "Glue MIX",     "Input",
    "Threshold",   "Ratio",         "Attack",     "Auto Attack",    "Release",       "Auto Release", "Punch",
    "Groove",      "Imager",        "Output",     "LookAhead Time", "Knee",          "Peak RMS",     "Range",
    "Noise",       "EXT SideChain", "SC Filter",  "SC Listen",      "AutoGain",      "FeedBack",     "MS Mode",
    "Stereo Link", "OverSampling",  "Master Mix", "Bypass",         "Gain Reduction"};
} // namespace

TEST_P (Host, IdentityAndHostAnswers)
{
    auto& p = **plugin;
    EXPECT_EQ (plugin->description.name, "Lumenite Comp");
    EXPECT_EQ (plugin->description.manufacturerName, "Brevind");
    EXPECT_TRUE (plugin->description.version.startsWith ("1.7.13")) << plugin->description.version;
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    // The two formats answer differently: VST3 keeps the sidechain on its own bus, so only the
    // main bus counts 2, while VST2 reports all four inputs as one flat channel count.
    if (GetParam() == PluginKind::vst3)
    {
        // JUCE's VST3 wrapper publishes a program list only for more than one program.
        EXPECT_EQ (p.getName(), "Lumenite Comp");
        EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    }
    else
    {
        EXPECT_EQ (p.getNumPrograms(), 1);
        EXPECT_EQ (p.getProgramName (0), "Default");
        EXPECT_EQ (p.getTotalNumInputChannels(), 4); // main and sidechain as plain channels
    }
}

TEST_P (Host, BusLayouts)
{
    auto& p = **plugin;
    using Set = juce::AudioChannelSet;

    // VST2 stops after its pin check, because the layout table below would be negotiated as plain
    // channel counts there.
    if (GetParam() == PluginKind::vst2)
    {
        // VST2 describes its buses through its pins: a stereo main input, a stereo side chain and
        // a stereo output. It negotiates plain channel counts, so the layout table below is VST3's.
        ASSERT_EQ (p.getBusCount (true), 2);
        ASSERT_EQ (p.getBusCount (false), 1);
        EXPECT_EQ (p.getBus (true, 0)->getCurrentLayout(), Set::stereo());
        EXPECT_EQ (p.getBus (true, 1)->getCurrentLayout(), Set::stereo());
        EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), Set::stereo());
        return;
    }

    ASSERT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Main In");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Main Out");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "EXT-SC");

    struct Case
    {
        Set in, out, sidechain;
        bool accepted;
    };
    // The accepted rows all have matching main input and output (mono or stereo), with the
    // sidechain either disabled or stereo. Mismatched widths and 5.1 must be refused.
    const Case cases[] = {
        {Set::stereo(), Set::stereo(), Set::disabled(), true},
        {Set::mono(), Set::mono(), Set::disabled(), true},
        {Set::stereo(), Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::mono(), Set::stereo(), true},
        {Set::stereo(), Set::mono(), Set::disabled(), false},
        {Set::mono(), Set::stereo(), Set::disabled(), false},
        {Set::create5point1(), Set::create5point1(), Set::disabled(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Every layout lists two input buses, main then sidechain, to match the two input buses
        // asserted above.
        layout.inputBuses = {c.in, c.sidechain};
        layout.outputBuses = {c.out};
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << " sc " << c.sidechain.getDescription();
    }
}

TEST_P (Host, ParametersInOrderWithDefaultsAndTexts)
{
    auto& p = **plugin;
    const auto& params = p.getParameters();

    // The VST3 wrapper adds its own host bypass parameter after ours.
    ASSERT_GE (params.size(), 33);
    // Only VST2 can be held to exactly 33, since it has no wrapper parameter appended after ours.
    if (GetParam() == PluginKind::vst2)
    {
        EXPECT_EQ (params.size(), 33);
    }
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ (params[i]->getName (100), parameterNames[i]) << "index " << i;

    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // Each row pairs a default normalised value with the text the host must show for it. The 5e-4
    // tolerance below absorbs float rounding of values such as 0.967742.
    const Case defaults[] = {
        {"Comp Mode", 0.0f, "Modern"},
        {"Threshold", 0.967742f, "0.0dB"},
        {"Ratio", 0.383f, "1:4.0"},
        {"Attack", 0.2495f, "10.0ms"},
        {"Release", 0.339f, "30.0ms"},
        {"Knee", 0.25f, "25.0%"},
        {"Range", 0.0f, "-60.0dB"},
        {"SC Filter", 0.0f, "Off"},
        {"Master Mix", 1.0f, "Wet"},
        {"Stereo Link", 1.0f, "Stereo Link"},
        {"Bypass", 0.0f, "Off"},
        {"Input", 0.5f, "0.0dB"},
        {"Preamp Mix", 0.0f, "Off"},
        {"AutoGain", 0.0f, "Manual"},
        {"FeedBack", 0.0f, "FeedForward"},
        {"Analog Flavor", 0.0f, "Bypass"},
    };
    for (const auto& c : defaults)
    {
        auto* param = findParameter (p, c.name);
        ASSERT_NE (param, nullptr) << c.name;
        EXPECT_NEAR (param->getValue(), c.normalised, 5.0e-4f) << c.name;
        if (GetParam() == PluginKind::vst3)
        {
            EXPECT_NEAR (param->getDefaultValue(), c.normalised, 5.0e-4f) << c.name;
        }
        EXPECT_EQ (param->getCurrentValueAsText(), c.text) << c.name;
    }

    // Edge values, set through the host and read back as text.
    const Case edges[] = {
        {"Ratio", 1.0f, "1:20.0"},
        {"Attack", 0.0f, "0.1ms"},
        {"Release", 1.0f, "500.0ms"},
        {"Knee", 1.0f, "Soft"},
        {"Knee", 0.0f, "Hard"},
        {"SC Filter", 1.0f, "800Hz"},
        {"Master Mix", 0.0f, "Dry"},
        {"Input", 0.0f, "-30.0dB"},
        {"Output", 1.0f, "30.0dB"},
        {"LookAhead Time", 0.25f, "5.0ms"},
        {"Threshold", 0.0f, "-60.0dB"},
        {"Peak RMS", 1.0f, "RMS"},
        {"Analog Flavor", 0.625f, "British Green "},
        {"Comp Mode", 1.0f, "TUBE"},
        {"MS Mode", 1.0f, "MS"},
    };
    // Each edge value goes in through the host's own setter, so the text read back is whatever the
    // format's wrapper passes on, not what the processor holds internally.
    for (const auto& c : edges)
    {
        auto* param = findParameter (p, c.name);
        ASSERT_NE (param, nullptr) << c.name;
        param->setValueNotifyingHost (c.normalised);
        // VST2 hosts receive display texts with trailing blanks trimmed.
        const juce::String expected = GetParam() == PluginKind::vst2 ? juce::String (c.text).trimEnd() : c.text;
        EXPECT_EQ (param->getCurrentValueAsText(), expected) << c.name;
    }
}

// Through the VST3 interface every display text reads back to its value, as a host that restores a value
// from its text does it (the VST2 interface passes normalised values only). The processor's own
// parameters give the units.
TEST (HostVst3, DisplayTextsReadBack)
{
    HostedPlugin plugin (PluginKind::vst3);
    ASSERT_TRUE (plugin) << plugin.error;
    // A processor built directly in the test, used only as the reference for each parameter's
    // range and units. The hosted parameter with the same id is checked against it.
    KQ_Plugin_Template reference;
    for (const auto& id : ParamIds::all())
    {
        auto* hosted = findParameter (*plugin, id);
        ASSERT_NE (hosted, nullptr) << id;
        expectTextsReadBack (*hosted, *reference.apvts.getParameter (id));
    }
}

TEST_P (Host, AudioPassesUnchangedAtDefaults)
{
    auto& p = **plugin;
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 0);

    juce::MidiBuffer midi;
    // One buffer serves as both input and output, so it needs the larger channel count. Under VST2
    // that is 4, and the sidechain pair gets noise too.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 512);
    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        fillNoise (buffer, block);
        // A copy of the input taken before processing; only the two main channels are compared
        // with it afterwards.
        const juce::AudioBuffer<float> input (buffer);
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i), 1.0e-5f)
                    << "block " << block << " channel " << ch << " sample " << i;
    }
    p.releaseResources();
}

TEST_P (Host, LookaheadIsReportedAsLatency)
{
    auto& p = **plugin;
    auto* lookahead = findParameter (p, "LookAhead Time");
    ASSERT_NE (lookahead, nullptr);
    // 5 ms at 48 kHz is 240 samples, the latency awaited below.
    lookahead->setValueNotifyingHost (0.25f); // 5 ms

    // The lookahead reaches the engine with the next full preparation; hosts learn of the
    // new latency through a message.
    p.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 512);
    buffer.clear();
    p.processBlock (buffer, midi);
    // pumpUntil gives up after its time limit. The exact check that follows then reports the
    // latency that actually arrived.
    EXPECT_TRUE (pumpUntil ([&] { return p.getLatencySamples() == 240; }));
    EXPECT_EQ (p.getLatencySamples(), 240);
    p.releaseResources();
}

TEST_P (Host, AutomatedLookaheadAndOversamplingChangeTheReportedLatency)
{
    auto& p = **plugin;
    p.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 512);

    // The change reaches the engine with the next block; the host learns of it by message, so the
    // message loop runs until the expected latency arrives.
    auto settle = [&] (int expected)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        pumpUntil ([&] { return p.getLatencySamples() == expected; });
        return p.getLatencySamples();
    };

    // A standalone oversampler with the same settings gives the expected extra latency: 2
    // channels, factor 1 (2x), half-band polyphase IIR, not max quality, integer latency.
    juce::dsp::Oversampling<double> reference (
        2, 1, juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, false, true);
    reference.initProcessing (512);
    const int oversamplingLatency = (int) std::lround (reference.getLatencyInSamples());

    // Covers lookahead alone, both together (the latencies add), oversampling alone, then neither,
    // which must return to 0.
    ASSERT_EQ (settle (0), 0);
    findParameter (p, "LookAhead Time")->setValueNotifyingHost (0.25f); // 5 ms
    EXPECT_EQ (settle (240), 240);
    findParameter (p, "OverSampling")->setValueNotifyingHost (1.0f);
    EXPECT_EQ (settle (240 + oversamplingLatency), 240 + oversamplingLatency);
    findParameter (p, "LookAhead Time")->setValueNotifyingHost (0.0f);
    EXPECT_EQ (settle (oversamplingLatency), oversamplingLatency);
    findParameter (p, "OverSampling")->setValueNotifyingHost (0.0f);
    EXPECT_EQ (settle (0), 0);
    p.releaseResources();
}

namespace
{
// Level of the k-th harmonic of f0 in a signal, by a Goertzel filter.
double harmonicLevel (const std::vector<float>& x, double f0, int k, double sampleRate)
{
    // Angular frequency of harmonic k per sample. For example, f0 = 1000, k = 2 at 48 kHz gives
    // 2π·2000/48000 = π/12.
    const double w = 2.0 * juce::MathConstants<double>::pi * f0 * k / sampleRate;
    double s1 = 0.0, s2 = 0.0;
    for (auto v : x)
    {
        // The Goertzel recurrence: s[n] = x[n] + 2cos(w)·s[n-1] − s[n-2], with only the last two
        // states kept.
        const double s = v + 2.0 * std::cos (w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The final magnitude equals the DFT magnitude at w. Dividing by the length makes levels from
    // inputs of different lengths comparable.
    return std::sqrt (s1 * s1 + s2 * s2 - 2.0 * std::cos (w) * s1 * s2) / (double) x.size();
}
} // namespace

TEST_P (Host, EveryPreampSpiceColoursASine)
{
    auto& p = **plugin;
    // With 480-sample blocks and a 48-sample period (1 kHz at 48 kHz), each block holds exactly 10
    // cycles. The 20 kept blocks hold 200 whole cycles, so each harmonic falls on an exact
    // Goertzel bin without leakage.
    p.prepareToPlay (48000.0, 480);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 480);

    // Harmonics 2 to 5 of a 1 kHz sine relative to its fundamental, after settling.
    auto spectrum = [&]
    {
        std::vector<float> out;
        for (int block = 0; block < 40; ++block)
        {
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 480; ++i)
                    buffer.setSample (
                        ch,
                        i,
                        0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (block * 480 + i) / 48.0));
            p.processBlock (buffer, midi);
            // The first 20 blocks (0.2 s) are thrown away so the processing settles before
            // anything is measured.
            if (block >= 20)
                out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 480);
        }
        std::vector<double> h;
        const double fundamental = harmonicLevel (out, 1000.0, 1, 48000.0);
        for (int k = 2; k <= 5; ++k)
            h.push_back (harmonicLevel (out, 1000.0, k, 48000.0) / fundamental);
        return h;
    };

    // At defaults every harmonic must stay below 1e-4 of the fundamental, that is under −80 dB.
    const auto clean = spectrum();
    for (auto level : clean)
        EXPECT_LT (level, 1.0e-4);

    // Full preamp mix, so each spice choice is heard unmixed with the dry signal.
    findParameter (p, "Preamp Mix")->setValueNotifyingHost (1.0f);
    auto* spice = findParameter (p, "Preamp Spice");
    std::vector<std::vector<double>> coloured;
    for (int choice = 0; choice < 6; ++choice)
    {
        // choice / 5 walks 0, 0.2, … 1.0, one normalised step for each of the six choices.
        spice->setValueNotifyingHost ((float) choice / 5.0f);
        const auto h = spectrum();
        double total = 0.0;
        for (auto level : h)
            total += level;
        // Each choice must add harmonics (sum above 1e-3) and differ from every earlier choice by
        // more than 1e-4 in summed absolute difference.
        EXPECT_GT (total, 1.0e-3) << spice->getCurrentValueAsText();
        for (const auto& other : coloured)
        {
            double difference = 0.0;
            for (size_t k = 0; k < h.size(); ++k)
                difference += std::abs (h[k] - other[k]);
            EXPECT_GT (difference, 1.0e-4) << spice->getCurrentValueAsText() << " sounds like an earlier choice";
        }
        coloured.push_back (h);
    }
    p.releaseResources();
}

TEST_P (Host, StateRoundTrips)
{
    auto& p = **plugin;
    const std::pair<const char*, float> changes[] = {
        {"Threshold", 0.25f},
        {"Comp Mode", 0.6f},
        {"Bypass", 1.0f},
        {"Analog Flavor", 0.5f},
        {"Knee", 0.8f},
    };

    juce::MemoryBlock defaults;
    p.getStateInformation (defaults);
    for (const auto& [name, value] : changes)
        findParameter (p, name)->setValueNotifyingHost (value);

    juce::MemoryBlock changed;
    p.getStateInformation (changed);
    // The changed state must hold more than a few bytes before the round trip means anything.
    EXPECT_GT (changed.getSize(), 8u);

    // Restoring the defaults first shows that the restore overwrites values rather than leaving
    // the changed ones in place.
    p.setStateInformation (defaults.getData(), (int) defaults.getSize());
    EXPECT_NEAR (findParameter (p, "Threshold")->getValue(), 0.967742f, 1.0e-4f);
    EXPECT_EQ (findParameter (p, "Bypass")->getValue(), 0.0f);

    p.setStateInformation (changed.getData(), (int) changed.getSize());
    for (const auto& [name, value] : changes)
    {
        auto* param = findParameter (p, name);
        // Choices and switches come back snapped to their steps.
        const auto steps = param->getNumSteps();
        // Parameters with between 2 and 99 steps are treated as choices or switches and snap to
        // the nearest of steps − 1 intervals. For example, with 3 steps 0.6 becomes round(1.2)/2 =
        // 0.5. Continuous parameters, whose step count is far above 100, must come back as set.
        const auto expected =
            steps > 1 && steps < 100 ? std::round (value * (float) (steps - 1)) / (float) (steps - 1) : value;
        EXPECT_NEAR (param->getValue(), expected, 1.0e-3f) << name;
    }
}

// Runs every Host test once for VST3 and once for VST2, with pluginKindName giving each instance a
// readable name.
INSTANTIATE_TEST_SUITE_P (Plugins, Host, ::testing::Values (PluginKind::vst3, PluginKind::vst2), pluginKindName);
} // namespace HostTests
