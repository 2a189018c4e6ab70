#include "dsp/Vector_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace VectorMathTests
{
namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Distance in units in the last place between two finite doubles of the same sign.
int64_t ulpsApart (double a, double b)
{
    int64_t x = 0, y = 0;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x > y ? x - y : y - x;
}

bool sameOrWithinOneUlp (double value, double reference)
{
    if (std::isnan (reference) || std::isnan (value))
        return std::isnan (reference) && std::isnan (value);
    if (value == reference)
        return true;
    return std::isfinite (reference) && (value < 0.0) == (reference < 0.0) && ulpsApart (value, reference) <= 1;
}

using BlockFunction = void (*) (const double*, double*, int);
using ScalarFunction = double (*) (double);

struct Function
{
    const char* name;
    BlockFunction block;
    ScalarFunction scalar;
};

const Function functions[]{
    {"log", Vector_Math::logs, [] (double x) { return std::log (x); }},
    {"exp", Vector_Math::exps, [] (double x) { return std::exp (x); }},
};
} // namespace

// Every value within one unit in the last place of the library function, including the values
// that leave the fast range (they take the library's own path and give its special results), at
// every position of a block and for every block length up to a few quads, in place and not.
TEST (VectorMath, MatchesTheLibraryFunctionsToTheLastPlace)
{
    const double specials[]{0.0,
                            -0.0,
                            -1.0,
                            1.0,
                            std::nextafter (1.0, 2.0),
                            std::nextafter (1.0, 0.0),
                            std::sqrt (2.0),
                            std::nextafter (std::sqrt (2.0), 2.0),
                            std::sqrt (0.5),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            1e-310,
                            std::numeric_limits<double>::max(),
                            708.0,
                            -708.0,
                            709.5,
                            -745.5,
                            800.0,
                            -800.0,
                            1e-300,
                            inf,
                            -inf,
                            notANumber};

    std::mt19937_64 random (3);
    std::uniform_real_distribution<double> exponent (-30.0, 30.0), argument (-700.0, 700.0), gainDb (-120.0, 0.0);
    std::vector<double> values (specials, specials + std::size (specials));
    for (int i = 0; i < 20000; ++i)
    {
        values.push_back (std::pow (10.0, exponent (random)));
        values.push_back (argument (random));
        values.push_back (gainDb (random) * 0.11512925464970228);
    }

    for (const auto& f : functions)
    {
        std::vector<double> out (values.size());
        f.block (values.data(), out.data(), (int) values.size());
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_PRED2 (sameOrWithinOneUlp, out[i], f.scalar (values[i])) << f.name << " of " << values[i];

        // Short blocks (the tail of a block runs through a padded quad), in place.
        for (int n = 0; n <= 9; ++n)
        {
            std::vector<double> data (specials, specials + 12);
            const double sentinel = data[(size_t) n];
            f.block (data.data(), data.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_PRED2 (sameOrWithinOneUlp, data[(size_t) i], f.scalar (specials[i])) << f.name << ", n " << n;
            EXPECT_EQ (data[(size_t) n], sentinel) << f.name << " wrote past the block, n " << n;
        }
    }
}
} // namespace VectorMathTests
