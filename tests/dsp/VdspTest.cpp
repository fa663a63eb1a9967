/*
 * Checks the platform vDSP routines against long double references and hand-worked numbers. It
 * covers the packed real FFT's doubled, Nyquist-in-bin-zero layout, the complex FFT's unscaled
 * output, direction sign and strided access, and set-up creation refusing some radices and
 * lengths. It also requires transforms to leave data alone on bad arguments, checks set-ups
 * created on several threads at once, and tests the deinterleave, scalar multiply and
 * correlation-sum routines with their strides. Each set-up is held in an OwnedSetup, so it is
 * destroyed when its scope ends.
 */
#include "platform/vdsp/vDSP.h"
#include "tests/dsp/Reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using reference::Complex;

struct SetupDeleter
{
    void operator()(vDSPFftSetup* setup) const { vDSP_destroy_fftsetupD(setup); }
};
using OwnedSetup = std::unique_ptr<vDSPFftSetup, SetupDeleter>;

OwnedSetup makeSetup(vDSP_Length log2n)
{
    return OwnedSetup(vDSP_create_fftsetupD(log2n, kFFTRadix2));
}

// Relative agreement of a computed value with the reference: the error measured against the size
// of the whole transform, since every bin is a sum over all inputs.
void expectClose(double actual, long double expected, long double scale, const char* what, std::size_t k)
{
    // The tolerance scales with the transform: for the packed form at n = 1024, a scale of 2048
    // gives about 2e-11.
    EXPECT_LE(std::abs(actual - expected), 1e-14L * scale) << what << " at " << k;
}

class PackedRealFft : public testing::TestWithParam<int>
{};

TEST_P(PackedRealFft, LeavesTwiceTheDftWithNyquistPackedIntoBinZero)
{
    const vDSP_Length log2n = static_cast<vDSP_Length>(GetParam());
    const std::size_t n = std::size_t { 1 } << log2n;
    const auto x = reference::noise(n, 11 + GetParam());
    const auto expected = reference::dftOfReal(x);
    // The packed outputs are twice the DFT, so the scale is 2n.
    const long double scale = 2.0L * static_cast<long double>(n);

    std::vector<double> re(n / 2), im(n / 2);
    DSPDoubleSplitComplex split { re.data(), im.data() };
    // Stride 2 over the doubles takes the samples in pairs: even samples go into re, odd ones into
    // im.
    vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(x.data()), 2, &split, 1, n / 2);
    const OwnedSetup setup = makeSetup(log2n);
    ASSERT_NE(setup, nullptr);
    vDSP_fft_zripD(setup.get(), &split, 1, log2n, kFFTDirection_Forward);

    expectClose(re[0], 2 * expected[0].real(), scale, "DC", 0);
    // A real signal's Nyquist bin is real, so the packed form stores it in im[0]; at log2n 1 only
    // these two checks run.
    expectClose(im[0], 2 * expected[n / 2].real(), scale, "Nyquist", n / 2);
    for (std::size_t k = 1; k < n / 2; ++k)
    {
        expectClose(re[k], 2 * expected[k].real(), scale, "real", k);
        expectClose(im[k], 2 * expected[k].imag(), scale, "imaginary", k);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PackedRealFft, testing::Values(1, 2, 3, 8, 10, 11));

class ComplexFft : public testing::TestWithParam<std::tuple<int, FFTDirection>>
{};

TEST_P(ComplexFft, IsTheUnscaledDftWithTheDirectionsSign)
{
    const auto [log2, direction] = GetParam();
    const vDSP_Length log2n = static_cast<vDSP_Length>(log2);
    const std::size_t n = std::size_t { 1 } << log2n;
    const auto re0 = reference::noise(n, 3);
    const auto im0 = reference::noise(n, 4);

    std::vector<Complex> x(n);
    for (std::size_t k = 0; k < n; ++k)
        x[k] = Complex(re0[k], im0[k]);
    // Forward uses the e^-i sign and inverse the e^+i sign, and neither is scaled; log2 0 is the
    // one-point transform, which equals its input.
    const auto expected = reference::dft(x, direction == kFFTDirection_Forward ? -1 : +1);

    std::vector<double> re = re0, im = im0;
    DSPDoubleSplitComplex split { re.data(), im.data() };
    const OwnedSetup setup = makeSetup(log2n);
    vDSP_fft_zipD(setup.get(), &split, 1, log2n, direction);

    for (std::size_t k = 0; k < n; ++k)
    {
        expectClose(re[k], expected[k].real(), static_cast<long double>(n), "real", k);
        expectClose(im[k], expected[k].imag(), static_cast<long double>(n), "imaginary", k);
    }
}

INSTANTIATE_TEST_SUITE_P(LengthsAndDirections, ComplexFft,
                         testing::Combine(testing::Values(0, 1, 4, 9, 10),
                                          testing::Values(kFFTDirection_Forward, kFFTDirection_Inverse)));

