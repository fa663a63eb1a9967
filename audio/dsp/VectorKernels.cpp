#include "audio/dsp/VectorKernels.h"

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
void crossfade(const double* __restrict y0, double g0, const double* __restrict y1, double g1, double* __restrict out,
               std::size_t n) noexcept
{
    // The position counts in int: whole numbers convert to double exactly either way, and only a
    // 32-bit count converts in vector registers on every processor.
    const auto last = static_cast<double>(n - 1);
    const auto count = static_cast<int>(n);
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / last;
        out[i] = g0 * ((1.0 - t) * y0[i]) + g1 * (t * y1[i]);
    }
}
} // namespace cv::audio::dsp
