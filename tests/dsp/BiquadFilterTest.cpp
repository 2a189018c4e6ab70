/*
 * Tests Biquad_Filter's design and its per-sample step. The designed coefficients are evaluated as
 * a z-domain transfer function and checked against expected gains at chosen frequencies, and a
 * sine run through processSample is checked against that designed response. Other tests check how
 * the filter state behaves across redesigns, non-finite values and overflowing input. Frequencies
 * are written in Hz and divided by fs before reaching setup.
 */
#include "dsp/Biquad_Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace BiquadFilterTests
{
namespace
{
// Every frequency in these tests is in Hz at this rate, so 24000 Hz is the Nyquist frequency.
constexpr double fs = 48000.0;
constexpr double pi = 3.14159265358979323846;

Biquad_Filter design (int type, double hz, double q, double gainDb)
{
    Biquad_Filter f;
    // setup takes the frequency as a fraction of the sample rate, so 100 Hz arrives as 100 /
    // 48000, about 0.00208.
    f.setup (type, hz / fs, q, gainDb);
    return f;
}

// Magnitude of the designed transfer function at hz, in dB.
double responseDb (const Biquad_Filter& f, double hz)
{
    // z1 is z^-1 on the unit circle, e^(-jω) with ω = 2π hz / fs; it is 1 at 0 Hz and -1 at 24000
    // Hz.
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / fs);
    const auto z2 = z1 * z1;
    // Uses the public coefficients with a0 taken as 1, so this measures the design itself and not
    // the processing.
    const auto h = (f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2);
    return 20.0 * std::log10 (std::abs (h));
}

// Gain in dB measured by running a sine through the filter.
double measuredDb (Biquad_Filter f, double hz)
{
    // One second (48000 samples) lets the start-up transient die away, then one more second is
    // measured.
    const int settle = (int) fs, n = (int) fs;
    double in = 0.0, out = 0.0;
    for (int i = 0; i < settle + n; ++i)
    {
        const double x = std::sin (2.0 * pi * hz * i / fs);
        const double y = f.processSample (x);
        if (i >= settle)
            in += x * x, out += y * y;
    }
    // Output energy over input energy for the measured second, as power dB.
    return 10.0 * std::log10 (out / in);
}
} // namespace

// An undesigned filter must be an identity, also for zero and for values outside [-1, 1].
TEST (BiquadFilter, ConstructedFilterPassesInputUnchanged)
{
    Biquad_Filter f;
    for (const double x : {0.3, -1.0, 12.5, 0.0})
        EXPECT_EQ (f.processSample (x), x);
}

struct ResponseCase
{
    const char* name;
    int type;
    double hz, q, gainDb, atHz, expectedDb, tolerance;
};

class BiquadResponse : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P (BiquadResponse, MatchesTheDesign)
{
    const auto c = GetParam();
    const auto f = design (c.type, c.hz, c.q, c.gainDb);
    EXPECT_NEAR (responseDb (f, c.atHz), c.expectedDb, c.tolerance) << c.name;

    // The mirrored design (negative gain) is the exact dB mirror image.
    if (c.type != Biquad_Filter::HighPass)
    {
        // The high-pass cases are designed at 0 dB and their response does not depend on gain, so
        // only shelves and peaks are mirrored.
        const auto mirrored = design (c.type, c.hz, c.q, -c.gainDb);
        EXPECT_NEAR (responseDb (mirrored, c.atHz), -responseDb (f, c.atHz), 1e-9) << c.name;
    }
}

