#include "dsp/Compressor_Core.h"

#include "DetectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace CompressorCoreTests
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double fs = 48000.0;
using Buffer = juce::AudioBuffer<double>;

// The product's parameter defaults ("Modern").
struct Settings
{
    float threshold = 0.0f, ratio = 4.0f, attack = 10.0f, release = 30.0f, knee = 25.0f, peakRms = 0.0f;
    float range = -60.0f;
    int32_t compMode = 0;
    float punch = 0.0f, groove = 0.0f;
    bool scListen = false;
    int32_t scFilter = 19;
    bool autoGain = false;
    int32_t feedBack = 0;
    bool msMode = false, stereoLink = true;
    int32_t glueMagic = 1;
    float glueMix = 0.0f, imager = 0.0f;
    bool bypass = false, autoAttack = false, autoRelease = false, externalSidechain = false;
};

void apply (Compressor_Core& e, const Settings& s)
{
    Compressor_Core::Settings engine;
    engine.threshold = s.threshold;
    engine.ratio = s.ratio;
    engine.attack = s.attack;
    engine.release = s.release;
    engine.knee = s.knee;
    engine.peakRms = s.peakRms;
    engine.range = s.range;
    engine.compMode = (Compressor_Core::Comp_Mode) s.compMode;
    engine.punch = s.punch;
    engine.groove = s.groove;
    engine.scListen = s.scListen;
    engine.scFilter = s.scFilter;
    engine.autoGain = s.autoGain;
    engine.feedBack = s.feedBack;
    engine.msMode = s.msMode;
    engine.stereoLink = s.stereoLink;
    engine.glueMagic = s.glueMagic;
    engine.glueMix = s.glueMix;
    engine.imager = s.imager;
    engine.bypass = s.bypass;
    engine.autoAttack = s.autoAttack;
    engine.autoRelease = s.autoRelease;
    engine.externalSidechain = s.externalSidechain;
    e.setParameters (engine);
    e.setSumBeforeRectify (!s.msMode);
}

// An engine set up and prepared the way the processor does it.
std::unique_ptr<Compressor_Core>
makeEngine (const Settings& s, int channels = 2, double rate = fs, int32_t format = 3, bool metering = true)
{
    auto e = std::make_unique<Compressor_Core> (Compressor_Core::Options{format == 1});
    e->mainDetectors.modern->configureDetection (1.0, 60.0);
    e->msGains.sideInGain = 3.2;
    e->msGains.sideOutGain = 0.3125;
    e->prepare (rate, channels);
    apply (*e, s);
    e->startRampsAtTargets();
    e->meteringActive = metering;
    return e;
}

Buffer signal (int channels, int n, const std::function<double (int ch, int i)>& f)
{
    Buffer b (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, f (ch, i));
    return b;
}

Buffer constant (int n, double left, double right)
{
    return signal (2, n, [=] (int ch, int) { return ch == 0 ? left : right; });
}

Buffer sine (int channels, int n, double hz, double amplitude, double rightSign = 1.0)
{
    return signal (channels,
                   n,
                   [=] (int ch, int i)
                   { return (ch == 1 ? rightSign : 1.0) * amplitude * std::sin (2 * pi * hz * i / fs); });
}

// Runs the engine in blocks over main, in place. Without an external sidechain the engine's sidechain is a
// copy of the block before processing, as the block routine hands it over.
void run (Compressor_Core& e, Buffer& main, const Buffer* external = nullptr, int block = 256)
{
    const int channels = main.getNumChannels();
    Buffer sc (channels, block);
    for (int start = 0; start < main.getNumSamples(); start += block)
    {
        const int n = std::min (block, main.getNumSamples() - start);
        Buffer view (main.getArrayOfWritePointers(), channels, start, n);
        Buffer scView (sc.getArrayOfWritePointers(), channels, 0, n);
        const Buffer& source = external != nullptr ? *external : main;
        for (int ch = 0; ch < channels; ++ch)
            scView.copyFrom (ch, 0, source, ch, start, n);
        e.process (view, scView);
    }
}

double rms (const Buffer& b, int ch, int start, int n)
{
    double sum = 0.0;
    for (int i = start; i < start + n; ++i)
        sum += b.getSample (ch, i) * b.getSample (ch, i);
    return std::sqrt (sum / n);
}

// Gain in dB of out against in over the last `tail` samples of channel ch.
double gainDb (const Buffer& out, const Buffer& in, int ch, int tail = 12000)
{
    const int start = in.getNumSamples() - tail;
    return 20.0 * std::log10 (rms (out, ch, start, tail) / rms (in, ch, start, tail));
}

double toDb (double g) { return 20.0 * std::log10 (g); }

// Static reduction of the "Modern" curve in dB.
double modernReductionDb (double levelDb, double threshold, double ratio, double knee)
{
    const double w = knee > 0 ? knee * 0.6 : 1e-6;
    const double d = levelDb - threshold;
    const double slope = 1.0 - 1.0 / ratio;
    if (d < -w / 2)
        return 0.0;
    if (d > w / 2)
        return d * slope;
    return (d + w / 2) * (d + w / 2) / (2 * w) * slope;
}

