#include "tests/dsp/VdspCallLog.h"

#include "platform/vdsp/InterleavedFft.h"
#include "platform/vdsp/vDSP.h"

#include <map>
#include <numeric>

namespace
{
// The length of every live set-up, since the interleaved transforms are not told it.
std::map<FFTSetupD, vDSP_Length>& lengths()
{
    static std::map<FFTSetupD, vDSP_Length> known;
    return known;
}

void countInverse(vDSP_Length log2n)
{
    if (log2n < 32)
        ++VdspCallLog::get().inverseTransforms[log2n];
}
} // namespace

int VdspCallLog::totalSetups() const
{
    return std::accumulate(setupsCreated.begin(), setupsCreated.end(), 0);
}

void VdspCallLog::clear()
{
    setupsCreated = {};
    inverseTransforms = {};
}

VdspCallLog& VdspCallLog::get()
{
    static VdspCallLog log;
    return log;
}

// The linker sends every call of these functions here (see CMakeLists.txt); the __real_ names
// reach the library's own definitions.
extern "C" {
FFTSetupD __real_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix);
void __real_vDSP_destroy_fftsetupD(FFTSetupD setup);
void __real_vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                          FFTDirection direction);
void __real_zunFftComplex(FFTSetupD setup, const DSPDoubleComplex* in, DSPDoubleComplex* out, FFTDirection direction);
void __real_zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x);

FFTSetupD __wrap_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix)
{
    if (log2n < 32)
        ++VdspCallLog::get().setupsCreated[log2n];
    FFTSetupD setup = __real_vDSP_create_fftsetupD(log2n, radix);
    if (setup != nullptr)
        lengths()[setup] = log2n;
    return setup;
}

void __wrap_vDSP_destroy_fftsetupD(FFTSetupD setup)
{
    lengths().erase(setup);
    __real_vDSP_destroy_fftsetupD(setup);
}

void __wrap_vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                          FFTDirection direction)
{
    if (direction == kFFTDirection_Inverse)
        countInverse(log2n);
    __real_vDSP_fft_zipD(setup, C, IC, log2n, direction);
}

void __wrap_zunFftComplex(FFTSetupD setup, const DSPDoubleComplex* in, DSPDoubleComplex* out, FFTDirection direction)
{
    if (direction == kFFTDirection_Inverse && lengths().count(setup) != 0)
        countInverse(lengths()[setup]);
    __real_zunFftComplex(setup, in, out, direction);
}

void __wrap_zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x)
{
    if (lengths().count(setup) != 0)
        countInverse(lengths()[setup]);
    __real_zunFftRealInverse(setup, X, x);
}
}
