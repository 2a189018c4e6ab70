// Punch, Groove and bad input through the whole compressor engine, in every Comp Mode, with the engine
// wired the way the processor wires it (gain tables on the glue pairs, feedback weights, mid/side gains).
#include "dsp/Compressor_Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace CompressorModesTests
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double fs = 48000.0;
using Buffer = juce::AudioBuffer<double>;

const char* const modeNames[]{"Modern", "60s FET", "Luxe VCA", "Studio Master", "OPTO", "TUBE"};

struct Settings
{
    float threshold = -30.0f, ratio = 4.0f, attack = 10.0f, release = 30.0f, knee = 25.0f, peakRms = 0.0f;
    float range = -60.0f;
    int32_t compMode = 0;
    float punch = 0.0f, groove = 0.0f;
    int32_t scFilter = 19;
    int32_t feedBack = 0;
    bool stereoLink = true;
    float glueMix = 0.0f;
};

std::unique_ptr<Compressor_Core> makeEngine (const Settings& s)
{
    auto e = std::make_unique<Compressor_Core>();
    e->mainDetectors.fet->setUseGainTable (false);
    e->glueDetectors.fet->setUseGainTable (true);
    e->mainDetectors.master->setUseGainTable (false);
    e->glueDetectors.master->setUseGainTable (true);
    e->mainDetectors.opto->setUseGainTable (false);
    e->glueDetectors.opto->setUseGainTable (true);
    e->grooveDetector->setUseGainTable (false);
    e->mainDetectors.modern->configureDetection (1.0, 60.0);
    e->msGains.sideInGain = 3.2;
    e->msGains.sideOutGain = 0.3125;

    e->prepare (fs, 2);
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
    engine.scFilter = s.scFilter;
    engine.feedBack = s.feedBack;
    engine.stereoLink = s.stereoLink;
    engine.glueMagic = 1;
    engine.glueMix = s.glueMix;
    e->setParameters (engine);
    e->setSumBeforeRectify (true);
    e->startRampsAtTargets();
    // An open editor: the glue pair runs whenever Glue MIX is above 0.
    e->meteringActive = true;
    return e;
}

// Runs the engine in blocks of 256 over the buffer, in place, with the input as its sidechain.
void run (Compressor_Core& e, Buffer& main)
{
    constexpr int block = 256;
    Buffer sc (2, block);
    for (int start = 0; start < main.getNumSamples(); start += block)
    {
        const int n = std::min (block, main.getNumSamples() - start);
        Buffer view (main.getArrayOfWritePointers(), 2, start, n);
        Buffer scView (sc.getArrayOfWritePointers(), 2, 0, n);
        for (int ch = 0; ch < 2; ++ch)
            scView.copyFrom (ch, 0, view, ch, 0, n);
        e.process (view, scView);
    }
}

Buffer process (const Settings& s, const Buffer& in)
{
    auto out = in;
    run (*makeEngine (s), out);
    return out;
}

// Drum-like hits: a 90 Hz tone starting at its peak and decaying with 150 ms, cut after 300 ms, every
// 400 ms; the right channel is a little quieter.
constexpr int hitSpacing = 19200, hitLength = 14400;
Buffer drumHits (int hits, double amplitude = 0.7)
{
    Buffer b (2, hits * hitSpacing);
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        const int k = i % hitSpacing;
        const double t = k / fs;
        const double x = k < hitLength ? amplitude * std::exp (-t / 0.15) * std::cos (2.0 * pi * 90.0 * t) : 0.0;
        b.setSample (0, i, x);
        b.setSample (1, i, 0.8 * x);
    }
    return b;
}

double thresholdNorm (float threshold) { return (double) ((threshold + 60.0f) / 62.0f); }
} // namespace

