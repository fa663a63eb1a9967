#include "audio/dsp/VectorKernels.h"
#include "tests/dsp/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace
{
using namespace cv::audio::dsp;
using Signal = std::vector<double>;

// The kernels run in the widest copy this processor has; every copy must give the bits of the plain
// loops below, which the baseline build cannot fuse or reorder. Lengths cover whole vectors and
// every remainder.
const std::vector<std::size_t> lengths { 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 33, 257, 513, 1025 };

TEST(VectorKernels, MultiplySpectraGivesThePlainComplexProduct)
{
    for (std::size_t bins : lengths)
    {
        const Signal re = reference::noise(2 * bins, 91), im = reference::noise(2 * bins, 92);
        std::vector<std::complex<double>> a(bins), b(bins), product(bins), expected(bins);
        for (std::size_t k = 0; k < bins; ++k)
        {
            a[k] = { re[k], im[k] };
            b[k] = { 1e3 * re[bins + k], 1e-3 * im[bins + k] };
            const double ar = a[k].real(), ai = a[k].imag(), br = b[k].real(), bi = b[k].imag();
            expected[k] = { ar * br - ai * bi, ar * bi + ai * br };
        }
        multiplySpectra(a.data(), b.data(), product.data(), bins);
        EXPECT_EQ(product, expected) << bins << " bins";
    }
}

TEST(VectorKernels, ScaleAndCrossfadeGiveThePlainLoopsResults)
{
    for (std::size_t n : lengths)
    {
        const Signal y0 = reference::noise(n, 93), y1 = reference::noise(n, 94);
        const double g0 = 0.43819348106295697, g1 = 1.7;

        Signal scaled(n), expectedScaled(n);
        scaleSamples(y0.data(), g0, scaled.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            expectedScaled[i] = g0 * y0[i];
        EXPECT_EQ(scaled, expectedScaled) << n << " samples";

        if (n == 1)
            continue;
        Signal faded(n), expectedFaded(n), positions(n);
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = static_cast<double>(i) / static_cast<double>(n - 1);
        crossfade(y0.data(), g0, y1.data(), g1, positions.data(), faded.data(), n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const double t = positions[i];
            expectedFaded[i] = g0 * ((1.0 - t) * y0[i]) + g1 * (t * y1[i]);
        }
        EXPECT_EQ(faded, expectedFaded) << n << " samples";
        EXPECT_EQ(faded.front(), g0 * y0.front());
        EXPECT_EQ(faded.back(), g1 * y1.back());
    }
}
} // namespace

namespace
{
// The distance between x and the exact value in units in the last place of the double nearest it.
double unitsInTheLastPlace(double x, long double exact)
{
    const auto nearest = static_cast<double>(exact);
    const double unit = std::nextafter(std::abs(nearest), INFINITY) - std::abs(nearest);
    return static_cast<double>(std::abs(static_cast<long double>(x) - exact)) / unit;
}

// What the design asks: attenuations in dB per metre over 0 Hz to 96 kHz, distances from 0 to the
// far end of the range, and more.
TEST(VectorKernels, MagnitudesAreTheExactPowersOfTenWithinTwoUnitsInTheLastPlace)
{
    const Signal spread = reference::noise(4097, 95);
    std::vector<double> decibels(spread.size());
    for (std::size_t j = 0; j < decibels.size(); ++j)
        decibels[j] = std::exp2(12.0 * spread[j]); // 2^-24 ... 2^24 dB per metre
    decibels[0] = 0.0;

    for (double distance : { 0.001, 0.37, 1.0, 27.4320000001, 300.0, 1609.344, 1e4 })
    {
        std::vector<double> magnitudes(decibels.size());
        magnitudesAfter(distance, decibels.data(), magnitudes.data(), decibels.size());
        double worst = 0.0;
        for (std::size_t j = 0; j < decibels.size(); ++j)
        {
            const double exponent = (distance * decibels[j]) / (-20.0);
            const long double exact = std::pow(10.0L, static_cast<long double>(exponent));
            if (exact < static_cast<long double>(std::numeric_limits<double>::min()))
                EXPECT_EQ(magnitudes[j], std::pow(10.0, exponent)) << exponent; // below the normal doubles
            else
                worst = std::max(worst, unitsInTheLastPlace(magnitudes[j], exact));
        }
        EXPECT_LE(worst, 2.0) << distance << " m";
        EXPECT_EQ(magnitudes[0], 1.0) << "no attenuation is exactly a magnitude of 1";
    }
}

TEST(VectorKernels, MagnitudesBeyondTheNormalDoublesAreThoseOfStdPow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Exponents -400, -320, -307.5, 307.5, 400 and the non-finite ones, beside ordinary values.
    const Signal decibels { 8000.0, 6400.0, 6150.0, -6150.0, -8000.0, inf, -inf, nan, 20.0, 0.0, 1e-300 };
    Signal magnitudes(decibels.size());
    magnitudesAfter(1.0, decibels.data(), magnitudes.data(), decibels.size());
    for (std::size_t j = 0; j < decibels.size(); ++j)
    {
        const double expected = std::pow(10.0, decibels[j] / (-20.0));
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(magnitudes[j])) << decibels[j];
        else if (j < 8)
            EXPECT_EQ(magnitudes[j], expected) << decibels[j] << " dB";
        else
            EXPECT_LE(unitsInTheLastPlace(magnitudes[j], std::pow(10.0L, decibels[j] / -20.0L)), 2.0);
    }
    EXPECT_EQ(magnitudes[9], 1.0);

    magnitudesAfter(0.0, decibels.data(), magnitudes.data(), 5);
    for (std::size_t j = 0; j < 5; ++j)
        EXPECT_EQ(magnitudes[j], 1.0) << "a distance of 0 leaves every magnitude at 1, " << decibels[j] << " dB";
}

// A value gives the same bits wherever it stands: in a whole vector or in the remainder.
TEST(VectorKernels, AMagnitudeIsTheSameAtEveryPosition)
{
    const Signal decibels = reference::noise(33, 96);
    std::vector<double> alone(decibels.size());
    for (std::size_t j = 0; j < decibels.size(); ++j)
        magnitudesAfter(123.0, &decibels[j], &alone[j], 1);
    for (std::size_t n : lengths)
    {
        if (n > decibels.size())
            break;
        Signal together(n);
        magnitudesAfter(123.0, decibels.data(), together.data(), n);
        EXPECT_EQ(together, Signal(alone.begin(), alone.begin() + static_cast<std::ptrdiff_t>(n))) << n;
    }
}
} // namespace
