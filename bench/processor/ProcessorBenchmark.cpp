// processBlock of the real processor, stereo at 48 kHz, with nothing moving and with a ramp
// running in every block.
#include "processor/CvZunMusicAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;

void fillSine(juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, static_cast<float>(0.5 * std::sin(0.05 * i + c)));
}

void runProcessBlock(benchmark::State& state, bool ramping)
{
    const int blockSize = static_cast<int>(state.range(0));
    CvZunMusicAudioProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    // Let the start-up ramp finish so "settled" means settled.
    for (int samples = 0; samples < static_cast<int>(sampleRate); samples += blockSize)
    {
        fillSine(buffer);
        processor.processBlock(buffer, midi);
    }

    fillSine(buffer);
    bool farther = false;
    for (auto _ : state)
    {
        if (ramping)
        {
            // A new distance every block keeps both filters and the crossfade busy.
            farther = ! farther;
            processor.hostDistance->setValue(farther ? 0.7f : 0.4f);
        }
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(blockSize) / sampleRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void processBlockSettled(benchmark::State& state)
{
    runProcessBlock(state, false);
}

void processBlockRamping(benchmark::State& state)
{
    runProcessBlock(state, true);
}
} // namespace

BENCHMARK(processBlockSettled)->RangeMultiplier(2)->Range(64, 1024);
BENCHMARK(processBlockRamping)->RangeMultiplier(2)->Range(64, 1024);

int main(int argc, char** argv)
{
    // The processor reads and writes the per-user settings file; keep it out of the user's home.
    const auto home = juce::File::createTempFile("bench-home");
    home.createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv("XDG_CONFIG_HOME");

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    home.deleteRecursively();
    return result;
}
