#pragma once

// The per-sample and per-bin loops of the convolution and the crossfade, built for the widest
// vector unit the processor has (chosen when the program loads). Each result is formed by the same
// operations in the same order as a plain loop would, so every build gives the same bits.

#include <complex>
#include <cstddef>

namespace cv::audio::dsp
{
// product[k] = a[k] b[k] for k < bins, as the standard library forms it for finite values:
// (ac - bd) + i(ad + bc). product must not overlap a or b.
void multiplySpectra(const std::complex<double>* a, const std::complex<double>* b, std::complex<double>* product,
                     std::size_t bins) noexcept;

// to[i] = factor * from[i] for i < n; the two must not overlap.
void scaleSamples(const double* from, double factor, double* to, std::size_t n) noexcept;

// out[i] = g0 ((1 - t) y0[i]) + g1 (t y1[i]) with t = i / (n - 1) for i < n (n other than 1, at most
// INT_MAX): from the first signal at its level to the second at its own. out must not overlap the
// two.
void crossfade(const double* y0, double g0, const double* y1, double g1, double* out, std::size_t n) noexcept;
} // namespace cv::audio::dsp
