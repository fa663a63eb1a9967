#include "tests/dsp/VdspCallLog.h"

#include "platform/vdsp/InterleavedFft.h"
#include "platform/vdsp/vDSP.h"

#include <map>
#include <mutex>
#include <numeric>

namespace
{
// Set-ups are made, used and destroyed on several threads at once in some tests: the log's
// bookkeeping is kept under one lock.
std::mutex& logLock()
{
    static std::mutex lock;
    return lock;
}

// The length of every live set-up, since the interleaved transforms are not told it.
std::map<FFTSetupD, vDSP_Length>& lengths()
{
    static std::map<FFTSetupD, vDSP_Length> known;
    return known;
}

void countInverse(vDSP_Length log2n)
{
    const std::scoped_lock lock(logLock());
    if (log2n < 32)
        ++VdspCallLog::get().inverseTransforms[log2n];
}

// The inverse of a set-up the log knows, counted at that set-up's length.
void countInverseOf(FFTSetupD setup)
{
    const std::scoped_lock lock(logLock());
    if (const auto known = lengths().find(setup); known != lengths().end() && known->second < 32)
        ++VdspCallLog::get().inverseTransforms[known->second];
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
    FFTSetupD setup = __real_vDSP_create_fftsetupD(log2n, radix);
    const std::scoped_lock lock(logLock());
    if (log2n < 32)
        ++VdspCallLog::get().setupsCreated[log2n];
    if (setup != nullptr)
        lengths()[setup] = log2n;
    return setup;
}

void __wrap_vDSP_destroy_fftsetupD(FFTSetupD setup)
{
    {
        const std::scoped_lock lock(logLock());
        lengths().erase(setup);
    }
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
    if (direction == kFFTDirection_Inverse)
        countInverseOf(setup);
    __real_zunFftComplex(setup, in, out, direction);
}

void __wrap_zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x)
{
    countInverseOf(setup);
    __real_zunFftRealInverse(setup, X, x);
}
}
