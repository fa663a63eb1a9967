#pragma once

// What every convolution benchmark here processes: stereo blocks at 48 kHz against a 512-tap filter.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int numTaps = 512;

// The block sizes compared, all run as stereo.
inline void blockSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int n : { 64, 128, 256, 512, 1024 })
        benchmark->Arg(n);
    benchmark->Unit(benchmark::kMicrosecond);
}

template <typename Sample>
std::vector<Sample> noise(std::size_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    std::vector<Sample> values(n);
    for (auto& v : values)
        v = static_cast<Sample>(uniform(generator));
    return values;
}
}  // namespace bench
