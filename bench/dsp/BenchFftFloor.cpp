// The floor under any FFT convolution of our kind, measured with FFTW directly: per channel and
// block, the block written into an aligned window behind the kept samples, one real forward
// transform, N/2 + 1 complex products with the impulse response's spectrum (made once, reused), one
// real inverse and the scaled block read out. Double precision, plans made as ours are
// (FFTW_ESTIMATE), N the smallest power of two that holds the block and the 511 kept samples.

#include "bench/dsp/BenchSignal.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <memory>

namespace
{
struct FftwFree
{
    void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using FftwArray = std::unique_ptr<T[], FftwFree>;

template <typename T>
FftwArray<T> allocate(std::size_t n)
{
    auto array = FftwArray<T>(static_cast<T*>(fftw_malloc(n * sizeof(T))));
    std::memset(array.get(), 0, n * sizeof(T));
    return array;
}

void BM_FftFloor(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::size_t kept = bench::numTaps - 1;
    std::size_t N = 1;
    while (N < n + kept)
        N *= 2;
    const std::size_t bins = N / 2 + 1;

    std::vector<FftwArray<double>> windows;
    for (int c = 0; c < bench::numChannels; ++c)
        windows.push_back(allocate<double>(N));
    auto spectrum = allocate<fftw_complex>(bins);
    auto irSpectrum = allocate<fftw_complex>(bins);
    auto result = allocate<double>(N);

    const auto intN = static_cast<int>(N);
    fftw_plan forward = fftw_plan_dft_r2c_1d(intN, windows[0].get(), spectrum.get(), FFTW_ESTIMATE);
    fftw_plan inverse = fftw_plan_dft_c2r_1d(intN, spectrum.get(), result.get(), FFTW_ESTIMATE);

    // The impulse response's spectrum, once.
    const auto taps = Noise::samples<double>(bench::numTaps, 2);
    auto padded = allocate<double>(N);
    std::copy(taps.begin(), taps.end(), padded.get());
    fftw_execute_dft_r2c(forward, padded.get(), irSpectrum.get());

    const auto input = Noise::samples<double>(n, 1);
    std::vector<std::vector<double>> outputs(bench::numChannels, std::vector<double>(n));
    const double scale = 1.0 / static_cast<double>(N);

    for (auto _ : state)
    {
        for (std::size_t c = 0; c < bench::numChannels; ++c)
        {
            double* window = windows[c].get();
            std::copy(input.begin(), input.end(), window + kept);
            fftw_execute_dft_r2c(forward, window, spectrum.get());

            auto* x = reinterpret_cast<std::complex<double>*>(spectrum.get());
            const auto* h = reinterpret_cast<const std::complex<double>*>(irSpectrum.get());
            for (std::size_t k = 0; k < bins; ++k)
                x[k] = { x[k].real() * h[k].real() - x[k].imag() * h[k].imag(),
                         x[k].real() * h[k].imag() + x[k].imag() * h[k].real() };

            fftw_execute_dft_c2r(inverse, spectrum.get(), result.get());
            double* out = outputs[c].data();
            for (std::size_t i = 0; i < n; ++i)
                out[i] = scale * result[kept + i];
            std::memmove(window, window + n, kept * sizeof(double));
        }
        benchmark::DoNotOptimize(outputs.front().data());
        benchmark::ClobberMemory();
    }

    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
}
} // namespace

BENCHMARK(BM_FftFloor)->Apply(bench::blockSizes);
