// The absorption filter on stereo blocks, settled and while ramping, and a direct-form FIR of the
// same length as the yardstick for short blocks.

#include "absorption/EqManager.h"
#include "bench/dsp/BenchSignal.h"

#include <benchmark/benchmark.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace
{
// Audio code runs with denormals flushed (the processor does the same for every block).
struct FlushDenormals
{
    FlushDenormals()
    {
#if defined(__SSE__)
        _mm_setcsr(_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero
#endif
    }
};

void advanceAll(EqManager& eq, int n)
{
    for (RampedValue* ramp :
         { &eq.distanceRamp, &eq.distanceAttRamp, &eq.wetRamp, &eq.temperatureRamp, &eq.humidityRamp, &eq.gainRamp })
        ramp->advance(n);
}

void runAbsorption(benchmark::State& state, bool ramping)
{
    const FlushDenormals flush;
    const auto n = static_cast<int>(state.range(0));
    const auto input = Noise::samples<double>(static_cast<std::size_t>(n), 1);

    EqManager eq(nullptr);
    eq.prepare(bench::sampleRate, n, bench::numChannels);
    std::vector<std::vector<double>> blocks(bench::numChannels, input);

    double farther = 60.0;
    for (auto _ : state)
    {
        // While ramping, a new distance follows as soon as the last one is reached, so every block
        // moves (as it does while a knob is being turned).
        if (ramping && eq.distanceRamp.step == 0.0)
        {
            eq.distanceRamp.setTarget(farther);
            farther = farther == 60.0 ? 27.4320000001 : 60.0;
        }
        for (int c = 0; c < bench::numChannels; ++c)
        {
            auto& block = blocks[static_cast<std::size_t>(c)];
            std::copy(input.begin(), input.end(), block.begin());
            eq.applyFir(block, c);
        }
        advanceAll(eq, n);
        benchmark::DoNotOptimize(blocks.front().data());
        benchmark::ClobberMemory();
    }
}

void BM_AbsorptionSettled(benchmark::State& state)
{
    runAbsorption(state, false);
}

void BM_AbsorptionRamping(benchmark::State& state)
{
    runAbsorption(state, true);
}

// One filter design: a new distance for every request, so every request misses the cache.
void BM_FilterDesign(benchmark::State& state)
{
    EqManager eq(nullptr);
    eq.prepare(bench::sampleRate, 512, 1);
    std::vector<double> taps(bench::numTaps);
    double distance = 27.4320000001;
    for (auto _ : state)
    {
        distance += 0.001;
        eq.distanceRamp.snapTo(distance);
        eq.fir(taps.data(), 0);
        benchmark::DoNotOptimize(taps.data());
    }
    state.SetLabel("per design");
}

// The yardstick: a streaming direct-form FIR, taps outside and samples inside so the compiler
// vectorises the inner loop without reassociating anything. Built for AVX2 and AVX-512 too, like ours.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void directForm(const double* taps, const double* x, double* y, std::size_t n)
{
    const std::size_t kept = bench::numTaps - 1;
    std::fill(y, y + n, 0.0);
    for (std::size_t q = 0; q < bench::numTaps; ++q)
    {
        const double tap = taps[q];
        const double* from = x + kept - q;
        for (std::size_t i = 0; i < n; ++i)
            y[i] += tap * from[i];
    }
}

void BM_DirectFormFir(benchmark::State& state)
{
    const FlushDenormals flush;
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::size_t kept = bench::numTaps - 1;
    const auto input = Noise::samples<double>(n, 1);
    const auto taps = Noise::samples<double>(bench::numTaps, 2);
    std::vector<std::vector<double>> histories(bench::numChannels, std::vector<double>(kept + n, 0.0));
    std::vector<std::vector<double>> outputs(bench::numChannels, std::vector<double>(n, 0.0));

    for (auto _ : state)
    {
        for (std::size_t c = 0; c < bench::numChannels; ++c)
        {
            double* x = histories[c].data();
            std::copy(input.begin(), input.end(), x + kept);
            directForm(taps.data(), x, outputs[c].data(), n);
            std::memmove(x, x + n, kept * sizeof(double));
        }
        benchmark::DoNotOptimize(outputs.front().data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_AbsorptionSettled)->Apply(bench::blockSizes);
BENCHMARK(BM_AbsorptionRamping)->Apply(bench::blockSizes);
BENCHMARK(BM_FilterDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFormFir)->Apply(bench::blockSizes);

BENCHMARK_MAIN();