Settings hardKnee (float threshold, float ratio)
{
    Settings s;
    s.threshold = threshold;
    s.ratio = ratio;
    s.knee = 0.0f;
    s.attack = 0.1f;
    s.release = 50.0f;
    return s;
}
} // namespace

//==============================================================================
struct CurveCase
{
    float threshold, ratio, knee;
    double peakDb;
};

class CompressorStaticCurve : public ::testing::TestWithParam<CurveCase>
{
};

// A steady stereo sine is compressed by the static curve at its peak level (fast attack, slow release).
TEST_P (CompressorStaticCurve, SteadySineFollowsTheCurve)
{
    const auto c = GetParam();
    Settings s;
    s.threshold = c.threshold;
    s.ratio = c.ratio;
    s.knee = c.knee;
    s.attack = 0.1f;
    s.release = 500.0f;
    auto e = makeEngine (s);

    const auto in = sine (2, 48000, 997.0, std::pow (10.0, c.peakDb / 20.0));
    auto out = in;
    run (*e, out);

    const double expected = -modernReductionDb (c.peakDb, c.threshold, c.ratio, c.knee);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (gainDb (out, in, ch), expected, 0.1 + 0.01 * std::abs (expected));
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          CompressorStaticCurve,
                          ::testing::Values (CurveCase{-20, 4, 0, -6},   // 10.5 dB
                                             CurveCase{-30, 2, 50, -20}, // inside the 30 dB knee
                                             CurveCase{-10, 20, 25, 0},  // above the knee, 9.5 dB
                                             CurveCase{-40, 8, 0, -3},   // deep reduction
                                             CurveCase{0, 4, 25, -12})); // below the knee

//==============================================================================
struct RangeCase
{
    float range;
    double expectedDb;
};

class CompressorRange : public ::testing::TestWithParam<RangeCase>
{
};

// Range limits every gain (and the published one) to its floor; -60 dB does not bind a 57 dB reduction.
TEST_P (CompressorRange, FloorLimitsTheReduction)
{
    auto s = hardKnee (-60.0f, 20.0f);
    s.range = GetParam().range;
    auto e = makeEngine (s);
    const auto in = constant (24000, 1.0, 1.0);
    auto out = in;
    run (*e, out);
    EXPECT_NEAR (toDb (out.getSample (0, 23999)), GetParam().expectedDb, 1e-3);
    EXPECT_NEAR (toDb (e->publishedGainLeft.load()), GetParam().expectedDb, 1e-3);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          CompressorRange,
                          ::testing::Values (RangeCase{-6.0f, -6.0},
                                             RangeCase{-20.0f, -20.0},
                                             RangeCase{-60.0f, -57.0}));

//==============================================================================
// Feed-back detects half the previous output plus half the input, so it settles on a smaller reduction.
TEST (CompressorCore, FeedBackAgainstFeedForward)
{
    auto s = hardKnee (-20.0f, 4.0f);
    const auto in = constant (24000, 1.0, 1.0);

    auto ff = in;
    run (*makeEngine (s), ff);
    EXPECT_NEAR (toDb (ff.getSample (0, 23999)), -15.0, 1e-3);

    s.feedBack = 1;
    auto fb = in;
    auto e = makeEngine (s);
    run (*e, fb);

    double g = 1.0;
    for (int i = 0; i < 200; ++i)
        g = std::pow (10.0, -modernReductionDb (toDb (0.5 * (g + 1.0)), -20.0, 4.0, 0.0) / 20.0);
    EXPECT_NEAR (toDb (fb.getSample (0, 23999)), toDb (g), 1e-3);
    EXPECT_GT (g, std::pow (10.0, -15.0 / 20.0));

    // After prepare the feed-back source is silent: the first sample feeds half the detector sample.
    Modern_Detector reference;
    reference.prepare (fs);
    reference.setParameters ({-20.0, 4.0, (double) 0.1f, 50.0, 0.0, 0.0});
    reference.setSumBeforeRectify (true);
    EXPECT_DOUBLE_EQ (fb.getSample (0, 0), reference.left->processLinked (0.5, 0.5));
}

