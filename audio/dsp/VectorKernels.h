#pragma once

// The per-sample and per-bin loops of the convolution, the crossfade and the filter design, built
// for the widest vector unit the processor has (chosen when the program loads). Each result is formed
// by the same operations in the same order as a plain loop would, so every build gives the same bits.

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

// out[i] = g0 ((1 - t[i]) y0[i]) + g1 (t[i] y1[i]) for i < n, with t the positions of the samples
// in the fade (i / (n - 1) for a fade over the whole block): from the first signal at its level to
// the second at its own. out must not overlap the others.
void crossfade(const double* y0, double g0, const double* y1, double g1, const double* t, double* out,
               std::size_t n) noexcept;

// magnitudes[j] = 10^((distance decibelsPerMetre[j]) / -20) for j < n: what is left of a unit
// amplitude after `distance` metres of each attenuation. Within 2 units in the last place of the exact
// power (the same bits on every processor, not always those of std::pow); an exponent of 0 gives
// exactly 1. The two arrays must not overlap.
void magnitudesAfter(double distance, const double* decibelsPerMetre, double* magnitudes, std::size_t n) noexcept;
} // namespace cv::audio::dsp
