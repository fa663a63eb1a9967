#pragma once

#include "audio/dsp/AlignedVector.h"
#include "platform/vdsp/vDSP.h"

#include <complex>
#include <cstddef>

namespace cv::audio::dsp
{
// The working state of one FFTAlgorithm: its length, its platform set-up and the aligned buffers
// that caller data which is not aligned passes through. All zero while unprepared.
struct FFTState
{
    std::size_t size = 0;
    std::size_t log2Size = 0;
    FFTSetupD setup = nullptr;
    AlignedVector<double> real;                 // N samples (forward)
    AlignedVector<std::complex<double>> input;  // N bins (inverse)
    AlignedVector<std::complex<double>> output; // N / 2 + 1 bins (forward) or N values (inverse)
};
} // namespace cv::audio::dsp