//==============================================================================
// Punch adds the transient part of the input on top of the compressed signal: at the onset of a hit the
// punch detector has not yet reacted, so the lift is the full (1 - threshold position) x 4 x Punch times
// the input; on the sustained part of the hit its 120 ms attack has pulled it below a fifth. With feed-forward
// the main detectors never see the lift, so out(Punch) - out(no Punch) is the lift itself.
// Punch is part of the engine's per-sample step and works in every Comp Mode, not only in "Luxe VCA".
TEST (CompressorModes, PunchLiftsTheTransientsInEveryMode)
{
    const auto in = drumHits (3);
    for (int mode = 0; mode < 6; ++mode)
    {
        SCOPED_TRACE (modeNames[mode]);
        Settings s;
        s.compMode = mode;
        const auto plain = process (s, in);
        s.punch = 50.0f;
        const auto punched = process (s, in);

        // The last hit: its first sample, and a peak of its tone 244 ms in.
        const int onset = 2 * hitSpacing, late = onset + (int) std::lround (22.0 * fs / 90.0);
        const double full = (1.0 - thresholdNorm (s.threshold)) * 4.0 * 0.5;
        if (mode != 5)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                const double lift = punched.getSample (ch, onset) - plain.getSample (ch, onset);
                EXPECT_NEAR (lift / in.getSample (ch, onset), full, 0.01 * full);
                const double lateLift = punched.getSample (ch, late) - plain.getSample (ch, late);
                EXPECT_LT (std::abs (lateLift / in.getSample (ch, late)), 0.2 * full);
            }
        }

        // The hit's peak is louder with Punch (TUBE included, where the lift passes its saturation).
        double plainPeak = 0.0, punchedPeak = 0.0;
        for (int i = onset; i < onset + 480; ++i)
        {
            plainPeak = std::max (plainPeak, std::abs (plain.getSample (0, i)));
            punchedPeak = std::max (punchedPeak, std::abs (punched.getSample (0, i)));
        }
        EXPECT_GT (20.0 * std::log10 (punchedPeak / plainPeak), 3.0);
    }
}

// The lift follows the threshold position: most at -60 dB, none at all at +2 dB ("Luxe VCA").
TEST (CompressorModes, PunchScalesWithTheThresholdPosition)
{
    const auto in = drumHits (2);
    const int onset = hitSpacing;
    for (const float threshold : {-60.0f, -40.0f, -10.0f, 2.0f})
    {
        SCOPED_TRACE (threshold);
        Settings s;
        s.compMode = 2;
        s.threshold = threshold;
        const auto plain = process (s, in);
        s.punch = 100.0f;
        const auto punched = process (s, in);

        const double lift = (punched.getSample (0, onset) - plain.getSample (0, onset)) / in.getSample (0, onset);
        const double expected = (1.0 - thresholdNorm (threshold)) * 4.0;
        EXPECT_NEAR (lift, expected, 0.01 * expected + 1e-12);
        if (threshold == 2.0f)
        {
            for (int i = 0; i < in.getNumSamples(); i += 5)
                ASSERT_EQ (punched.getSample (0, i), plain.getSample (0, i));
        }
    }
}

// Groove runs after Punch: its detector sees the punch-scaled transient, and its contribution is
// (1 - threshold position) x 15 x Groove times that transient scaled by the groove gain. Checked against
// a punch and a groove detector driven the same way outside the engine, in "Studio Master" and "Modern".
TEST (CompressorModes, GrooveActsOnThePunchScaledTransient)
{
    const auto in = drumHits (3, 0.5);
    for (const int mode : {3, 0})
    {
        SCOPED_TRACE (modeNames[mode]);
        Settings s;
        s.compMode = mode;
        const auto plain = process (s, in);
        s.punch = 40.0f;
        s.groove = 30.0f;
        const auto shaped = process (s, in);

        VCA_Detector punch;
        punch.prepare (fs);
        punch.setPunchThreshold (s.threshold);
        punch.configureAsPunch();
        Master_Detector groove;
        groove.setUseGainTable (false);
        groove.prepare (fs);
        groove.configureGroove ((double) s.threshold);

        const double position = 1.0 - thresholdNorm (s.threshold);
        // A groove detector fed the raw transient instead, to show that the comparison tells the two apart.
        Master_Detector rawGroove;
        rawGroove.setUseGainTable (false);
        rawGroove.prepare (fs);
        rawGroove.configureGroove ((double) s.threshold);

        double worst = 0.0, orderMatters = 0.0;
        for (int i = 0; i < in.getNumSamples(); ++i)
        {
            const double l = in.getSample (0, i), r = in.getSample (1, i);
            const double u = punch.left->computeGain (std::max (std::abs (50.0 * l), std::abs (50.0 * r)));
            const double v = groove.left->processLinked (u * l, u * r);
            const double rawV = rawGroove.left->processLinked (l, r);
            for (int ch = 0; ch < 2; ++ch)
            {
                const double x = ch == 0 ? l : r;
                const double g = position * 15.0 * 0.3 * v * u * x;
                const double expected = plain.getSample (ch, i) + position * 4.0 * 0.4 * u * x + g;
                worst = std::max (worst, std::abs (shaped.getSample (ch, i) - expected));
                orderMatters = std::max (orderMatters, std::abs (g - position * 15.0 * 0.3 * rawV * u * x));
            }
        }
        EXPECT_LT (worst, 1e-9);
        EXPECT_GT (orderMatters, 1e-3);
    }
}

