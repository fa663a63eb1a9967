#include "audio/dsp/VectorKernels.h"
#include "tests/dsp/Reference.h"

#include <gtest/gtest.h>

#include <complex>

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
        Signal faded(n), expectedFaded(n);
        crossfade(y0.data(), g0, y1.data(), g1, faded.data(), n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const double t = static_cast<double>(i) / static_cast<double>(n - 1);
            expectedFaded[i] = g0 * ((1.0 - t) * y0[i]) + g1 * (t * y1[i]);
        }
        EXPECT_EQ(faded, expectedFaded) << n << " samples";
        EXPECT_EQ(faded.front(), g0 * y0.front());
        EXPECT_EQ(faded.back(), g1 * y1.back());
    }
}
} // namespace
