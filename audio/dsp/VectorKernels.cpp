#include "audio/dsp/VectorKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>

// A copy of each loop for AVX-512 and one for AVX2 beside the baseline one. Contraction into fused
// multiply-adds is off for this file (see CMakeLists.txt): it would round differently per copy.
#if defined(__x86_64__) && defined(__GNUC__)
#define ZUN_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZUN_WIDEST_VECTORS
#endif

namespace cv::audio::dsp
{
ZUN_WIDEST_VECTORS
void multiplySpectra(const std::complex<double>* a, const std::complex<double>* b, std::complex<double>* product,
                     std::size_t bins) noexcept
{
    // On the parts as doubles: the compiler vectorises over bins without reordering any sum.
    const auto* __restrict x = reinterpret_cast<const double*>(a);
    const auto* __restrict y = reinterpret_cast<const double*>(b);
    auto* __restrict p = reinterpret_cast<double*>(product);
    // Written as ar br + (-ai) bi and ai br + ar bi, which are bit for bit ac - bd and ad + bc: in
    // the textbook form GCC 12 recognises a complex product and fuses it into multiply-adds, even
    // with contraction off.
    for (std::size_t k = 0; k < bins; ++k)
    {
        const double ar = x[2 * k], ai = x[2 * k + 1];
        const double br = y[2 * k], bi = y[2 * k + 1];
        p[2 * k] = ar * br + (-ai) * bi;
        p[2 * k + 1] = ai * br + ar * bi;
    }
}

ZUN_WIDEST_VECTORS
void scaleSamples(const double* __restrict from, double factor, double* __restrict to, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        to[i] = factor * from[i];
}

ZUN_WIDEST_VECTORS
void crossfade(const double* __restrict y0, double g0, const double* __restrict y1, double g1,
               const double* __restrict t, double* __restrict out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = g0 * ((1.0 - t[i]) * y0[i]) + g1 * (t[i] * y1[i]);
}

namespace
{
// 10^y = 2^k 10^r with k the whole number nearest y log2(10) and r = y - k log10(2), |r| <= 0.151:
// the power of two is exact and 10^r = e^(r ln 10) a short polynomial. Beyond this bound 2^k would
// leave the normal doubles (and NaN goes there too): such lanes take std::pow.
constexpr double largestPlainExponent = 307.0;
constexpr double log2Of10 = 0x1.a934f0979a371p+1;
// log10(2) split so that k times the first part is exact for every k in range (40 bits of 53).
constexpr double log10Of2High = 0x1.34413509f8000p-2;
constexpr double log10Of2Low = -0x1.80433b83b532ap-44;
constexpr double ln10 = 0x1.26bb1bbb55516p+1;
// Added to a number below 2^51 in size, it leaves that number rounded to a whole one in the low
// bits of the sum.
constexpr double roundingShift = 0x1.8p52;
constexpr std::uint64_t roundingShiftBits = 0x4338000000000000;
constexpr std::uint64_t exponentBias = 1023;
} // namespace

ZUN_WIDEST_VECTORS
void magnitudesAfter(double distance, const double* __restrict decibelsPerMetre, double* __restrict magnitudes,
                     std::size_t n) noexcept
{
    std::uint64_t beyond = 0; // as wide as the doubles, so the loop stays one vector loop
    for (std::size_t j = 0; j < n; ++j)
    {
        const double y = (distance * decibelsPerMetre[j]) / (-20.0);
        beyond |= static_cast<std::uint64_t>(!(std::abs(y) <= largestPlainExponent));
        const double shifted = y * log2Of10 + roundingShift;
        const double k = shifted - roundingShift;
        const double r = (y - k * log10Of2High) - k * log10Of2Low;
        const double s = r * ln10;

        // (e^s - 1 - s) / s^2 by its Taylor series up to the s^13 term of e^s (|s| <= 0.35: the rest
        // is below 2^-57).
        double q = 1.0 / 6227020800.0;
        q = q * s + 1.0 / 479001600.0;
        q = q * s + 1.0 / 39916800.0;
        q = q * s + 1.0 / 3628800.0;
        q = q * s + 1.0 / 362880.0;
        q = q * s + 1.0 / 40320.0;
        q = q * s + 1.0 / 5040.0;
        q = q * s + 1.0 / 720.0;
        q = q * s + 1.0 / 120.0;
        q = q * s + 1.0 / 24.0;
        q = q * s + 1.0 / 6.0;
        q = q * s + 0.5;
        const double power = 1.0 + (s + (s * s) * q);

        // 2^k built from its bits: k sits in the low bits of the shifted sum.
        const std::uint64_t twoToK = (std::bit_cast<std::uint64_t>(shifted) - roundingShiftBits + exponentBias) << 52;
        magnitudes[j] = power * std::bit_cast<double>(twoToK);
    }
    if (beyond == 0)
        return;

    for (std::size_t j = 0; j < n; ++j)
    {
        const double y = (distance * decibelsPerMetre[j]) / (-20.0);
        if (!(std::abs(y) <= largestPlainExponent))
            magnitudes[j] = std::pow(10.0, y);
    }
}
} // namespace cv::audio::dsp
