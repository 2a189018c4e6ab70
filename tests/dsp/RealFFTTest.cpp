#include "dsp/Real_FFT.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <tuple>
#include <vector>

namespace RealFFTTests
{
namespace
{
using Spectrum = std::vector<std::complex<double>>;

// Plain DFT in double precision: the reference.
Spectrum dft (const Spectrum& x, bool inverse)
{
    const auto n = x.size();
    const double sign = inverse ? 1.0 : -1.0;
    Spectrum w (n);
    for (size_t i = 0; i < n; ++i)
        w[i] = std::polar (1.0, sign * 2.0 * M_PI * (double) i / (double) n);
    Spectrum out (n);
    for (size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        for (size_t i = 0; i < n; ++i)
            sum += x[i] * w[(k * i) % n];
        out[k] = inverse ? sum / (double) n : sum;
    }
    return out;
}

std::vector<float> noise (int n, int seed)
{
    juce::Random random (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = random.nextFloat() * 2.0f - 1.0f;
    return x;
}

// The order, and whether the AVX passes may run (false: the SSE2 passes even where AVX is present).
class RealFFTTest : public ::testing::TestWithParam<std::tuple<int, bool>>
{
protected:
    void SetUp() override
    {
        Real_FFT::registerWithJuce();
        Real_FFT::allowWideVectors (std::get<1> (GetParam()));
    }
    void TearDown() override { Real_FFT::allowWideVectors (true); }
};

// Every layout juce::dsp::FFT promises, against the double-precision DFT; juce::dsp::FFT gives
// exactly this engine's results once it is registered.
TEST_P (RealFFTTest, MatchesTheReferenceInEveryLayout)
{
    const int order = std::get<0> (GetParam());
    const int n = 1 << order;
    // Single-precision rounding grows with the size of the sums.
    const double spectrumTolerance = 4e-7 * std::sqrt ((double) n) * order;
    const double sampleTolerance = 4e-7 * order;

    Real_FFT own (order);
    juce::dsp::FFT viaJuce (order);
    const auto x = noise (n, order);
    Spectrum reference (x.begin(), x.end());
    const auto expected = dft (reference, false);

    // Real forward, full spectrum and non-negative half.
    for (bool nonNegativeOnly : {false, true})
    {
        std::vector<float> data ((size_t) (2 * n), 0.0f), juceData ((size_t) (2 * n), 0.0f);
        std::copy (x.begin(), x.end(), data.begin());
        std::copy (x.begin(), x.end(), juceData.begin());
        own.forwardReal (data.data(), nonNegativeOnly);
        viaJuce.performRealOnlyForwardTransform (juceData.data(), nonNegativeOnly);

        const int bins = nonNegativeOnly ? n / 2 + 1 : n;
        for (int k = 0; k < bins; ++k)
        {
            EXPECT_NEAR (data[(size_t) (2 * k)], expected[(size_t) k].real(), spectrumTolerance) << "bin " << k;
            EXPECT_NEAR (data[(size_t) (2 * k + 1)], expected[(size_t) k].imag(), spectrumTolerance) << "bin " << k;
        }
        for (int i = 0; i < 2 * bins; ++i)
            EXPECT_EQ (data[(size_t) i], juceData[(size_t) i]);

        // Real inverse from bins 0..n/2 back to the samples.
        own.inverseReal (data.data());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR (data[(size_t) i], x[(size_t) i], sampleTolerance) << "sample " << i;
    }

    // Complex, both directions, in place and out of place.
    const auto y = noise (n, order + 100);
    std::vector<std::complex<float>> input ((size_t) n), output ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        input[(size_t) i] = {x[(size_t) i], y[(size_t) i]};
        reference[(size_t) i] = {x[(size_t) i], y[(size_t) i]};
    }
    for (bool inverse : {false, true})
    {
        const auto want = dft (reference, inverse);
        const double tolerance = inverse ? sampleTolerance : spectrumTolerance;
        own.perform (input.data(), output.data(), inverse);
        auto inPlace = input;
        viaJuce.perform (inPlace.data(), inPlace.data(), inverse);
        for (int k = 0; k < n; ++k)
        {
            EXPECT_NEAR (output[(size_t) k].real(), want[(size_t) k].real(), tolerance) << "point " << k;
            EXPECT_NEAR (output[(size_t) k].imag(), want[(size_t) k].imag(), tolerance) << "point " << k;
            EXPECT_EQ (output[(size_t) k], inPlace[(size_t) k]);
        }
    }
}

// Large sizes: every pass kind runs more often and the tables are long. The full reference is too
// slow here, so a spread of bins is checked against their own DFT sums, and the inverse brings the
// samples back.
class RealFFTLargeTest : public RealFFTTest
{
};

TEST_P (RealFFTLargeTest, MatchesTheReferenceAtSampleBinsAndInverts)
{
    const int order = std::get<0> (GetParam());
    const int n = 1 << order;
    Real_FFT fft (order);
    const auto x = noise (n, order);
    std::vector<float> data ((size_t) (2 * n), 0.0f);
    std::copy (x.begin(), x.end(), data.begin());
    fft.forwardReal (data.data(), false);

    const double tolerance = 4e-7 * std::sqrt ((double) n) * order;
    for (int k : {0, 1, 2, 3, 5, 8, 255, 256, 257, n / 4 - 1, n / 4, n / 2 - 1, n / 2, n / 2 + 1, n - 3, n - 1})
    {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i)
            sum +=
                (double) x[(size_t) i] * std::polar (1.0, -2.0 * M_PI * (double) ((long long) k * i % n) / (double) n);
        EXPECT_NEAR (data[(size_t) (2 * k)], sum.real(), tolerance) << "bin " << k;
        EXPECT_NEAR (data[(size_t) (2 * k + 1)], sum.imag(), tolerance) << "bin " << k;
    }

    fft.inverseReal (data.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (data[(size_t) i], x[(size_t) i], 4e-7 * order) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Orders,
                          RealFFTTest,
                          ::testing::Combine (::testing::Range (Real_FFT::minimumOrder, 13), ::testing::Bool()));
// An even and an odd number of stages, and a million points.
INSTANTIATE_TEST_SUITE_P (Orders,
                          RealFFTLargeTest,
                          ::testing::Combine (::testing::Values (16, 17, 20), ::testing::Bool()));
} // namespace
} // namespace RealFFTTests
