/*
 * Checks the interleaved transforms zunFftRealForward, zunFftRealInverse and zunFftComplex against
 * the split-complex vDSP calls run on the same set-up, requiring bit-identical numbers once the
 * packed form's factor of two and its Nyquist-in-bin-zero layout are undone. A second test
 * requires that a null set-up or a misaligned array leaves the output as it was.
 */
#include "platform/vdsp/InterleavedFft.h"
#include "audio/dsp/AlignedVector.h"
#include "platform/vdsp/vDSP.h"
#include "tests/dsp/Reference.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

namespace
{
using cv::audio::dsp::AlignedVector;
using Bins = AlignedVector<std::complex<double>>;

struct SetupDeleter
{
    void operator()(vDSPFftSetup* setup) const { vDSP_destroy_fftsetupD(setup); }
};
using OwnedSetup = std::unique_ptr<vDSPFftSetup, SetupDeleter>;

// std::complex<double> stores real then imaginary as two adjacent doubles, which is what lets the
// array be handed to the platform calls.
DSPDoubleComplex* platform(std::complex<double>* data)
{
    return reinterpret_cast<DSPDoubleComplex*>(data);
}

class InterleavedFft : public testing::TestWithParam<int>
{};

// The interleaved calls run the plans of the split-complex ones on the caller's arrays: the same
// numbers must come out, to the bit, once the split forms' packing and scaling are undone.
TEST_P(InterleavedFft, GivesExactlyWhatTheSplitComplexCallsGive)
{
    const auto log2n = static_cast<vDSP_Length>(GetParam());
    const std::size_t n = std::size_t { 1 } << log2n;
    const std::size_t half = n / 2;
    const OwnedSetup setup(vDSP_create_fftsetupD(log2n, kFFTRadix2));
    ASSERT_NE(setup, nullptr);

    // Twice the length: the first n values are the real signal, and later the two halves become
    // the real and imaginary parts of the complex input.
    const auto noise = reference::noise(2 * n, 17 + GetParam());
    const AlignedVector<double> x(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
    Bins X(half + 1);
    zunFftRealForward(setup.get(), x.data(), platform(X.data()));

    std::vector<double> re(half), im(half);
    DSPDoubleSplitComplex split { re.data(), im.data() };
    vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(x.data()), 2, &split, 1, half);
    vDSP_fft_zripD(setup.get(), &split, 1, log2n, kFFTDirection_Forward);
    // The packed forward leaves twice each bin with Nyquist in im[0]; multiplying by 0.5 is exact
    // in binary, so equality is demanded.
    EXPECT_EQ(X[0], std::complex<double>(0.5 * re[0], 0.0));
    EXPECT_EQ(X[half], std::complex<double>(0.5 * im[0], 0.0));
    for (std::size_t k = 1; k < half; ++k)
        ASSERT_EQ(X[k], std::complex<double>(0.5 * re[k], 0.5 * im[k])) << "bin " << k;

    // The real inverse of the forward transform: n times the signal.
    AlignedVector<double> back(n);
    // The real inverse is unscaled: n times the signal.
    zunFftRealInverse(setup.get(), platform(X.data()), back.data());
    for (std::size_t m = 0; m < n; ++m)
        ASSERT_NEAR(back[m], static_cast<double>(n) * x[m], 1e-13 * static_cast<double>(n)) << m;

    Bins z(n), Z(n);
    for (std::size_t k = 0; k < n; ++k)
        z[k] = { noise[k], noise[n + k] };
    // zunFftComplex writes out of place into Z while vDSP_fft_zipD transforms its split copy in
    // place; both directions must agree exactly.
    for (FFTDirection direction : { kFFTDirection_Forward, kFFTDirection_Inverse })
    {
        zunFftComplex(setup.get(), platform(z.data()), platform(Z.data()), direction);
        std::vector<double> zr(n), zi(n);
        for (std::size_t k = 0; k < n; ++k)
        {
            zr[k] = z[k].real();
            zi[k] = z[k].imag();
        }
        DSPDoubleSplitComplex complexSplit { zr.data(), zi.data() };
        vDSP_fft_zipD(setup.get(), &complexSplit, 1, log2n, direction);
        for (std::size_t k = 0; k < n; ++k)
            ASSERT_EQ(Z[k], std::complex<double>(zr[k], zi[k])) << "direction " << direction << ", bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, InterleavedFft, testing::Values(1, 3, 8, 10, 14));

TEST(InterleavedFft, LeavesTheOutputAloneWithoutASetupOrOnMisalignedArrays)
{
    // log2n 3 is length 8; x and X each have one spare element so that the views shifted by one
    // stay inside them.
    const OwnedSetup setup(vDSP_create_fftsetupD(3, kFFTRadix2));
    AlignedVector<double> x(9, 1.0);
    Bins X(6, { 7.0, 7.0 });
    const Bins untouched = X;

    // Null set-up, misaligned input, misaligned output, then misaligned complex output: none may
    // write to X.
    zunFftRealForward(nullptr, x.data(), platform(X.data()));
    zunFftRealForward(setup.get(), x.data() + 1, platform(X.data()));
    zunFftRealForward(setup.get(), x.data(), platform(X.data() + 1));
    zunFftComplex(setup.get(), platform(X.data()), platform(X.data() + 1), kFFTDirection_Forward);
    EXPECT_EQ(X, untouched);

    AlignedVector<double> y(9, 3.0);
    // A misaligned real output and then a null set-up must both leave y at 3.
    zunFftRealInverse(setup.get(), platform(X.data()), y.data() + 1);
    zunFftRealInverse(nullptr, platform(X.data()), y.data());
    EXPECT_EQ(y, AlignedVector<double>(9, 3.0));
}
} // namespace
