// Where the detector listens with the internal sidechain: to the input after the input gain, ahead of the
// lookahead delay and the preamp.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace DetectorLookaheadTests
{
namespace
{
using Set = juce::AudioChannelSet;

struct Setting
{
    const char* id;
    float value;
};

// Sums over every output sample and published gain of a run: a plain sum, a sum with
// pseudo-random signs, the sum of squares, and the sum of the gains.
struct Fingerprint
{
    double sum = 0.0, signedSum = 0.0, squares = 0.0, gains = 0.0;
    unsigned sign = 12345u;

    void add (double x)
    {
        sign = sign * 1103515245u + 12345u;
        sum += x;
        signedSum += (sign & 0x10000u) != 0 ? x : -x;
        squares += x * x;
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

constexpr int runBlocks = 12;

// Runs 12 blocks of the bursts through a processor set up with `settings` and sums up every output
// sample and the published gains.
Fingerprint outputFingerprint (const Set& main, const std::vector<Setting>& settings, bool editor)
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

    Fingerprint print;
    const int channels = main.size();
    for (int block = 0; block < runBlocks; ++block)
    {
        auto buffer = h.makeBuffer();
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                buffer.setSample (ch, i, burst (ch, block * h.blockSize + i));
        h.process (buffer);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                print.add (buffer.getSample (ch, i));
        const auto gains = h.processor.signalPath.getPublishedGains();
        print.gains += gains.left + gains.right;
    }
    return print;
}

struct Case
{
    std::string name;
    Set main;
    std::vector<Setting> settings;
    bool editor;
};

// Per Comp Mode: L/R unlinked, unlinked with oversampling, linked, linked with oversampling, then the same
// four in M/S; then the other readers of the detector side: feedback, the sidechain filter with the glue
// pair, automatic timing, and a mono bus.
std::vector<Case> detectorCases()
{
    std::vector<Case> cases;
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
                                      false});

    cases.push_back ({"FeedBack MS OS", Set::stereo(), {{"FeedBack", 1}, {"MS Mode", 1}, {"OverSampling", 1}}, false});
    cases.push_back ({"SC Filter, Glue MIX, editor, unlinked MS",
                      Set::stereo(),
                      {{"SC Filter", 150}, {"Glue MIX", 60}, {"Stereo Link", 0}, {"MS Mode", 1}, {"Comp Mode", 3}},
                      true});
    cases.push_back (
        {"FeedBack, Glue MIX, editor", Set::stereo(), {{"FeedBack", 1}, {"Glue MIX", 40}, {"Comp Mode", 4}}, true});
    cases.push_back ({"Auto Attack and Release, MS",
                      Set::stereo(),
                      {{"Auto Attack", 1}, {"Auto Release", 1}, {"MS Mode", 1}, {"Comp Mode", 2}},
                      false});
    cases.push_back ({"mono", Set::mono(), {{"Comp Mode", 1}}, false});
    cases.push_back ({"mono OS", Set::mono(), {{"Comp Mode", 5}, {"OverSampling", 1}}, false});
    return cases;
}
} // namespace

