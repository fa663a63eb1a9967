#pragma once

// The double-precision vector-DSP calls the convolution engine and the filter design use, for a
// platform that has no native vector-DSP library. Each call computes what the engine expects of
// it; FFTW does the transforms inside.
//
// Strides count elements of the array they belong to (doubles for real arrays, entries of the
// split arrays for split-complex data), as in the platform library.

#include <cstddef>

extern "C" {

using vDSP_Length = unsigned long;
using vDSP_Stride = long;

using FFTDirection = int;
using FFTRadix = int;

enum
{
    kFFTDirection_Forward = 1,  // kernel e^(-2 pi i k m / N)
    kFFTDirection_Inverse = -1, // kernel e^(+2 pi i k m / N)
};

enum
{
    kFFTRadix2 = 0,
};

// Complex data as two separate arrays of real and imaginary parts.
struct DSPDoubleSplitComplex
{
    double* realp;
    double* imagp;
};

// One interleaved complex value (real, imaginary).
struct DSPDoubleComplex
{
    double real;
    double imag;
};

// A set-up holds the transform plans and working memory for one length 2^log2n. It is made and
// released off the real-time thread; the transforms themselves take no lock and, up to 2^18
// points, allocate nothing (the FFT library buffers longer complex transforms on the heap).
// One set-up serves one thread at a time (it keeps its working memory inside).
using FFTSetupD = struct vDSPFftSetup*;

// Makes a set-up for transforms of 2^log2n points (radix 2 only). Returns null when the radix is
// not kFFTRadix2, log2n is above 24, or the FFT library cannot plan the length.
FFTSetupD vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix);

// Releases a set-up; null is ignored.
void vDSP_destroy_fftsetupD(FFTSetupD setup);

// Interleaved to split: Z.realp[k*IZ] = C[k*IC], Z.imagp[k*IZ] = C[k*IC + 1] for k < N, with C read
// as an array of doubles (IC = 2 walks consecutive complex values).
void vDSP_ctozD(const DSPDoubleComplex* C, vDSP_Stride IC, const DSPDoubleSplitComplex* Z, vDSP_Stride IZ,
                vDSP_Length N);

// In-place packed real forward FFT of N = 2^log2n real samples held as x[2k] in realp[k] and x[2k+1]
// in imagp[k]. Leaves twice the DFT: realp[0] = 2 X[0], imagp[0] = 2 X[N/2] (both real), and
// (realp[k], imagp[k]) = 2 X[k] for 0 < k < N/2, with X[k] = sum x[m] e^(-2 pi i k m / N).
// Only the forward direction is provided; any other direction, a null set-up or a log2n other than
// the set-up's leaves the data untouched.
void vDSP_fft_zripD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                    FFTDirection direction);

// In-place complex FFT of 2^log2n points, unscaled: kFFTDirection_Forward uses the kernel
// e^(-2 pi i k m / N), kFFTDirection_Inverse e^(+2 pi i k m / N). Any other direction, a null set-up
// or a log2n other than the set-up's leaves the data untouched.
void vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                   FFTDirection direction);

// Correlation sum: C[n*IC] = sum over p < P of A[(n+p)*IA] * F[p*IF], for n < N. With F pointing at
// the last tap of a filter and IF = -1 this is the causal convolution with that filter. A must hold
// (N + P - 1) samples at stride IA. C must not overlap A or F.
void vDSP_convD(const double* A, vDSP_Stride IA, const double* F, vDSP_Stride IF, double* C, vDSP_Stride IC,
                vDSP_Length N, vDSP_Length P);

// Vector times scalar: C[n*IC] = A[n*IA] * B[0], for n < N. A and C may be the same array.
void vDSP_vsmulD(const double* A, vDSP_Stride IA, const double* B, double* C, vDSP_Stride IC, vDSP_Length N);

} // extern "C"
