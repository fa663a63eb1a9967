#pragma once

// Transforms on a vDSP set-up for callers that keep their data the way the FFT library inside does:
// interleaved complex values (real, imaginary) and, for real signals, only the non-redundant half
// of the spectrum. They run straight on the caller's arrays, with no copy in or out, so the arrays
// must start on a zunFftAlignment boundary and input and output must not overlap. A null set-up or
// a misaligned array leaves the output untouched. They take no lock and allocate nothing.
//
// Each gives bit for bit what the split-complex calls of vDSP.h give for the same data on a set-up
// of the same length (their scaling and packing aside): both run the same plans.

#include "platform/vdsp/vDSP.h"

#include <cstddef>

extern "C" {

enum
{
    zunFftAlignment = 64, // bytes
};

// X[k] = sum over m of x[m] e^(-2 pi i k m / N) for k = 0 ... N/2: N = 2^log2n real samples in,
// N/2 + 1 bins out, unscaled. The imaginary parts of X[0] and X[N/2] are 0.
void zunFftRealForward(FFTSetupD setup, const double* x, DSPDoubleComplex* X);

// x[m] = sum over k of X[k] e^(+2 pi i k m / N) for m < N, the spectrum being Hermitian and given by
// its bins 0 ... N/2 (the imaginary parts of X[0] and X[N/2] are ignored): N times the inverse DFT.
// X is overwritten.
void zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x);

// The complex transform of N = 2^log2n points, unscaled; directions as for vDSP_fft_zipD.
void zunFftComplex(FFTSetupD setup, const DSPDoubleComplex* in, DSPDoubleComplex* out, FFTDirection direction);

} // extern "C"