// Linked: one gain from both channels. Unlinked: each channel from its own level.
TEST (CompressorCore, StereoLinkAgainstUnlinked)
{
    auto s = hardKnee (-20.0f, 4.0f);
    const auto in = constant (24000, 1.0, 0.01);
    const int last = 23999;

    auto linked = in;
    auto e = makeEngine (s);
    run (*e, linked);
    const double expected = -modernReductionDb (toDb (0.505), -20.0, 4.0, 0.0);
    EXPECT_NEAR (toDb (linked.getSample (0, last)), expected, 1e-3);
    EXPECT_NEAR (toDb (linked.getSample (1, last) / 0.01), expected, 1e-3);
    EXPECT_EQ (e->publishedGainLeft.load(), e->publishedGainRight.load());

    s.stereoLink = false;
    auto unlinked = in;
    e = makeEngine (s);
    run (*e, unlinked);
    EXPECT_NEAR (toDb (unlinked.getSample (0, last)), -15.0, 1e-3);
    EXPECT_EQ (unlinked.getSample (1, last), 0.01);
    EXPECT_NEAR (toDb (e->publishedGainLeft.load()), -15.0, 1e-3);
    EXPECT_EQ (e->publishedGainRight.load(), 1.0);
}

// A one-channel engine behaves linked even if Stereo Link is off.
TEST (CompressorCore, MonoEngineIsAlwaysLinked)
{
    auto s = hardKnee (-20.0f, 4.0f);
    s.stereoLink = false;
    auto e = makeEngine (s, 1);
    auto b = signal (1, 24000, [] (int, int) { return 1.0; });
    run (*e, b);
    EXPECT_NEAR (toDb (b.getSample (0, 23999)), -15.0, 1e-3);
}

//==============================================================================
struct MidSideCase
{
    const char* name;
    bool link;
    double left, right;   // constant input
    double detectorLevel; // level the deciding detector sees
};

class CompressorMidSide : public ::testing::TestWithParam<MidSideCase>
{
};

