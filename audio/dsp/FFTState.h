#pragma once

#include "platform/vdsp/vDSP.h"

#include <cstddef>
#include <vector>

namespace cv::audio::dsp
{
// The working state of one FFTAlgorithm: its length, its platform set-up and the split-complex
// buffers the transforms run in. All zero while unprepared.
struct FFTState
{
    std::size_t size = 0;
    std::size_t log2Size = 0;
    FFTSetupD setup = nullptr;
    std::vector<double> realPart;
    std::vector<double> imagPart;
    DSPDoubleSplitComplex split { nullptr, nullptr };
};
}  // namespace cv::audio::dsp