// Groove alone: its detector follows the plain input (instant attack, 50 ms release, 10:1 from 25 dB below
// the threshold), so the lift shrinks on the loud onset and grows as the hit decays.
TEST (CompressorModes, GrooveLiftsTheDecayMoreThanTheOnset)
{
    const auto in = drumHits (2);
    Settings s;
    s.compMode = 3;
    const auto plain = process (s, in);
    s.groove = 50.0f;
    const auto grooved = process (s, in);

    // Lift relative to the input, at peaks of the 90 Hz tone: the onset and 22 periods (244 ms) later.
    const int onset = hitSpacing, decay = onset + (int) std::lround (22.0 * fs / 90.0);
    auto lift = [&] (int i) { return (grooved.getSample (0, i) - plain.getSample (0, i)) / in.getSample (0, i); };
    const double full = (1.0 - thresholdNorm (s.threshold)) * 15.0 * 0.5;
    EXPECT_GT (lift (onset), 0.0);
    EXPECT_LT (lift (onset), 0.2 * full);
    EXPECT_GT (lift (decay), 2.0 * lift (onset));
    EXPECT_LE (lift (decay), full * (1.0 + 1e-9));
}

//==============================================================================
// One block of NaN, +/-inf, huge or denormal samples in the middle of a steady sine, in every Comp Mode with
// the glue pair running (Glue MIX above 0, editor open), the sidechain filter on, Punch and Groove active,
// feed-forward and feed-back: the output after the block is finite and, after the models have released the
// burst, compresses exactly as a clean run does.
TEST (CompressorModes, BadInputBlockDoesNotStickInAnyMode)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[]{std::numeric_limits<double>::quiet_NaN(),
                       inf,
                       -inf,
                       1e30,
                       -1e300,
                       std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min()};

    const int badStart = 24064, badLength = 256, recovery = 4 * 48000, tail = 12000;
    const int n = badStart + badLength + recovery + tail;
    Buffer in (2, n);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            in.setSample (ch, i, (ch == 0 ? 0.7 : -0.5) * std::sin (2.0 * pi * 440.0 * i / fs));

    for (int mode = 0; mode < 6; ++mode)
    {
        for (const int feedBack : {0, 1})
        {
            Settings s;
            s.compMode = mode;
            s.feedBack = feedBack;
            s.glueMix = 60.0f;
            s.scFilter = 100;
            s.punch = 20.0f;
            s.groove = 20.0f;
            const std::string name = std::string (modeNames[mode]) + (feedBack ? ", feed-back" : ", feed-forward");

            auto engine = makeEngine (s);
            auto reference = in;
            run (*engine, reference);
            const double published = engine->publishedGainLeft.load();
            EXPECT_LT (published, 0.9) << name << ": the glue pair must be compressing";

            for (const double x : bad)
            {
                auto out = in;
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = badStart; i < badStart + badLength; ++i)
                        out.setSample (ch, i, ch == 0 ? x : -x);
                auto dirty = makeEngine (s);
                run (*dirty, out);

                bool finite = true;
                double worst = 0.0;
                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int i = badStart + badLength; i < n; ++i)
                        finite = finite && std::isfinite (out.getSample (ch, i));
                    for (int i = n - tail; i < n; ++i)
                        worst = std::max (worst, std::abs (out.getSample (ch, i) - reference.getSample (ch, i)));
                }
                EXPECT_TRUE (finite) << name << ", bad value " << x;
                EXPECT_LT (worst, 1e-3) << name << ", bad value " << x;
                EXPECT_NEAR (dirty->publishedGainLeft.load(), published, 1e-3) << name << ", bad value " << x;
            }
        }
    }
}

// TUBE saturates the engine's output; a NaN sample comes out of that saturation as silence, and
// the samples around it are untouched by it.
TEST (CompressorModes, TubeSaturationTurnsANaNSampleIntoSilence)
{
    Settings s;
    s.compMode = 5;
    Buffer clean (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int ch = 0; ch < 2; ++ch)
            clean.setSample (ch, i, 0.3 * std::sin (2.0 * pi * 440.0 * i / fs));
    auto withNaN = clean;
    for (int ch = 0; ch < 2; ++ch)
        withNaN.setSample (ch, 200, std::numeric_limits<double>::quiet_NaN());

    run (*makeEngine (s), clean);
    run (*makeEngine (s), withNaN);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (withNaN.getSample (ch, 200), 0.0) << "channel " << ch;
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (withNaN.getSample (ch, i), clean.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }
}
} // namespace CompressorModesTests
