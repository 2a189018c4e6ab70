// Where the detector listens with the internal sidechain: to the input after the input gain, ahead of the
// lookahead delay and the preamp.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

struct Setting
{
    const char* id;
    float value;
};

// FNV-1a over the bit patterns of doubles.
struct Hash
{
    std::uint64_t value = 14695981039346656037ull;

    void add (double x)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        for (int byte = 0; byte < 8; ++byte)
        {
            value ^= (bits >> (8 * byte)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

// Bursts of two tones, different on each side, so the detectors attack and release and the side
// signal is not silent.
double burst (int channel, int i)
{
    const double t = i / 48000.0;
    const double envelope = (i % 4800) < 1500 ? 1.0 : 0.15;
    const double pi = juce::MathConstants<double>::pi;
    return channel == 0 ? envelope * (0.45 * std::sin (2 * pi * 220.0 * t) + 0.1 * std::sin (2 * pi * 3100.0 * t))
                        : envelope * (0.25 * std::sin (2 * pi * 330.0 * t + 0.7) + 0.08 * std::sin (2 * pi * 47.0 * t));
}

// Runs 12 blocks of the bursts through a processor set up with `settings` and hashes every output
// sample and the published gains.
std::uint64_t outputHash (const Set& main, const std::vector<Setting>& settings, bool editor)
{
    ProcessorHarness h (main);
    h.set ("Threshold", -24.0f);
    h.set ("Ratio", 6.0f);
    h.set ("Attack", 1.0f);
    h.set ("Release", 50.0f);
    h.set ("Input", 3.0f);
    for (const auto& s : settings)
        h.set (s.id, s.value);
    h.prepare();
    h.processor.editorShowing = editor ? 1 : 0;

    Hash hash;
    const int channels = main.size();
    for (int block = 0; block < 12; ++block)
    {
        auto buffer = h.makeBuffer();
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                buffer.setSample (ch, i, burst (ch, block * h.blockSize + i));
        h.process (buffer);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                hash.add (buffer.getSample (ch, i));
        const auto gains = h.processor.signalPath.getPublishedGains();
        hash.add (gains.left);
        hash.add (gains.right);
    }
    return hash.value;
}
} // namespace

// Without lookahead and preamp the detector's input is the main path itself, so moving the detector onto
// the undelayed copy must not change a single bit. The hashes were recorded from the output of the
// detector reading the main samples.
TEST (DetectorLookahead, WithoutLookaheadOrPreampTheOutputIsUnchanged)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the hashes were recorded with glibc's maths";
#endif
    struct Case
    {
        std::string name;
        Set main;
        std::vector<Setting> settings;
        bool editor;
        std::uint64_t hash;
    };
    std::vector<Case> cases;

    // Per Comp Mode: L/R unlinked, unlinked with oversampling, linked, linked with oversampling, then the
    // same four in M/S.
    static const std::uint64_t stereoHashes[6][2][2][2]{
        {{{0x644ea1083f46f625, 0x91218447ebc5d31a}, {0x38ab114227f49f02, 0xca6683b8d2d3d420}},
         {{0x8e0900e60bf9c509, 0xfd3236201ac43654}, {0xcc1466b59e473336, 0xb28269dae1a11bc9}}},
        {{{0xc6c730a9d4278b5c, 0xbc3a1d74f4901d85}, {0x769a540f5cf4d491, 0x2c4332c58edb31b5}},
         {{0x0237a6fcaaba0803, 0x39551b79d62996d6}, {0x46630e553752bebe, 0xa47452132bf0e640}}},
        {{{0xc3a49e597a1e02dd, 0xc84f33bdb3d5e37e}, {0x42129421225e8725, 0xee9e0d50c695a666}},
         {{0x77ac53f3dddf3f20, 0xd34d3993c47760c9}, {0x0d22ceb224ee8b1e, 0xca38730bf60deb3a}}},
        {{{0x0a57db11baf97ccd, 0xa612c1f242eb7605}, {0x6dbc22339d25f0ce, 0xb8f3c15df547f93f}},
         {{0x9711100969aee38f, 0x4f7ba4264dc4ea82}, {0x50f4531b68a9913d, 0xca92e38d052f437b}}},
        {{{0x71b752d699a7223e, 0xa69a210045cfea89}, {0x6bc1856a750765c2, 0xa7d168b7d0d0f4a2}},
         {{0x3f853a955ef0a22a, 0x191da11cbc004457}, {0x101b677ec6822e82, 0x1161001b29671f28}}},
        {{{0xc3be66f9d575a18f, 0x952aa664d3f41ca7}, {0x94fa8cdc969d3947, 0x6cefb4e3d3e211d9}},
         {{0x5933dd1193c32081, 0x5ae1b31159d59a5b}, {0x4c08908ea8d72647, 0x380e012bb5c2d44f}}},
    };
    const char* const modes[]{"Modern", "FET", "VCA", "Master", "OPTO", "TUBE"};
    for (int mode = 0; mode < 6; ++mode)
        for (int ms = 0; ms < 2; ++ms)
            for (int linked = 0; linked < 2; ++linked)
                for (int os = 0; os < 2; ++os)
                    cases.push_back ({std::string (modes[mode]) + (ms ? " MS" : " LR") +
                                          (linked ? " linked" : " unlinked") + (os ? " OS" : ""),
                                      Set::stereo(),
                                      {{"Comp Mode", (float) mode},
                                       {"MS Mode", (float) ms},
                                       {"Stereo Link", (float) linked},
                                       {"OverSampling", (float) os}},
                                      false,
                                      stereoHashes[mode][ms][linked][os]});

    // The other readers of the detector side: feedback, the sidechain filter with the glue pair, automatic
    // timing, and a mono bus.
    cases.push_back ({"FeedBack MS OS",
                      Set::stereo(),
                      {{"FeedBack", 1}, {"MS Mode", 1}, {"OverSampling", 1}},
                      false,
                      0xa0504c00ea59894b});
    cases.push_back ({"SC Filter, Glue MIX, editor, unlinked MS",
                      Set::stereo(),
                      {{"SC Filter", 150}, {"Glue MIX", 60}, {"Stereo Link", 0}, {"MS Mode", 1}, {"Comp Mode", 3}},
                      true,
                      0xbec94b881e522382});
    cases.push_back ({"FeedBack, Glue MIX, editor",
                      Set::stereo(),
                      {{"FeedBack", 1}, {"Glue MIX", 40}, {"Comp Mode", 4}},
                      true,
                      0xc82facd6a6dd1201});
    cases.push_back ({"Auto Attack and Release, MS",
                      Set::stereo(),
                      {{"Auto Attack", 1}, {"Auto Release", 1}, {"MS Mode", 1}, {"Comp Mode", 2}},
                      false,
                      0x55f60c7dafac4013});
    cases.push_back ({"mono", Set::mono(), {{"Comp Mode", 1}}, false, 0x09644401fe038ec7});
    cases.push_back ({"mono OS", Set::mono(), {{"Comp Mode", 5}, {"OverSampling", 1}}, false, 0xa3e0b74c3a6f249a});

    for (const auto& c : cases)
    {
        const auto actual = outputHash (c.main, c.settings, c.editor);
        EXPECT_EQ (actual, c.hash) << c.name << ": 0x" << std::hex << actual;
    }
}

namespace
{
constexpr int onset = 1000;                     // first loud input sample, inside the fourth block
constexpr double stepLevel = 0.316227766016838; // -10 dBFS

// Silence, then a 200 Hz cosine at -10 dBFS from its peak: its period of 240 samples divides every
// lookahead tested, so the input at the onset and one lookahead later are the same value. The right side
// is a quieter copy, so mid/side detection hears a side signal.
double step (int channel, int i)
{
    if (i < onset)
        return 0.0;
    const double x = stepLevel * std::cos (2.0 * juce::MathConstants<double>::pi * 200.0 * (i - onset) / 48000.0);
    return channel == 0 ? x : 0.6 * x;
}

// Left output of the step through a processor at Threshold -20 dB, 4:1.
std::vector<double> stepResponse (int mode, bool ms, float lookaheadMs, int length)
{
    ProcessorHarness h;
    h.set ("Comp Mode", (float) mode);
    h.set ("MS Mode", ms ? 1.0f : 0.0f);
    h.set ("Threshold", -20.0f);
    h.set ("LookAhead Time", lookaheadMs);
    h.prepare();

    std::vector<double> out;
    for (int start = 0; start < length; start += h.blockSize)
    {
        auto buffer = h.makeBuffer();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                buffer.setSample (ch, i, step (ch, start + i));
        h.process (buffer);
        for (int i = 0; i < h.blockSize; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    return out;
}
} // namespace

// A step from silence: the first loud output sample behind a lookahead of L samples is already reduced by
// as much as the detector reaches after hearing L + 1 loud samples, which the run without lookahead shows
// at its own sample onset + L. Tolerance 0.05 dB.
TEST (DetectorLookahead, FirstLoudSampleIsReducedByTheLookahead)
{
    for (int mode = 0; mode < 6; ++mode)
        for (const bool ms : {false, true})
        {
            const auto direct = stepResponse (mode, ms, 0.0f, 3072);
            const double firstDirect = 20.0 * std::log10 (direct[onset] / step (0, onset));
            for (const int lookaheadMs : {0, 5, 20})
            {
                const int lag = lookaheadMs * 48;
                const auto delayed = stepResponse (mode, ms, (float) lookaheadMs, 3072);
                SCOPED_TRACE (testing::Message()
                              << "mode " << mode << (ms ? " MS" : " LR") << ", " << lookaheadMs << " ms");

                for (int i = 0; i < onset + lag; ++i)
                    ASSERT_EQ (delayed[(size_t) i], 0.0) << "output before the delayed onset at " << i;
                const double reduction = 20.0 * std::log10 (delayed[(size_t) (onset + lag)] / step (0, onset));
                const double expected = 20.0 * std::log10 (direct[(size_t) (onset + lag)] / step (0, onset + lag));
                EXPECT_NEAR (reduction, expected, 0.05);
                // The detector has had time to act: deeper than on the first loud sample without lookahead.
                if (lookaheadMs > 0)
                {
                    EXPECT_LT (reduction, firstDirect - 0.5);
                }
            }
        }
}
