/*
 * Runs every detector model through one parameterized robustness test. Each model hides behind
 * Any_Pair, so a single loop can step any of them in mono or linked form. Model pairs a test name
 * with a factory, so every case builds a fresh disturbed detector and a fresh twin. The two get
 * the same offset 440 Hz signal, except for one block where the disturbed one gets a bad value.
 */
#include "dsp/FET_Detector.h"
#include "dsp/Master_Detector.h"
#include "dsp/Opto_Mode_Detector.h"
#include "dsp/Tube_Detector.h"
#include "dsp/VCA_Detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ModelRobustnessTests
{
// One block of bad detector samples in the middle of a steady signal: every gain stays within 0 < g <= 1,
// and once the models have released the bad block they compress exactly like an undisturbed twin.
namespace
{
// The run lengths below are counted in samples from this rate: 1 s before the bad block and 6 s
// after it.
constexpr double rate = 16000.0;
constexpr int blockSize = 64;

// Each call advances the left channel by one sample and returns that sample's gain.
class Any_Pair
{
public:
    virtual ~Any_Pair() = default;
    virtual double mono (double x) = 0;
    virtual double linked (double l, double r) = 0;
};

template <class Pair>
class Pair_Adapter : public Any_Pair
{
public:
    // Every templated model gets the same settings, so the twin and the disturbed copy always
    // match: threshold -20, ratio 4, attack 10, release 30, knee 25 and Peak RMS 10.
    explicit Pair_Adapter (bool useGainTable)
    {
        const float threshold = -20.0f, ratio = 4.0f, attack = 10.0f, release = 30.0f, knee = 25.0f, peakRms = 10.0f;
        pair.prepare (rate);
        pair.setParameters ({threshold, ratio, attack, release, knee, peakRms});
        // if constexpr keeps types without setUseGainTable compiling; for them useGainTable is
        // ignored.
        if constexpr (hasGainTable)
            pair.setUseGainTable (useGainTable);
    }

    double mono (double x) override { return pair.left->processMono (x); }
    double linked (double l, double r) override { return pair.left->processLinked (l, r); }

private:
    // VCA_Detector and Tube_Detector have no gain-table switch.
    static constexpr bool hasGainTable = !std::is_same_v<Pair, VCA_Detector> && !std::is_same_v<Pair, Tube_Detector>;
    Pair pair;
};

// The Punch detector is driven through computeGain with a level.
class Punch_Adapter : public Any_Pair
{
public:
    Punch_Adapter()
    {
        pair.prepare (rate);
        pair.setPunchThreshold (-20.0f);
        pair.configureAsPunch();
    }
    // computeGain takes a level rather than a sample, so the input is scaled by 50 and rectified
    // first.
    double mono (double x) override { return pair.left->computeGain (std::abs (50.0 * x)); }
    double linked (double l, double r) override
    {
        // The linked level is the larger of the two rectified sides.
        const double a = std::abs (50.0 * l), b = std::abs (50.0 * r);
        return pair.left->computeGain (a > b ? a : b);
    }

private:
    VCA_Detector pair;
};

// The Groove detector with its fixed settings.
class Groove_Adapter : public Any_Pair
{
public:
    Groove_Adapter()
    {
        pair.prepare (rate);
        pair.configureGroove (-20.0);
    }
    // Mono feeds the same sample to both sides of the linked path.
    double mono (double x) override { return pair.left->processLinked (x, x); }
    double linked (double l, double r) override { return pair.left->processLinked (l, r); }

private:
    Master_Detector pair;
};

struct Model
{
    std::string name;
    std::function<std::unique_ptr<Any_Pair>()> make;
};

template <class Pair>
Model model (std::string name, bool useGainTable)
{
    // useGainTable is captured by value, so each call of make builds a new, independent adapter.
    return {std::move (name), [useGainTable] { return std::make_unique<Pair_Adapter<Pair>> (useGainTable); }};
}

void PrintTo (const Model& m, std::ostream* os) { *os << m.name; }

class Model_Robustness : public testing::TestWithParam<Model>
{
};

// A 0.5-amplitude 440 Hz sine with a 0.05 DC offset, loud enough to sit over the -20 dB threshold.
double signal (int i) { return 0.5 * std::sin (2.0 * M_PI * 440.0 * i / rate) + 0.05; }
} // namespace

TEST_P (Model_Robustness, BadBlockNeitherPoisonsNorFreezesTheDetector)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double badValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                inf,
                                -inf,
                                1.0e30,
                                -1.0e300,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min()};

    // before = 16000 samples and after = 96000 samples; the long tail gives the slowest release
    // time to recover.
    const int before = static_cast<int> (rate), after = static_cast<int> (rate * 6.0);
    for (const bool linked : {false, true})
    {
        for (const double bad : badValues)
        {
            SCOPED_TRACE (std::string (linked ? "linked, bad value " : "mono, bad value ") + std::to_string (bad));
            auto disturbed = GetParam().make();
            auto twin = GetParam().make();
            // In mono form only l is used, so r is ignored.
            auto step = [linked] (Any_Pair& p, double l, double r) { return linked ? p.linked (l, r) : p.mono (l); };

            double lastDifference = 0.0;
            bool allInRange = true;
            for (int i = 0; i < before + blockSize + after; ++i)
            {
                const bool inBadBlock = i >= before && i < before + blockSize;
                const double x = signal (i);
                // Inside the bad block the right side gets -bad. Elsewhere it gets -0.8x, the same
                // as the twin.
                const double gain = inBadBlock ? step (*disturbed, bad, -bad) : step (*disturbed, x, -0.8 * x);
                const double reference = step (*twin, x, -0.8 * x);
                allInRange = allInRange && gain > 0.0 && gain <= 1.0;
                // Confirms the twin is compressing just before the bad block; otherwise matching
                // gains afterwards would prove nothing.
                if (i == before - 1)
                {
                    ASSERT_LT (reference, 0.9) << "the signal must be compressed";
                }
                // Only the difference at the last sample is checked, so the detector may differ
                // while releasing but must match by the end.
                lastDifference = std::abs (gain - reference);
            }
            EXPECT_TRUE (allInRange);
            EXPECT_LT (lastDifference, 1e-6);
        }
    }
}

// The generator turns each model's name into the test suffix, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P (Models,
                          Model_Robustness,
                          testing::Values (model<FET_Detector> ("Fet", false),
                                           model<FET_Detector> ("FetGlue", true),
                                           model<VCA_Detector> ("Vca", false),
                                           Model{"Punch", [] { return std::make_unique<Punch_Adapter>(); }},
                                           model<Master_Detector> ("Master", false),
                                           model<Master_Detector> ("MasterGlue", true),
                                           Model{"Groove", [] { return std::make_unique<Groove_Adapter>(); }},
                                           model<Opto_Mode_Detector> ("Opto", false),
                                           model<Opto_Mode_Detector> ("OptoGlue", true),
                                           model<Tube_Detector> ("Tube", false)),
                          [] (const testing::TestParamInfo<Model>& paramInfo) { return paramInfo.param.name; });
} // namespace ModelRobustnessTests