TEST(ComplexFft, WalksTheSplitArraysAtTheirStride)
{
    constexpr std::size_t n = 16;
    const auto re0 = reference::noise(n, 5);
    const auto im0 = reference::noise(n, 6);

    std::vector<double> contiguousRe = re0, contiguousIm = im0;
    DSPDoubleSplitComplex contiguous { contiguousRe.data(), contiguousIm.data() };
    // The strided arrays use every second slot and fill the gaps with -7 so that stray writes
    // show.
    std::vector<double> stridedRe(2 * n, -7.0), stridedIm(2 * n, -7.0);
    for (std::size_t k = 0; k < n; ++k)
    {
        stridedRe[2 * k] = re0[k];
        stridedIm[2 * k] = im0[k];
    }
    DSPDoubleSplitComplex strided { stridedRe.data(), stridedIm.data() };

    const OwnedSetup setup = makeSetup(4);
    vDSP_fft_zipD(setup.get(), &contiguous, 1, 4, kFFTDirection_Forward);
    vDSP_fft_zipD(setup.get(), &strided, 2, 4, kFFTDirection_Forward);

    for (std::size_t k = 0; k < n; ++k)
    {
        // The same arithmetic runs on the same values, so exact equality is expected.
        EXPECT_EQ(stridedRe[2 * k], contiguousRe[k]);
        EXPECT_EQ(stridedIm[2 * k], contiguousIm[k]);
        EXPECT_EQ(stridedRe[2 * k + 1], -7.0) << "the gaps stay untouched";
    }
}

TEST(FftSetup, RefusesWhatItCannotServeAndTransformsLeaveDataAlone)
{
    // Radix 1 and log2n 40 both give no set-up, and destroying null is called to show it is
    // tolerated.
    EXPECT_EQ(vDSP_create_fftsetupD(10, 1), nullptr) << "radix other than 2";
    EXPECT_EQ(vDSP_create_fftsetupD(40, kFFTRadix2), nullptr) << "length beyond reach";
    vDSP_destroy_fftsetupD(nullptr);

    const auto original = reference::noise(8, 9);
    std::vector<double> re = original, im = original;
    DSPDoubleSplitComplex split { re.data(), im.data() };
    const OwnedSetup setup = makeSetup(3);

    // Each call here must be refused: a null set-up, a length other than the set-up's, direction
    // 0, and the real transform run inverse. re and im must still equal the original afterwards.
    vDSP_fft_zipD(nullptr, &split, 1, 3, kFFTDirection_Forward);
    vDSP_fft_zipD(setup.get(), &split, 1, 2, kFFTDirection_Forward);  // another length than the set-up's
    vDSP_fft_zipD(setup.get(), &split, 1, 3, 0);                      // no direction
    vDSP_fft_zripD(setup.get(), &split, 1, 3, kFFTDirection_Inverse); // the real transform runs forward only
    EXPECT_EQ(re, original);
    EXPECT_EQ(im, original);
}

