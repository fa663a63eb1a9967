#pragma once

// What every convolution benchmark here processes: stereo blocks at 48 kHz against a filter of the
// absorption filter's length.

#include "absorption/PhysicalConstants.h"
#include "tests/support/Noise.h"

#include <benchmark/benchmark.h>

namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int numTaps = PhysicalConstants::numTaps;

// The block sizes compared, all run as stereo.
inline void blockSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int n : { 64, 128, 256, 512, 1024 })
        benchmark->Arg(n);
    benchmark->Unit(benchmark::kMicrosecond);
}
} // namespace bench
