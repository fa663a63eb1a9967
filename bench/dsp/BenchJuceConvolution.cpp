// The framework's own convolution on the same job as the absorption filter: stereo blocks at
// 48 kHz through a fixed 512-tap impulse response, in single precision. Built once per FFT
// back end of the framework (see CMakeLists.txt).

#include "bench/dsp/BenchSignal.h"

#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <thread>

namespace
{
void BM_JuceConvolution(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto n = static_cast<int>(state.range(0));

    juce::dsp::Convolution convolution;
    convolution.prepare({ bench::sampleRate, static_cast<juce::uint32>(n), static_cast<juce::uint32>(bench::numChannels) });

    juce::AudioBuffer<float> impulse(1, bench::numTaps);
    const auto taps = bench::noise<float>(bench::numTaps, 2);
    impulse.copyFrom(0, 0, taps.data(), bench::numTaps);
    convolution.loadImpulseResponse(std::move(impulse), bench::sampleRate, juce::dsp::Convolution::Stereo::no,
                                    juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    const auto input = bench::noise<float>(static_cast<std::size_t>(n), 1);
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
    for (int settle = 0; settle < static_cast<int>(bench::sampleRate) / n; ++settle)
        processOnce();

    for (auto _ : state)
    {
        processOnce();
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
}
}  // namespace

BENCHMARK(BM_JuceConvolution)->Apply(bench::blockSizes);

BENCHMARK_MAIN();
