// Element-wise calls and the time-domain correlation sum.

#include "platform/vdsp/vDSP.h"

#include <algorithm>

// x86-64 processors differ in vector width: the hot loop is built again for AVX2 and for AVX-512,
// and the widest copy the processor runs is chosen when the program loads. Contraction into fused
// multiply-adds is off for this file (see CMakeLists.txt): the AVX-512 copy would otherwise fuse and
// round differently from the others.
#if defined(__x86_64__) && defined(__GNUC__)
#define ZUN_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZUN_WIDEST_VECTORS
#endif

namespace
{
// The contiguous case of vDSP_convD, which the convolution engine uses for every short block.
// Taps outside, samples inside: each pass walks the output once and adds eight taps, so the inner
// loop is a plain vector multiply-add over consecutive samples. Each output still receives its
// terms one at a time in tap order, exactly as a loop over single taps would add them, so no
// reassociation (and no -ffast-math) is needed for the compiler to vectorise it, and the wider
// copies compute exactly what the baseline one does.
ZUN_WIDEST_VECTORS
void correlateContiguous(const double* __restrict a, const double* __restrict f, vDSP_Stride fStride,
                         double* __restrict c, std::size_t n, std::size_t p)
{
    std::fill(c, c + n, 0.0);

    std::size_t q = 0;
    for (; q + 8 <= p; q += 8)
    {
        const auto at = static_cast<vDSP_Stride>(q) * fStride;
        double t[8];
        for (int k = 0; k < 8; ++k)
            t[k] = f[at + k * fStride];
        const double* x = a + q;
        for (std::size_t i = 0; i < n; ++i)
        {
            double sum = c[i];
            sum += x[i] * t[0];
            sum += x[i + 1] * t[1];
            sum += x[i + 2] * t[2];
            sum += x[i + 3] * t[3];
            sum += x[i + 4] * t[4];
            sum += x[i + 5] * t[5];
            sum += x[i + 6] * t[6];
            sum += x[i + 7] * t[7];
            c[i] = sum;
        }
    }
    for (; q < p; ++q)
    {
        const double tap = f[static_cast<vDSP_Stride>(q) * fStride];
        const double* x = a + q;
        for (std::size_t i = 0; i < n; ++i)
            c[i] += x[i] * tap;
    }
}
} // namespace

extern "C" {

void vDSP_ctozD(const DSPDoubleComplex* C, vDSP_Stride IC, const DSPDoubleSplitComplex* Z, vDSP_Stride IZ,
                vDSP_Length N)
{
    const auto* in = reinterpret_cast<const double*>(C);
    for (vDSP_Length k = 0; k < N; ++k)
    {
        const auto from = static_cast<vDSP_Stride>(k) * IC;
        const auto to = static_cast<vDSP_Stride>(k) * IZ;
        Z->realp[to] = in[from];
        Z->imagp[to] = in[from + 1];
    }
}

void vDSP_convD(const double* A, vDSP_Stride IA, const double* F, vDSP_Stride IF, double* C, vDSP_Stride IC,
                vDSP_Length N, vDSP_Length P)
{
    if (IA == 1 && IC == 1)
    {
        correlateContiguous(A, F, IF, C, N, P);
        return;
    }

    for (vDSP_Length i = 0; i < N; ++i)
    {
        double sum = 0.0;
        for (vDSP_Length q = 0; q < P; ++q)
            sum += A[static_cast<vDSP_Stride>(i + q) * IA] * F[static_cast<vDSP_Stride>(q) * IF];
        C[static_cast<vDSP_Stride>(i) * IC] = sum;
    }
}

void vDSP_vsmulD(const double* A, vDSP_Stride IA, const double* B, double* C, vDSP_Stride IC, vDSP_Length N)
{
    const double scale = *B;
    for (vDSP_Length k = 0; k < N; ++k)
        C[static_cast<vDSP_Stride>(k) * IC] = A[static_cast<vDSP_Stride>(k) * IA] * scale;
}

} // extern "C"