// Mid-only stays mid-only and side-only stays side-only; the side is detected 3.2 times (+10.1 dB) hotter, and
// the linked trim (+2.5 dB) enters the detector.
TEST_P (CompressorMidSide, CompressesMidAndSideSeparately)
{
    const auto c = GetParam();
    auto s = hardKnee (-20.0f, 4.0f);
    s.msMode = true;
    s.stereoLink = c.link;
    auto e = makeEngine (s);
    const auto in = constant (24000, c.left, c.right);
    auto out = in;
    run (*e, out);

    const double g = std::pow (10.0, -modernReductionDb (toDb (c.detectorLevel), -20.0, 4.0, 0.0) / 20.0);
    EXPECT_NEAR (out.getSample (0, 23999), c.left * g, 1e-6) << c.name;
    EXPECT_NEAR (out.getSample (1, 23999), c.right * g, 1e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases,
    CompressorMidSide,
    ::testing::Values (MidSideCase{"mid only, unlinked", false, 0.5, 0.5, 0.5},
                       MidSideCase{"side only, unlinked", false, 0.25, -0.25, 0.25 * 3.2},
                       MidSideCase{"mid only, linked", true, 0.5, 0.5, 0.5 * std::pow (10.0, 0.125) * 0.5},
                       MidSideCase{"side only, linked", true, 0.25, -0.25, 0.25 * 3.2 * std::pow (10.0, 0.125) * 0.5}));

// Below the threshold the mid/side round trip is transparent.
TEST (CompressorCore, MidSideBelowThresholdIsTransparent)
{
    for (const bool link : {true, false})
    {
        Settings s;
        s.msMode = true;
        s.stereoLink = link;
        auto e = makeEngine (s);
        const auto in = signal (2, 4096, [] (int ch, int i) { return 0.03 * std::sin (0.01 * i + ch); });
        auto out = in;
        run (*e, out);
        for (int i = 0; i < 4096; i += 97)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR (out.getSample (ch, i), in.getSample (ch, i), 1e-12);
    }
}

//==============================================================================
struct ListenCase
{
    int32_t scFilter;
    double hz, expectedDb, tolerance;
};

class CompressorListen : public ::testing::TestWithParam<ListenCase>
{
};

// SC Listen outputs the high-passed sidechain, without mid/side, make-up, imager or glue.
TEST_P (CompressorListen, OutputsTheFilteredSidechain)
{
    const auto c = GetParam();
    Settings s;
    s.scListen = true;
    s.scFilter = c.scFilter;
    s.threshold = -40.0f;
    s.msMode = true;
    s.autoGain = true;
    s.imager = 100.0f;
    s.glueMix = 100.0f;
    s.glueMagic = 3;
    auto e = makeEngine (s);
    const auto in = sine (2, 48000, c.hz, 0.5);
    auto out = in;
    run (*e, out);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (gainDb (out, in, ch), c.expectedDb, c.tolerance) << c.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          CompressorListen,
                          ::testing::Values (ListenCase{100, 100.0, 0.0, 0.01},
                                             ListenCase{100, 141.0, 1.25, 0.02},
                                             ListenCase{100, 50.0, -11.1, 0.05},
                                             ListenCase{800, 200.0, -23.84, 0.02},
                                             ListenCase{19, 30.0, 0.0, 1e-9})); // 19 Hz: not filtered

// With EXT SideChain the detector and SC Listen use the sidechain; in the AAX build both sidechain samples
// come from sidechain channel 0.
TEST (CompressorCore, ExternalSidechainSelection)
{
    auto s = hardKnee (-20.0f, 4.0f);
    const auto quiet = constant (24000, 0.01, 0.01);

    // The detectors always hear the buffer handed over as sidechain: the external key, or the block
    // routine's own copy of the input (which runs ahead of the delayed main path). In M/S only that copy
    // is encoded like the main path; an external key stays left/right. The side-only key below is silent
    // in the mid channel, which keys the left (mid) detector.
    struct Case
    {
        bool external, midSide;
        double keyRight, expectedDb;
    };
    for (const auto& c : {Case{false, false, 1.0, -15.0},
                          Case{true, false, 1.0, -15.0},
                          Case{false, true, -1.0, 0.0},
                          Case{true, true, -1.0, -15.0}})
    {
        s.externalSidechain = c.external;
        s.msMode = c.midSide;
        s.stereoLink = !c.midSide;
        const auto key = constant (24000, 1.0, c.keyRight);
        auto keyed = quiet;
        run (*makeEngine (s), keyed, &key);
        EXPECT_NEAR (toDb (keyed.getSample (0, 23999) / 0.01), c.expectedDb, 1e-3)
            << "external " << c.external << ", M/S " << c.midSide;
    }
    s.externalSidechain = true;
    s.msMode = false;
    s.stereoLink = true;

    s.scListen = true;
    const auto sidechain = signal (2, 1024, [] (int ch, int i) { return ch == 0 ? std::sin (0.05 * i) : 0.25; });
    for (const int32_t format : {3, 1})
    {
        auto out = quiet;
        out.setSize (2, 1024, true);
        run (*makeEngine (s, 2, fs, format), out, &sidechain);
        EXPECT_EQ (out.getSample (0, 500), sidechain.getSample (0, 500));
        EXPECT_EQ (out.getSample (1, 500), sidechain.getSample (format == 1 ? 0 : 1, 500)) << "format " << format;
    }
}

//==============================================================================
struct AutoGainCase
{
    int32_t mode;
    float threshold, ratio, attack, range, punch, groove;
    int channels;
    double expectedDb;
};

class CompressorAutoGain : public ::testing::TestWithParam<AutoGainCase>
{
};

// Auto gain make-up on a signal far below the threshold (applied once per channel, also on a mono bus).
TEST_P (CompressorAutoGain, MakeUpFollowsTheSettings)
{
    const auto c = GetParam();
    Settings s;
    s.autoGain = true;
    s.compMode = c.mode;
    s.threshold = c.threshold;
    s.ratio = c.ratio;
    s.attack = c.attack;
    s.range = c.range;
    s.punch = c.punch;
    s.groove = c.groove;
    auto e = makeEngine (s, c.channels);
    auto b = signal (c.channels, 512, [] (int, int) { return 1e-7; });
    run (*e, b);
    for (int ch = 0; ch < c.channels; ++ch)
        EXPECT_NEAR (toDb (b.getSample (ch, 511) / 1e-7), c.expectedDb, 1e-4);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          CompressorAutoGain,
                          ::testing::Values (AutoGainCase{0, -60, 20, 0.1f, -60, 0, 0, 2, 25.0},
                                             AutoGainCase{0, -60, 20, 0.1f, -60, 0, 0, 1, 25.0},
                                             AutoGainCase{0, 2, 4, 10, -60, 100, 100, 2, -4.0},
                                             AutoGainCase{0, -30, 4, 10, -30, 0, 0, 2, 3.118156364127939},
                                             AutoGainCase{1, -60, 20, 250, -60, 0, 0, 2, 32.0},  // FET: 40 x 0.8
                                             AutoGainCase{0, -60, 20, 0.1f, -1, 0, 0, 2, 0.0})); // Range -1

//==============================================================================
struct GlueCase
{
    int32_t magic;
    float mix, threshold, ratio;
    double makeupDb;
};

class CompressorGlueMakeup : public ::testing::TestWithParam<GlueCase>
{
};

TEST_P (CompressorGlueMakeup, MakeupGain)
{
    const auto c = GetParam();
    Settings s;
    s.glueMagic = c.magic;
    s.glueMix = c.mix;
    s.threshold = c.threshold;
    s.ratio = c.ratio;
    auto e = makeEngine (s);
    EXPECT_NEAR (toDb (e->glueMakeupGain), c.makeupDb, 1e-5);
    if (c.mix == 0.0f)
    {
        EXPECT_EQ (e->glueMakeupGain, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          CompressorGlueMakeup,
                          ::testing::Values (GlueCase{0, 100, -60, 20, 14.5},
                                             GlueCase{1, 50, -60, 20, 6.25},
                                             GlueCase{2, 100, -60, 20, 15.5},
                                             GlueCase{3, 100, -60, 20, 5.5},
                                             GlueCase{0, 0, -60, 20, 0.0},
                                             GlueCase{0, 100, 2, 20, 0.0},
                                             GlueCase{0, 100, -60, 1, 0.0}));

// A make-up change ramps linearly over one block, then stays flat.
TEST (CompressorCore, GlueMakeupRampsOverOneBlock)
{
    Settings s;
    s.threshold = -60.0f;
    s.ratio = 20.0f;
    auto e = makeEngine (s);
    s.glueMix = 100.0f;
    s.glueMagic = 0;
    apply (*e, s);
    const double target = e->glueMakeupGain;

    auto b = signal (2, 512, [] (int, int) { return 1e-7; });
    run (*e, b);
    EXPECT_NEAR (b.getSample (0, 0), 1e-7, 1e-20);
    EXPECT_NEAR (b.getSample (0, 128) / 1e-7, 1.0 + 128.0 * (target - 1.0) / 256.0, 1e-6);
    EXPECT_NEAR (b.getSample (1, 256) / 1e-7, target, 1e-9);
    EXPECT_NEAR (b.getSample (1, 511) / 1e-7, target, 1e-9);
}

// With Glue MIX the audio follows the EQ'd detector while the meters read the glue pair (no EQ); with the
// editor closed the glue pair only runs in the AAX build.
TEST (CompressorCore, GluePathFeedsTheMeters)
{
    auto s = hardKnee (-20.0f, 4.0f);
    s.release = 500.0f;
    s.glueMix = 100.0f;
    s.glueMagic = 3; // +11 dB at 101 Hz
    const auto in = sine (2, 48000, 101.0, std::pow (10.0, -10.0 / 20.0));

    auto out = in;
    auto e = makeEngine (s);
    run (*e, out);
    const double published = toDb (e->publishedGainLeft.load());
    const double glueMakeup = toDb (e->glueMakeupGain);
    EXPECT_NEAR (published, -7.5, 0.3);
    EXPECT_LT (gainDb (out, in, 0) - glueMakeup, -14.0);

    // The editor closes, the signal gets louder: VST3 keeps the last reading, AAX keeps metering.
    for (const int32_t format : {3, 1})
    {
        auto engine = makeEngine (s, 2, fs, format, true);
        auto first = in;
        run (*engine, first);
        const double before = engine->publishedGainLeft.load();
        engine->meteringActive = false;
        auto louder = sine (2, 48000, 101.0, 1.0);
        run (*engine, louder);
        if (format == 1)
        {
            EXPECT_NEAR (toDb (engine->publishedGainLeft.load()), -15.0, 0.3);
        }
        else
        {
            EXPECT_EQ (engine->publishedGainLeft.load(), before);
        }
    }
}

// Punch and Groove add nothing at Threshold +2 dB, whatever their detectors do.
TEST (CompressorCore, PunchAndGrooveVanishAtTopThreshold)
{
    Settings s;
    s.threshold = 2.0f;
    const auto in = sine (2, 9600, 200.0, 1.5);
    auto plain = in;
    run (*makeEngine (s), plain);

    s.punch = 100.0f;
    s.groove = 100.0f;
    auto shaped = in;
    run (*makeEngine (s), shaped);
    for (int i = 0; i < 9600; i += 7)
        ASSERT_EQ (shaped.getSample (0, i), plain.getSample (0, i));
}

// A new working rate (oversampling switched, no parameter push) keeps detector times in ms and filter
// frequencies in Hz.
TEST (CompressorCore, PrepareForANewRateKeepsTimesAndFrequencies)
{
    Settings s;
    s.glueMagic = 0;
    s.glueMix = 100.0f;
    s.scFilter = 120;
    auto e = makeEngine (s);
    e->prepare (96000.0, 2);

    Modern_Detector detector;
    detector.prepare (96000.0);
    detector.setParameters ({0.0, 4.0, 10.0, 30.0, 25.0, 0.0});
    EXPECT_EQ (e->mainDetectors.modern->left->attackCoef, detector.left->attackCoef);
    EXPECT_EQ (e->glueDetectors.modern->right->releaseCoef, detector.right->releaseCoef);

    EXPECT_DOUBLE_EQ (e->glueEqFrequency, 2756.0 / 96000.0);
    Biquad_Filter glue, highPass;
    glue.setup (Biquad_Filter::LowShelf, 2756.0 / 96000.0, 7.15, 14.0);
    highPass.setup (Biquad_Filter::HighPass, 120.0 / 96000.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ (e->glueEqLeft.b0, glue.b0);
    EXPECT_DOUBLE_EQ (e->glueEqRight.a1, glue.a1);
    EXPECT_DOUBLE_EQ (e->sidechainHighPassLeft.b0, highPass.b0);
    EXPECT_DOUBLE_EQ (e->sidechainHighPassRight.a2, highPass.a2);
}

//==============================================================================
// The imager widens the side by the same amount at 96 kHz as at 48 kHz, low and mid frequencies alike.
TEST (CompressorCore, ImagerWidthDoesNotDependOnTheRate)
{
    for (const double hz : {40.0, 440.0})
    {
        double gains[2]{};
        int k = 0;
        for (const double rate : {48000.0, 96000.0})
        {
            const int n = (int) rate; // one second
            const auto side = signal (
                2, n, [&] (int ch, int i) { return (ch == 0 ? 0.01 : -0.01) * std::sin (2 * pi * hz * i / rate); });
            Settings s;
            s.imager = 100.0f;
            auto e = makeEngine (s, 2, rate);
            auto out = side;
            run (*e, out);
            gains[k++] = gainDb (out, side, 0, n / 2);
        }
        EXPECT_GT (gains[0], 3.0) << hz << " Hz";
        EXPECT_NEAR (gains[0], gains[1], 0.2) << hz << " Hz";
    }
}

// The imager widens the side and leaves the mid alone; Imager 0 or a mono bus leaves the signal untouched.
TEST (CompressorCore, ImagerWidensOnlyTheSide)
{
    const auto mid = sine (2, 4800, 440.0, 0.01);
    const auto side = sine (2, 4800, 440.0, 0.01, -1.0);

    struct Case
    {
        float imager;
        int channels;
        const Buffer& in;
        double minGainDb, maxGainDb;
    };
    const Case cases[]{{100.0f, 2, mid, 0.0, 0.0},
                       {100.0f, 2, side, 6.0, 8.0},
                       {0.0f, 2, side, 0.0, 0.0},
                       {100.0f, 1, side, 0.0, 0.0}};

    for (const auto& c : cases)
    {
        Settings s;
        s.imager = c.imager;
        auto e = makeEngine (s, c.channels);
        Buffer in (c.channels, c.in.getNumSamples());
        for (int ch = 0; ch < c.channels; ++ch)
            in.copyFrom (ch, 0, c.in, ch, 0, c.in.getNumSamples());
        auto out = in;
        run (*e, out);
        for (int ch = 0; ch < c.channels; ++ch)
        {
            const double g = gainDb (out, in, ch, 2400);
            EXPECT_GE (g, c.minGainDb - 1e-9) << c.imager << " " << c.channels;
            EXPECT_LE (g, c.maxGainDb + 1e-9) << c.imager << " " << c.channels;
        }
    }
}

//==============================================================================
TEST (CompressorCore, BypassLeavesBuffersAndPublishesUnity)
{
    auto s = hardKnee (-40.0f, 20.0f);
    s.bypass = true;
    s.autoGain = true;
    auto e = makeEngine (s);
    const auto in = sine (2, 1024, 300.0, 1.0);
    auto out = in;
    run (*e, out);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (out.getSample (1, i), in.getSample (1, i));
    EXPECT_EQ (e->publishedGainLeft.load(), 1.0);
    EXPECT_EQ (e->publishedGainRight.load(), 1.0);
}

// In the AAX build the gains are published in every block, editor or not (the host meter reads 1 - min gain).
TEST (CompressorCore, AaxPublishesWithoutEditor)
{
    auto s = hardKnee (-20.0f, 4.0f);
    auto e = makeEngine (s, 2, fs, 1, false);
    auto b = constant (24000, 1.0, 1.0);
    run (*e, b);
    const double meter = 1.0 - std::min (e->publishedGainLeft.load(), e->publishedGainRight.load());
    EXPECT_NEAR (meter, 1.0 - std::pow (10.0, -15.0 / 20.0), 1e-5);
}

TEST (CompressorCore, UnknownModeRunsNoDetector)
{
    auto s = hardKnee (-40.0f, 20.0f);
    s.compMode = 7;
    auto e = makeEngine (s);
    const auto in = sine (2, 1024, 300.0, 1.0);
    auto out = in;
    run (*e, out);
    EXPECT_EQ (out.getSample (0, 1000), in.getSample (0, 1000));
}

//==============================================================================
struct CrestCase
{
    const char* name;
    std::function<double (int)> wave;
    double attackMs, releaseMs;
};

// Auto Attack and Auto Release follow the crest factor of the detector input.
TEST (CompressorCore, AutomaticTimesFromCrestFactor)
{
    const CrestCase cases[]{
        {"sine", [] (int i) { return std::sin (2 * pi * 1000.0 * i / fs); }, 30.0, 296.0},
        {"square", [] (int i) { return (i / 24) % 2 == 0 ? 1.0 : -1.0; }, 54.0, 572.0},
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.autoAttack = true;
        s.autoRelease = true;
        auto e = makeEngine (s);
        auto b = signal (2, 96000, [&] (int, int i) { return c.wave (i); });
        run (*e, b);
        EXPECT_NEAR (e->attack, c.attackMs, 0.02 * c.attackMs) << c.name;
        EXPECT_NEAR (e->release, c.releaseMs, 0.02 * c.releaseMs) << c.name;
        EXPECT_NEAR (e->mainDetectors.modern->attackTimeMs, (e->attack + 0.5) * 0.952, 1e-9) << c.name;

        // An empty block leaves the times alone.
        const double attackBefore = e->attack;
        Buffer empty (2, 0);
        e->process (empty, empty);
        EXPECT_EQ (e->attack, attackBefore);
    }
}

//==============================================================================
struct RobustCase
{
    const char* name;
    std::function<void (Settings&)> configure;
    bool compresses = true;
    int seconds = 1; // of signal after the bad block, before the compared tail
};

// One block of NaN, +/-inf, 1e30 or denormals in the middle of a signal: the following output is finite and
// compresses as before (compared with the same run without the bad block).
TEST (CompressorCore, BadInputBlockDoesNotStick)
{
    const double bad[]{std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(),
                       1e30,
                       std::numeric_limits<double>::denorm_min()};
    const RobustCase variants[]{
        {"defaults", [] (Settings&) {}},
        {"feed-back, RMS", [] (Settings& s) { s.feedBack = 1, s.peakRms = 50; }},
        {"unlinked, SC filter, glue", [] (Settings& s) { s.stereoLink = false, s.scFilter = 100, s.glueMix = 60; }},
        {"mid/side, imager, auto gain", [] (Settings& s) { s.msMode = true, s.imager = 80, s.autoGain = true; }},
        // The crest analysis smooths over 0.2 s and needs a few seconds to forget an +80 dBFS burst.
        {"auto times", [] (Settings& s) { s.autoAttack = true, s.autoRelease = true; }, true, 6},
        // The groove follower (100 ms release) needs a few seconds to forget a burst held at +200 dBFS.
        {"punch, groove", [] (Settings& s) { s.punch = 50, s.groove = 50; }, false, 4},
        {"external sidechain, feed-back", [] (Settings& s) { s.externalSidechain = true, s.feedBack = 1; }},
        // The other models, checked against their clean run; their followers take a few seconds to forget a
        // burst that their input guard holds at +200 dBFS.
        {"60s FET, glue", [] (Settings& s) { s.compMode = 1, s.glueMix = 50; }, false, 4},
        {"Luxe VCA, RMS", [] (Settings& s) { s.compMode = 2, s.peakRms = 40; }, false, 4},
        {"Studio Master, glue", [] (Settings& s) { s.compMode = 3, s.glueMix = 50; }, false, 4},
        {"OPTO, unlinked", [] (Settings& s) { s.compMode = 4, s.stereoLink = false; }, false, 4},
        {"TUBE, feed-back", [] (Settings& s) { s.compMode = 5, s.feedBack = 1; }, false, 4},
    };

    const int badStart = 24064, badLength = 256, tail = 12000;

    for (const auto& v : variants)
    {
        const int n = badStart + badLength + v.seconds * 48000 + tail;
        const auto in = sine (2, n, 440.0, 0.7);

        Settings s;
        s.threshold = -20.0f;
        v.configure (s);

        auto reference = in;
        run (*makeEngine (s), reference, &in);
        const double referenceDb = gainDb (reference, in, 0, tail);
        if (v.compresses)
        {
            EXPECT_LT (referenceDb, -3.0) << v.name;
        }

        for (const double x : bad)
        {
            auto dirty = in;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = badStart; i < badStart + badLength; ++i)
                    dirty.setSample (ch, i, x);
            auto out = dirty;
            run (*makeEngine (s), out, &dirty);

            bool finite = true;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = badStart + badLength; i < n; ++i)
                    finite = finite && std::isfinite (out.getSample (ch, i));
            EXPECT_TRUE (finite) << v.name << ", bad value " << x;
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_NEAR (gainDb (out, in, ch, tail), gainDb (reference, in, ch, tail), 0.05)
                    << v.name << ", bad value " << x;
        }
    }
}

// In feed-forward the main detectors run chunk by chunk unless the glue pair is read as well; the
// output must be what stepping every sample gives (to the rounding of the block forms' level
// conversions; the other modes' block forms give exactly the same).
TEST (CompressorCore, ChunkedDetectorsMatchTheSampleStep)
{
    struct Case
    {
        const char* name;
        int32_t compMode;
        int channels;
        bool stereoLink;
        int32_t scFilter;
        float peakRms, punch, groove;
        bool msMode;
        float glueMix = 0.0f;
        bool metering = false, scListen = false;
    };
    const Case cases[]{
        {"Modern linked", 0, 2, true, 19, 0.0f, 0.0f, 0.0f, false},
        {"Modern linked, metering", 0, 2, true, 19, 0.0f, 0.0f, 0.0f, false, 0.0f, true},
        {"Modern linked, Glue MIX", 0, 2, true, 19, 0.0f, 0.0f, 0.0f, false, 30.0f},
        {"Modern linked, Glue MIX, metering", 0, 2, true, 19, 0.0f, 0.0f, 0.0f, false, 30.0f, true},
        {"Modern unlinked, SC Listen", 0, 2, false, 19, 0.0f, 0.0f, 0.0f, false, 0.0f, false, true},
        {"Modern unlinked, SC filter, RMS", 0, 2, false, 120, 30.0f, 0.0f, 0.0f, false},
        {"Modern mono, Punch", 0, 1, true, 19, 0.0f, 40.0f, 0.0f, false},
        {"Modern M/S, Groove", 0, 2, true, 60, 0.0f, 0.0f, 50.0f, true},
        {"OPTO linked", 4, 2, true, 19, 0.0f, 0.0f, 0.0f, false},
        {"OPTO unlinked, SC filter", 4, 2, false, 200, 10.0f, 30.0f, 30.0f, false},
        {"OPTO mono", 4, 1, true, 19, 50.0f, 0.0f, 0.0f, false},
        {"Luxe VCA linked, RMS", 2, 2, true, 19, 20.0f, 0.0f, 0.0f, false},
        {"Luxe VCA unlinked, SC filter, Punch", 2, 2, false, 90, 0.0f, 50.0f, 0.0f, false},
        {"Luxe VCA mono", 2, 1, true, 19, 0.0f, 0.0f, 0.0f, false},
        {"60s FET linked", 1, 2, true, 19, 0.0f, 0.0f, 0.0f, false},
        {"60s FET unlinked, SC filter, RMS", 1, 2, false, 80, 20.0f, 0.0f, 0.0f, false},
        {"Studio Master linked, Punch", 3, 2, true, 19, 0.0f, 30.0f, 0.0f, false},
        {"Studio Master mono, RMS", 3, 1, true, 19, 25.0f, 0.0f, 0.0f, false},
        {"TUBE linked", 5, 2, true, 19, 0.0f, 0.0f, 0.0f, false},
        {"TUBE unlinked, RMS, Groove", 5, 2, false, 19, 15.0f, 0.0f, 40.0f, false},
        {"TUBE mono, SC filter", 5, 1, true, 150, 0.0f, 0.0f, 0.0f, false},
        {"TUBE unlinked, SC Listen, metering", 5, 2, false, 19, 0.0f, 0.0f, 0.0f, false, 0.0f, true, true},
    };

    // Noise bursts over a quiet bed, with one NaN and a silent stretch; blocks of odd lengths so
    // chunks end inside blocks and blocks inside chunks.
    juce::Random random (7);
    const int n = 24000;
    const auto in = signal (2,
                            n,
                            [&] (int, int i)
                            {
                                if (i == 5001)
                                    return std::numeric_limits<double>::quiet_NaN();
                                if (i >= 9000 && i < 9700)
                                    return 0.0;
                                const double level = 0.01 + 0.6 * std::exp (-(double) (i % 4000) / 600.0);
                                return level * (random.nextDouble() * 2.0 - 1.0);
                            });

    for (const auto& c : cases)
    {
        Settings s;
        s.threshold = -30.0f;
        s.attack = 1.0f;
        s.release = 80.0f;
        s.compMode = c.compMode;
        s.stereoLink = c.stereoLink;
        s.scFilter = c.scFilter;
        s.peakRms = c.peakRms;
        s.punch = c.punch;
        s.groove = c.groove;
        s.msMode = c.msMode;
        s.glueMix = c.glueMix;
        s.scListen = c.scListen;

        Buffer chunked (c.channels, n), stepped (c.channels, n);
        for (int ch = 0; ch < c.channels; ++ch)
        {
            chunked.copyFrom (ch, 0, in, ch, 0, n);
            stepped.copyFrom (ch, 0, in, ch, 0, n);
        }
        const auto chunking = makeEngine (s, c.channels, fs, 3, c.metering);
        const auto stepping = makeEngine (s, c.channels, fs, 3, c.metering);
        stepping->chunkedDetectors = false;
        run (*chunking, chunked, nullptr, 203);
        run (*stepping, stepped, nullptr, 203);

        // The state a following block (or a switch to feed-back) starts from, and the meters.
        for (const auto member : {&Compressor_Core::outputLeft,
                                  &Compressor_Core::outputRight,
                                  &Compressor_Core::listenLeft,
                                  &Compressor_Core::listenRight,
                                  &Compressor_Core::glueOutputLeft,
                                  &Compressor_Core::mainGainRight,
                                  &Compressor_Core::glueGainRight,
                                  &Compressor_Core::publishLeft,
                                  &Compressor_Core::publishRight})
            EXPECT_PRED2 (detector_test::agreesWithBlockForm, (*chunking).*member, (*stepping).*member) << c.name;
        EXPECT_PRED2 (
            detector_test::agreesWithBlockForm, chunking->publishedGainLeft.load(), stepping->publishedGainLeft.load())
            << c.name;

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                // The NaN sample passes through the audio path in both.
                const double a = chunked.getSample (ch, i), b = stepped.getSample (ch, i);
                ASSERT_PRED2 (detector_test::agreesWithBlockForm, a, b)
                    << c.name << ", channel " << ch << ", sample " << i << ": " << a << " against " << b;
            }
    }
}
} // namespace CompressorCoreTests