// Without lookahead and preamp the detector's input is the main path itself, so moving the detector onto
// the undelayed copy must not change the output. The sums were recorded from the output of the detector
// reading the main samples; every output sample may differ by 1e-6 of full scale at most, so each sum of n
// samples by n x 1e-6 (twice that for the squares), and the sum of 2 x 12 gains by 24 x 1e-6.
TEST (DetectorLookahead, WithoutLookaheadOrPreampTheOutputIsUnchanged)
{
    struct Expected
    {
        double sum, signedSum, squares, gains;
    };
    static const Expected expected[]{
        {18.5476850357602, 4.0069926156017228, 16.520580069498301, 0.23999999999999996},    // Modern LR unlinked
        {18.922561722018525, 3.0056494776848566, 17.344092833417143, 0.23999999999999996},  // Modern LR unlinked OS
        {18.334199528964255, 4.0252227215862026, 26.168798125116062, 0.23999999999999996},  // Modern LR linked
        {18.671416473582966, 2.6415956325820589, 27.443798838138107, 0.23999999999999996},  // Modern LR linked OS
        {18.334199528964209, 3.0704313891258739, 15.068914758482622, 0.23999999999999996},  // Modern MS unlinked
        {18.671416473583083, 1.906718253828072, 15.82524231009203, 0.23999999999999996},    // Modern MS unlinked OS
        {15.601487044897398, 1.5760219846163115, 7.5474563590391393, 0.23999999999999996},  // Modern MS linked
        {15.962078655009524, 0.81632886041998565, 7.9396429498515095, 0.23999999999999996}, // Modern MS linked OS
        {13.762305222122139, 3.6234233423482909, 15.137001865220073, 0.23999999999999996},  // FET LR unlinked
        {14.037694946323512, 2.6723807316053456, 15.83682415653039, 0.23999999999999996},   // FET LR unlinked OS
        {12.746882147968163, 3.0815802292282988, 17.194966165639382, 0.23999999999999996},  // FET LR linked
        {12.978374504450256, 2.0304756975001172, 17.989065801802937, 0.23999999999999996},  // FET LR linked OS
        {13.3108979304803, 2.5098524353077289, 13.150613019666046, 0.23999999999999996},    // FET MS unlinked
        {13.55640452736178, 1.5557649056554894, 13.776774548366625, 0.23999999999999996},   // FET MS unlinked OS
        {9.7941465812573529, 1.7115424288028127, 7.5559553521260918, 0.23999999999999996},  // FET MS linked
        {9.8226425739248242, 0.91837010254628615, 7.8815634045310317, 0.23999999999999996}, // FET MS linked OS
        {25.545033282141635, 4.5771096578521764, 19.876884329365204, 0.23999999999999996},  // VCA LR unlinked
        {26.166956287906132, 3.2911173943991137, 20.900044350865812, 0.23999999999999996},  // VCA LR unlinked OS
        {21.662474843112811, 2.7781337857095223, 14.942342121106359, 0.23999999999999996},  // VCA LR linked
        {22.215207923123771, 1.5628828766251495, 15.721201633432386, 0.23999999999999996},  // VCA LR linked OS
        {25.070831179671185, 3.5956829274287072, 18.548558826972819, 0.23999999999999996},  // VCA MS unlinked
        {25.653223938408935, 2.0307676541518709, 19.512166489155145, 0.23999999999999996},  // VCA MS unlinked OS
        {20.075215039114092, 1.3798520106388326, 6.1792629948068658, 0.23999999999999996},  // VCA MS linked
        {20.582149526069529, 0.61945495726596889, 6.5113950582627789, 0.23999999999999996}, // VCA MS linked OS
        {38.888998867023474, 6.1968136045548157, 47.778957068330058, 0.23999999999999996},  // Master LR unlinked
        {39.727142410589671, 4.0234646664641627, 50.02249020364075, 0.23999999999999996},   // Master LR unlinked OS
        {33.582548397144279, 4.1352327448610957, 38.564288104266069, 0.23999999999999996},  // Master LR linked
        {34.184952550619727, 2.0065805482459753, 40.28712838070301, 0.23999999999999996},   // Master LR linked OS
        {35.368224570517, 4.2174113820084775, 37.135858625074611, 0.23999999999999996},     // Master MS unlinked
        {36.139764622377186, 1.6931797259472483, 38.910986408953015, 0.23999999999999996},  // Master MS unlinked OS
        {29.894377901561707, 2.018118219639454, 13.633451592604466, 0.23999999999999996},   // Master MS linked
        {30.435749549527582, 0.69298366002222811, 14.196397910434776, 0.23999999999999996}, // Master MS linked OS
        {50.886092234751317, 11.630421652622802, 103.99488918050865, 0.23999999999999996},  // OPTO LR unlinked
        {51.993921167260616, 8.0953085318910478, 109.03731014626982, 0.23999999999999996},  // OPTO LR unlinked OS
        {46.89768146341676, 9.5312813593887711, 92.243716290021922, 0.23999999999999996},   // OPTO LR linked
        {47.916047783514664, 6.0647098914732513, 96.705697102800215, 0.23999999999999996},  // OPTO LR linked OS
        {48.841054026975499, 10.605717774526489, 102.61166568961708, 0.23999999999999996},  // OPTO MS unlinked
        {49.872549590488838, 6.3150511941355791, 107.60417081461246, 0.23999999999999996},  // OPTO MS unlinked OS
        {45.305615039681584, 7.7418143551067846, 58.042522101264936, 0.23999999999999996},  // OPTO MS linked
        {46.339183498199439, 4.8161665710647261, 60.878856095870368, 0.23999999999999996},  // OPTO MS linked OS
        {21.103131380100166, 4.7306147983444129, 22.478933735828797, 0.23999999999999996},  // TUBE LR unlinked
        {21.634148260188788, 3.6170466142194684, 23.607825496823185, 0.23999999999999996},  // TUBE LR unlinked OS
        {17.133318307845425, 2.9200305619066329, 16.831703875083292, 0.23999999999999996},  // TUBE LR linked
        {17.565415732529111, 1.8090406706482092, 17.66972334152285, 0.23999999999999996},   // TUBE LR linked OS
        {21.267672853169547, 3.6322536430617975, 19.403590970684483, 0.23999999999999996},  // TUBE MS unlinked
        {21.748016524952337, 2.1854359731835813, 20.387161840660614, 0.23999999999999996},  // TUBE MS unlinked OS
        {14.73308129207412, 1.2170396951323974, 4.6635372476003232, 0.23999999999999996},   // TUBE MS linked
        {15.127511958652963, 0.6296102737975553, 4.9115591162093457, 0.23999999999999996},  // TUBE MS linked OS
        {18.663325611409743, 1.3654880480109826, 15.859742241541564, 0.23999999999999996},  // FeedBack MS OS
        {52.06001774789744,
         3.8021751438311431,
         40.034581661285848,
         5.363581203158561}, // SC Filter, Glue MIX, editor, unlinked MS
        {64.373030134821633, 12.147820511479747, 153.56359641586786, 9.0919354269993953}, // FeedBack, Glue MIX, editor
        {38.245062019420921,
         5.0197618042109635,
         31.701812418343657,
         0.23999999999999996}, // Auto Attack and Release, MS
        {2.4273955163505181, 2.6137539053854968, 8.4159572998598478, 0.23999999999999996}, // mono
        {6.4053459988668227, 1.5673685934751282, 13.322745240127183, 0.23999999999999996}, // mono OS
    };

    const auto cases = detectorCases();
    ASSERT_EQ (std::size (expected), cases.size());
    constexpr double sampleTolerance = 1e-6;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        const auto actual = outputFingerprint (c.main, c.settings, c.editor);
        const double n = runBlocks * 256.0 * c.main.size();
        const auto& e = expected[i];
        EXPECT_NEAR (actual.sum, e.sum, n * sampleTolerance) << c.name;
        EXPECT_NEAR (actual.signedSum, e.signedSum, n * sampleTolerance) << c.name;
        EXPECT_NEAR (actual.squares, e.squares, 2.0 * n * sampleTolerance) << c.name;
        EXPECT_NEAR (actual.gains, e.gains, 2.0 * runBlocks * sampleTolerance) << c.name;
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
} // namespace DetectorLookaheadTests
