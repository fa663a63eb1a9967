/*
 * Checks FFTAlgorithm against the long double reference DFTs. The forward form (second template
 * argument false) must give all n unscaled bins of a real signal, the inverse form must give the
 * inverse DFT divided by n, and the two must round-trip. prepare accepts only powers of two and
 * makes one platform set-up per new length, as counted by the process-wide VdspCallLog. compute
 * and the half-spectrum forms must leave their output untouched when unprepared or given short
 * spans, and the half forms must match compute's lower n/2 + 1 bins bit for bit on aligned and
 * misaligned arrays.
 */
#include "audio/dsp/FFTAlgorithm.h"
#include "audio/dsp/AlignedVector.h"
#include "tests/dsp/Reference.h"
#include "tests/dsp/VdspCallLog.h"

#include <gtest/gtest.h>

namespace
{
using cv::audio::dsp::FFTAlgorithm;
using Bins = std::vector<std::complex<double>>;

class ForwardFft : public testing::TestWithParam<std::size_t>
{};

TEST_P(ForwardFft, GivesAllBinsOfTheUnscaledDftOfARealSignal)
{
    const std::size_t n = GetParam();
    const auto x = reference::noise(n, 41);
    const auto expected = reference::dftOfReal(x);

    FFTAlgorithm<double, false> fft;
    fft.prepare(n);
    Bins X(n);
    fft.compute(x, X);

    for (std::size_t k = 0; k < n; ++k)
    {
        // The tolerance grows with n because each bin sums n terms: at n = 1024 it is about 1e-11.
        EXPECT_NEAR(X[k].real(), static_cast<double>(expected[k].real()), 1e-14 * n) << "bin " << k;
        EXPECT_NEAR(X[k].imag(), static_cast<double>(expected[k].imag()), 1e-14 * n) << "bin " << k;
    }
    // For a real signal the DC and Nyquist bins are purely real, and their imaginary parts must be
    // exactly zero; at n = 2 the Nyquist bin is X[1].
    EXPECT_EQ(X[0].imag(), 0.0);
    EXPECT_EQ(X[n / 2].imag(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ForwardFft, testing::Values(2, 4, 8, 256, 1024));

TEST(ForwardFft, ConstantAndImpulseHaveTheirTextbookSpectra)
{
    FFTAlgorithm<double, false> fft;
    fft.prepare(512);
    Bins X(512);

    // A constant of ones puts 512 times one in DC and nothing in any other bin; the same prepared
    // object then serves the impulse as well.
    fft.compute(std::vector<double>(512, 1.0), X);
    EXPECT_NEAR(X[0].real(), 512.0, 1e-12);
    for (std::size_t k = 1; k < 512; ++k)
        EXPECT_NEAR(std::abs(X[k]), 0.0, 1e-12) << "bin " << k;

    // A unit impulse at sample zero has a flat spectrum of exactly one in every bin.
    std::vector<double> impulse(512, 0.0);
    impulse[0] = 1.0;
    fft.compute(impulse, X);
    for (std::size_t k = 0; k < 512; ++k)
    {
        EXPECT_NEAR(X[k].real(), 1.0, 1e-15) << "bin " << k;
        EXPECT_NEAR(X[k].imag(), 0.0, 1e-15) << "bin " << k;
    }
}

TEST(InverseFft, IsThePlainInverseDft)
{
    constexpr std::size_t n = 64;
    const auto re = reference::noise(n, 43);
    const auto im = reference::noise(n, 44);
    Bins X(n);
    std::vector<reference::Complex> x(n);
    for (std::size_t k = 0; k < n; ++k)
    {
        X[k] = { re[k], im[k] };
        x[k] = { re[k], im[k] };
    }
    // The reference is the unscaled inverse-sign DFT, so the division by n below is what the
    // inverse form must apply itself.
    const auto expected = reference::dft(x, +1);

    FFTAlgorithm<double, true> fft;
    fft.prepare(n);
    Bins y(n);
    fft.compute(X, y);

    for (std::size_t m = 0; m < n; ++m)
    {
        EXPECT_NEAR(y[m].real(), static_cast<double>(expected[m].real() / n), 1e-15) << m;
        EXPECT_NEAR(y[m].imag(), static_cast<double>(expected[m].imag() / n), 1e-15) << m;
    }
}

TEST(InverseFft, UndoesTheForwardTransformOfARealSignal)
{
    constexpr std::size_t n = 2048;
    const auto x = reference::noise(n, 45);
    FFTAlgorithm<double, false> forward;
    FFTAlgorithm<double, true> inverse;
    forward.prepare(n);
    inverse.prepare(n);

    Bins X(n), y(n);
    // The forward pass is unscaled and the inverse divides by n, so the pair gives back the signal
    // with a zero imaginary part.
    forward.compute(x, X);
    inverse.compute(X, y);

    for (std::size_t m = 0; m < n; ++m)
    {
        EXPECT_NEAR(y[m].real(), x[m], 1e-15) << m;
        EXPECT_NEAR(y[m].imag(), 0.0, 1e-15) << m;
    }
}

TEST(FftPrepare, TakesOnlyPowersOfTwoAndMakesOneSetupPerLength)
{
    // The log is one static object shared by every test in the binary, so it is cleared before
    // counting.
    VdspCallLog::get().clear();
    FFTAlgorithm<double, true> fft;
    EXPECT_EQ(fft.size(), 0u);

    // 1000 is not a power of two: the call is ignored and creates no set-up.
    fft.prepare(1000);
    EXPECT_EQ(fft.size(), 0u) << "not a power of two: still unprepared";
    EXPECT_EQ(VdspCallLog::get().totalSetups(), 0);

    fft.prepare(1024);
    fft.prepare(1024);
    EXPECT_EQ(fft.size(), 1024u);
    // Index 10 is log2 of 1024.
    EXPECT_EQ(VdspCallLog::get().setupsCreated[10], 1) << "the same length again makes no new set-up";

    fft.prepare(1000);
    fft.prepare(0);
    EXPECT_EQ(fft.size(), 1024u) << "a bad length keeps the previous one";

    fft.prepare(256);
    EXPECT_EQ(fft.size(), 256u);
    // Switching to 256 creates its set-up, counted at index 8.
    EXPECT_EQ(VdspCallLog::get().setupsCreated[8], 1);

    fft.reset();
    EXPECT_EQ(fft.size(), 0u);
}

TEST(FftCompute, UnpreparedOrShortSpansLeaveTheOutputAlone)
{
    FFTAlgorithm<double, false> fft;
    // The bins start at 3 + 3i so that any write shows up in the comparison.
    Bins X(8, { 3.0, 3.0 });
    fft.compute(std::vector<double>(8, 1.0), X);
    EXPECT_EQ(X, Bins(8, { 3.0, 3.0 })) << "unprepared";

    fft.prepare(8);
    fft.compute(std::vector<double>(4, 1.0), X);
    EXPECT_EQ(X, Bins(8, { 3.0, 3.0 })) << "input shorter than the length";
    Bins shortOutput(4, { 3.0, 3.0 });
    fft.compute(std::vector<double>(8, 1.0), shortOutput);
    EXPECT_EQ(shortOutput, Bins(4, { 3.0, 3.0 })) << "output shorter than the length";
}
class HalfSpectrum : public testing::TestWithParam<std::size_t>
{};

// The half-spectrum forms work on the caller's arrays when they are aligned and through the
// object's own buffers when not: the numbers must not depend on which.
TEST_P(HalfSpectrum, IsTheLowerHalfOfTheFullTransformAndTurnsBackIntoNTimesTheSignal)
{
    const std::size_t n = GetParam();
    // One bin beyond half holds Nyquist: n = 8 gives 5.
    const std::size_t bins = n / 2 + 1;
    const auto x = reference::noise(n, 47);
    FFTAlgorithm<double, false> forward;
    FFTAlgorithm<double, true> inverse;
    forward.prepare(n);
    inverse.prepare(n);

    Bins full(n);
    forward.compute(x, full);

    for (std::size_t offset : { 0, 1 }) // aligned, then one element off the boundary
    {
        // Each buffer has one spare element so that the view shifted by one still fits; at offset
        // 1 the views start one element past the aligned start.
        cv::audio::dsp::AlignedVector<double> input(n + 1);
        std::copy(x.begin(), x.end(), input.begin() + static_cast<std::ptrdiff_t>(offset));
        cv::audio::dsp::AlignedVector<std::complex<double>> half(bins + 1);
        const std::span<std::complex<double>> halfSpan(half.data() + offset, bins);
        forward.computeHalf(std::span<const double>(input.data() + offset, n), halfSpan);
        for (std::size_t k = 0; k < bins; ++k)
            ASSERT_EQ(halfSpan[k], full[k]) << "offset " << offset << ", bin " << k;

        cv::audio::dsp::AlignedVector<double> back(n + 1);
        // computeFromHalf is unscaled, so it yields n times the signal.
        inverse.computeFromHalf(halfSpan, std::span<double>(back.data() + offset, n));
        for (std::size_t m = 0; m < n; ++m)
            ASSERT_NEAR(back[offset + m], static_cast<double>(n) * x[m], 1e-13 * static_cast<double>(n))
                << "offset " << offset << ", sample " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, HalfSpectrum, testing::Values(2, 8, 1024));

TEST(HalfSpectrum, ShortSpansOrAnUnpreparedObjectLeaveTheOutputAlone)
{
    FFTAlgorithm<double, false> forward;
    FFTAlgorithm<double, true> inverse;
    Bins bins(5, { 3.0, 3.0 });
    std::vector<double> samples(8, 3.0);

    forward.computeHalf(std::vector<double>(8, 1.0), bins);
    inverse.computeFromHalf(bins, samples);
    EXPECT_EQ(bins, Bins(5, { 3.0, 3.0 })) << "unprepared";
    EXPECT_EQ(samples, std::vector<double>(8, 3.0)) << "unprepared";

    forward.prepare(8);
    inverse.prepare(8);
    // Seven samples, or four bins, are each one short of what length 8 needs.
    forward.computeHalf(std::vector<double>(7, 1.0), bins);
    forward.computeHalf(std::vector<double>(8, 1.0), std::span(bins).first(4));
    EXPECT_EQ(bins, Bins(5, { 3.0, 3.0 })) << "input or bins too short";
    inverse.computeFromHalf(std::span(bins).first(4), samples);
    inverse.computeFromHalf(bins, std::span(samples).first(7));
    EXPECT_EQ(samples, std::vector<double>(8, 3.0)) << "bins or output too short";
}
} // namespace