// Set-ups are made wherever an owner is prepared, possibly on several threads at once; the FFT
// library's planner must be entered by one of them at a time.
TEST(FftSetup, SetupsMadeOnSeveralThreadsAtOnceAllTransformCorrectly)
{
    const auto x = reference::noise(256, 12);
    const auto expected = reference::dftOfReal(x);
    std::atomic<int> wrong { 0 };

    std::vector<std::thread> threads;
    // Six threads run forty rounds each. Every round creates a 256-point set-up and a second one
    // of 16 to 2048 points, so creations of different lengths overlap.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round)
            {
                const vDSP_Length log2n = 8;
                const OwnedSetup setup = makeSetup(log2n);
                // 4 + (t + round) % 8 runs log2n over 4 to 11.
                const OwnedSetup other = makeSetup(static_cast<vDSP_Length>(4 + (t + round) % 8));
                std::vector<double> re(128), im(128);
                DSPDoubleSplitComplex split { re.data(), im.data() };
                vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(x.data()), 2, &split, 1, 128);
                vDSP_fft_zripD(setup.get(), &split, 1, log2n, kFFTDirection_Forward);
                // Only bin 5 is checked, against twice the reference DFT. A failed second set-up
                // also counts as wrong, and the atomic counter lets all threads add to the tally
                // without a data race.
                if (other == nullptr || std::abs(re[5] - 2 * static_cast<double>(expected[5].real())) > 1e-11)
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(SplitConversion, SpreadsInterleavedValuesAtBothStrides)
{
    const std::vector<double> interleaved { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    std::vector<double> re(6, 0.0), im(6, 0.0);
    DSPDoubleSplitComplex split { re.data(), im.data() };

    // An input stride of 4 doubles picks every second pair, (1,2), (5,6) and (9,10); an output
    // stride of 2 leaves the odd slots at zero.
    vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(interleaved.data()), 4, &split, 2, 3);

    EXPECT_EQ(re, (std::vector<double> { 1, 0, 5, 0, 9, 0 }));
    EXPECT_EQ(im, (std::vector<double> { 2, 0, 6, 0, 10, 0 }));
}

TEST(VectorScale, MultipliesEveryElementInPlaceOrStrided)
{
    std::vector<double> values { 1.5, -2.0, 4.0, 0.25 };
    const double factor = -3.0;
    // In place: input and output are the same array, and each element is multiplied by -3.
    vDSP_vsmulD(values.data(), 1, &factor, values.data(), 1, values.size());
    EXPECT_EQ(values, (std::vector<double> { -4.5, 6.0, -12.0, -0.75 }));

    std::vector<double> every2nd(4, 0.0);
    // Input stride 2 reads -4.5 and -12, giving 13.5 and 36; only two elements are written.
    vDSP_vsmulD(values.data(), 2, &factor, every2nd.data(), 1, 2);
    EXPECT_EQ(every2nd, (std::vector<double> { 13.5, 36.0, 0.0, 0.0 }));

    std::vector<double> spread(4, 0.0);
    // Output stride 2 writes slots 0 and 2: 13.5 × -3 = -40.5 and 36 × -3 = -108.
    vDSP_vsmulD(every2nd.data(), 1, &factor, spread.data(), 2, 2);
    EXPECT_EQ(spread, (std::vector<double> { -40.5, 0.0, -108.0, 0.0 }));
}

// One vDSP_convD case: the outputs computed, the filter taps, and the step between taps, which is
// negative to read the filter backwards.
struct ConvCase
{
    std::size_t outputs;
    std::size_t taps;
    vDSP_Stride filterStride;
};

std::ostream& operator<<(std::ostream& out, const ConvCase& c)
{
    return out << c.outputs << " outputs, " << c.taps << " taps, filter stride " << c.filterStride;
}

class CorrelationSum : public testing::TestWithParam<ConvCase>
{};

TEST_P(CorrelationSum, MatchesTheDirectSumForEveryTapCountAndStride)
{
    const auto c = GetParam();
    const auto a = reference::noise(c.outputs + c.taps - 1, 21);
    // The filter spans taps times the stride's magnitude so that strided reads stay inside it:
    // stride 2 with 13 taps needs 26 values.
    const std::size_t span = c.taps * static_cast<std::size_t>(std::abs(c.filterStride));
    const auto filter = reference::noise(span, 22);
    // With a negative stride the filter is read backwards from its last element.
    const double* f = c.filterStride < 0 ? filter.data() + (span - 1) : filter.data();

    // Outputs start at 99 so that an unwritten one fails.
    std::vector<double> out(c.outputs, 99.0);
    vDSP_convD(a.data(), 1, f, c.filterStride, out.data(), 1, c.outputs, c.taps);

    for (std::size_t i = 0; i < c.outputs; ++i)
    {
        long double sum = 0;
        for (std::size_t p = 0; p < c.taps; ++p)
            sum += static_cast<long double>(a[i + p]) * f[static_cast<vDSP_Stride>(p) * c.filterStride];
        EXPECT_NEAR(out[i], static_cast<double>(sum), 1e-13) << "output " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CorrelationSum,
                         testing::Values(ConvCase { 1, 1, 1 }, ConvCase { 7, 3, -1 }, ConvCase { 33, 5, 1 },
                                         ConvCase { 128, 512, -1 }, ConvCase { 255, 512, -1 }, ConvCase { 64, 13, 2 }));

TEST(CorrelationSum, StridedArraysGiveTheSameSumsAsContiguousOnes)
{
    constexpr std::size_t n = 20, p = 9;
    const auto a = reference::noise(n + p - 1, 31);
    const auto f = reference::noise(p, 32);

    std::vector<double> contiguous(n);
    vDSP_convD(a.data(), 1, f.data() + (p - 1), -1, contiguous.data(), 1, n, p);

    std::vector<double> spreadA(2 * a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        spreadA[2 * i] = a[i];
    std::vector<double> spreadOut(3 * n, 5.0);
    // Input stride 2 reads the spread samples and skips the zeros between them; output stride 3
    // leaves two slots in every three at 5.
    vDSP_convD(spreadA.data(), 2, f.data() + (p - 1), -1, spreadOut.data(), 3, n, p);

    for (std::size_t i = 0; i < n; ++i)
    {
        EXPECT_EQ(spreadOut[3 * i], contiguous[i]) << "same terms in the same order";
        // Only the first slot after each output is checked for being untouched.
        EXPECT_EQ(spreadOut[3 * i + 1], 5.0);
    }
}
} // namespace
