#include "dsp/Gain_Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Gain_TableTests
{
TEST (Gain_Table, ReferenceEntriesAndAccuracyOfEveryEntry)
{
    EXPECT_EQ (Gain_Table::entry (0), 3.9810709e-07);
    EXPECT_EQ (Gain_Table::entry (121), 0.446683586);
    EXPECT_EQ (Gain_Table::entry (122), 0.501187205);
    EXPECT_EQ (Gain_Table::entry (127), 0.891250968);
    EXPECT_EQ (Gain_Table::entry (128), 1.0);
    EXPECT_EQ (Gain_Table::entry (256), 2511887.0);

    for (int i = 0; i < Gain_Table::size; ++i)
    {
        const double exact = std::pow (10.0, (i - 128) / 20.0);
        EXPECT_NEAR (Gain_Table::entry (i) / exact, 1.0, 5e-7) << "entry " << i;
    }
}

TEST (Gain_Table, LookupInterpolatesAndNeverLeavesTheTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double gainDb;
        double expected;
    };
    const Case cases[] = {
        {-6.5, 0.4739353955},                            // midpoint of entries 121 and 122
        {0.0, 1.0},                                      // exactly unity
        {-1.0, 0.891250968},                             // on an entry
        {-128.0, 3.9810709e-07},                         // first entry
        {128.0, 2511887.0},                              // last entry
        {-1.0e9, 3.9810709e-07},                         // far below: held at the first entry
        {1.0e9, 2511887.0},                              // far above: held at the last entry
        {-inf, 3.9810709e-07},                           //
        {inf, 2511887.0},                                //
        {std::numeric_limits<double>::quiet_NaN(), 1.0}, // NaN reads as 0 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR (Gain_Table::lookup (c.gainDb), c.expected, std::abs (c.expected) * 1e-9) << c.gainDb << " dB";

    // Between entries the lookup follows 10^(dB/20) closely.
    for (double db = -60.0; db <= 0.0; db += 0.37)
        EXPECT_NEAR (Gain_Table::lookup (db) / std::pow (10.0, db / 20.0), 1.0, 2e-3) << db << " dB";
}
} // namespace Gain_TableTests
