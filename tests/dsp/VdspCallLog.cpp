#include "tests/dsp/VdspCallLog.h"

#include "platform/vdsp/vDSP.h"

#include <numeric>

int VdspCallLog::totalSetups() const
{
    return std::accumulate(setupsCreated.begin(), setupsCreated.end(), 0);
}

VdspCallLog& VdspCallLog::get()
{
    static VdspCallLog log;
    return log;
}

// The linker sends every call of the two functions here (see CMakeLists.txt); the __real_ names
// reach the library's own definitions.
extern "C" {
FFTSetupD __real_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix);
void __real_vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                          FFTDirection direction);

FFTSetupD __wrap_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix)
{
    if (log2n < 32)
        ++VdspCallLog::get().setupsCreated[log2n];
    return __real_vDSP_create_fftsetupD(log2n, radix);
}

void __wrap_vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                          FFTDirection direction)
{
    if (log2n < 32)
        ++VdspCallLog::get().complexTransforms[log2n];
    __real_vDSP_fft_zipD(setup, C, IC, log2n, direction);
}
}