// The shelves must reach full gain at one end of the band and 0 dB at the other, for example 14 dB
// at 0 Hz and 0 dB at 24000 Hz for the 2756 Hz low shelf. The peaks must reach full gain at their
// centre.
INSTANTIATE_TEST_SUITE_P (
    Designs,
    BiquadResponse,
    ::testing::Values (ResponseCase{"high-pass at cut-off", Biquad_Filter::HighPass, 100, 1.0, 0, 100, 0.0, 1e-9},
                       ResponseCase{"high-pass peak", Biquad_Filter::HighPass, 100, 1.0, 0, 141, 1.25, 0.01},
                       ResponseCase{"high-pass octave below", Biquad_Filter::HighPass, 100, 1.0, 0, 50, -11.1, 0.05},
                       ResponseCase{"Studio Console lows", Biquad_Filter::LowShelf, 2756, 7.15, 14, 0, 14.0, 1e-9},
                       ResponseCase{"Studio Console highs", Biquad_Filter::LowShelf, 2756, 7.15, 14, 24000, 0.0, 1e-9},
                       ResponseCase{"Pumping lows", Biquad_Filter::HighShelf, 868, 3.59, 17, 0, 0.0, 1e-9},
                       ResponseCase{"Pumping highs", Biquad_Filter::HighShelf, 868, 3.59, 17, 24000, 17.0, 1e-9},
                       ResponseCase{"Pop Tune centre", Biquad_Filter::Peak, 566, 0.2, 17, 566, 17.0, 1e-9},
                       ResponseCase{"Pop Tune at 0 Hz", Biquad_Filter::Peak, 566, 0.2, 17, 0, 0.0, 1e-9},
                       ResponseCase{"Pop Tune at Nyquist", Biquad_Filter::Peak, 566, 0.2, 17, 24000, 0.0, 1e-6},
                       ResponseCase{"Deep Bass centre", Biquad_Filter::Peak, 101, 1.49, 11, 101, 11.0, 1e-9},
                       ResponseCase{"flat shelf at 0 dB", Biquad_Filter::LowShelf, 2756, 7.15, 0, 1000, 0.0, 1e-12},
                       ResponseCase{"flat peak at 0 dB", Biquad_Filter::Peak, 566, 0.2, 0, 566, 0.0, 1e-12}));

// The per-sample step realises the designed response.
TEST (BiquadFilter, SineThroughHighPassMatchesDesign)
{
    for (const double hz : {50.0, 100.0, 141.0, 1000.0})
    {
        // A fresh filter for each frequency, so no state carries over between measurements.
        const auto f = design (Biquad_Filter::HighPass, 100.0, 1.0, 0.0);
        EXPECT_NEAR (measuredDb (f, hz), responseDb (f, hz), 0.01) << hz << " Hz";
    }
}

// A redesign keeps the state (no click); a broken state or coefficient is repaired by the next design.
TEST (BiquadFilter, RedesignKeepsStateAndRepairsBadValues)
{
    auto a = design (Biquad_Filter::Peak, 566, 0.2, 17);
    // b copies a, so both run identical state through the same 100 samples before b alone is
    // redesigned.
    auto b = a;
    for (int i = 0; i < 100; ++i)
        a.processSample (std::sin (i * 0.1)), b.processSample (std::sin (i * 0.1));
    b.setup (Biquad_Filter::Peak, 566 / fs, 0.2, 17);
    // A redesign with the same parameters must leave z1 and z2 untouched, so the next output
    // matches the filter that was never redesigned.
    EXPECT_EQ (a.z1, b.z1);
    EXPECT_EQ (a.z2, b.z2);
    EXPECT_EQ (a.processSample (0.5), b.processSample (0.5));

    // A NaN or infinity is put into both a state variable and a coefficient. The next setup must
    // zero the state and leave the output finite.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        auto f = design (Biquad_Filter::HighPass, 100, 1.0, 0);
        f.z1 = bad;
        f.b1 = bad;
        f.setup (Biquad_Filter::HighPass, 100 / fs, 1.0, 0);
        EXPECT_EQ (f.z1, 0.0);
        EXPECT_TRUE (std::isfinite (f.processSample (1.0)));
    }
}

// An overflowing input does not leave the filter stuck on inf or NaN.
TEST (BiquadFilter, RecoversFromOverflow)
{
    auto f = design (Biquad_Filter::Peak, 101, 1.49, 11);
    // Two inputs near the largest double push the state toward overflow. A steady 0.25 held for
    // one second must then come back out as 0.25 within 1e-6.
    f.processSample (1e308);
    f.processSample (-1e308);
    double y = 0.0;
    for (int i = 0; i < 48000; ++i)
        y = f.processSample (0.25);
    EXPECT_NEAR (y, 0.25, 1e-6);
}
} // namespace BiquadFilterTests
