// The framework's own convolution on the same job as the absorption filter: stereo blocks at
// 48 kHz through a fixed 512-tap impulse response, in single precision. Built once per FFT
// back end of the framework (see CMakeLists.txt).

#include "bench/dsp/BenchSignal.h"

#include <juce_dsp/juce_dsp.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
// The framework falls back to its own FFT without a word when it cannot load FFTW, so the FFTW
// build checks that the library is really loaded while the convolution lives.
#if ZUN_EXPECT_FFTW
constexpr bool expectFftw = true;
#else
constexpr bool expectFftw = false;
#endif

bool fftwLost = false;

bool fftwLoaded()
{
    void* library = ::dlopen("libfftw3f.so", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    ::dlclose(library);
    return true;
}

void BM_JuceConvolution(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto n = static_cast<int>(state.range(0));

    juce::dsp::Convolution convolution;
    convolution.prepare(
        { bench::sampleRate, static_cast<juce::uint32>(n), static_cast<juce::uint32>(bench::numChannels) });

    juce::AudioBuffer<float> impulse(1, bench::numTaps);
    const auto taps = Noise::samples<float>(bench::numTaps, 2);
    impulse.copyFrom(0, 0, taps.data(), bench::numTaps);
    convolution.loadImpulseResponse(std::move(impulse), bench::sampleRate, juce::dsp::Convolution::Stereo::no,
                                    juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    const auto input = Noise::samples<float>(static_cast<std::size_t>(n), 1);
    juce::AudioBuffer<float> buffer(bench::numChannels, n);
    auto processOnce = [&] {
        for (int c = 0; c < bench::numChannels; ++c)
            buffer.copyFrom(c, 0, input.data(), n);
        juce::dsp::AudioBlock<float> block(buffer);
        convolution.process(juce::dsp::ProcessContextReplacing<float>(block));
    };

    // The impulse response is loaded on a background thread and faded in over the next blocks:
    // measure only once it is fully in place.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (convolution.getCurrentIRSize() != bench::numTaps && std::chrono::steady_clock::now() < deadline)
    {
        processOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (convolution.getCurrentIRSize() != bench::numTaps)
    {
        state.SkipWithError("impulse response never became active");
        return;
    }
    if (expectFftw && !fftwLoaded())
    {
        fftwLost = true;
        state.SkipWithError("FFTW is not in use: the framework fell back to its own FFT");
        return;
    }
    for (int settle = 0; settle < static_cast<int>(bench::sampleRate) / n; ++settle)
        processOnce();

    for (auto _ : state)
    {
        processOnce();
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_JuceConvolution)->Apply(bench::blockSizes);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fftwLost)
    {
        std::fprintf(stderr, "FAILED: the framework did not load libfftw3f.so; these are not FFTW timings\n");
        return 1;
    }
    return 0;
}
