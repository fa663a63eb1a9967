// processBlock of the real processor, stereo at 48 kHz, with nothing moving and with the distance
// automated as a host sends it: a new value every 100 ms, so the filter is always on its way to
// the next one and every ramping block needs new filter designs; and the bypassed blocks, which still
// run the filter so that it is current when bypass ends.
#include "platform/vdsp/InterleavedFft.h"
#include "processor/CvZunMusicAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// A filter design makes exactly one real inverse transform of 512 points and nothing else in the
// processor does (the convolution's transforms are 1024 points or longer for every block that uses
// them), so counting those counts the designs. The linker routes the calls through here (see
// CMakeLists.txt); set-ups are made only while preparing, so remembering them costs no block.
long long designs = 0;
std::vector<FFTSetupD> designSetups;
} // namespace

extern "C" {
FFTSetupD __real_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix);
void __real_zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x);

FFTSetupD __wrap_vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix)
{
    FFTSetupD setup = __real_vDSP_create_fftsetupD(log2n, radix);
    if (log2n == 9)
        designSetups.push_back(setup);
    return setup;
}

void __wrap_zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x)
{
    if (std::find(designSetups.begin(), designSetups.end(), setup) != designSetups.end())
        ++designs;
    __real_zunFftRealInverse(setup, X, x);
}
}

namespace
{

void fillSine(juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, static_cast<float>(0.5 * std::sin(0.05 * i + c)));
}

void runProcessBlock(benchmark::State& state, bool ramping, bool bypassed = false)
{
    // The processor reads and writes its settings file; keep it out of the user's.
    const TemporaryFolder settings;
    const int blockSize = static_cast<int>(state.range(0));
    CvZunMusicAudioProcessor processor(juce::File(settings.path.string()));
    processor.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    // Let the start-up ramp (and the bypass ramp) finish so "settled" means settled.
    for (int samples = 0; samples < static_cast<int>(sampleRate); samples += blockSize)
    {
        fillSine(buffer);
        if (bypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
    }

    fillSine(buffer);
    // Automation sweeps the distance up and down, a new value every 100 ms (at least every block),
    // never one the filter has just had.
    const long blocksPerTarget = std::max(1L, std::lround(0.1 * sampleRate / blockSize));
    long block = 0;
    float distance = 0.4f;
    float stride = 0.0125f;
    const long long designsBefore = designs;
    for (auto _ : state)
    {
        if (ramping && block++ % blocksPerTarget == 0)
        {
            if (distance + stride > 0.8f || distance + stride < 0.3f)
                stride = -stride;
            distance += stride;
            processor.hostDistance->setValue(distance);
        }
        if (bypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(blockSize) / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["designs_per_block"] =
        benchmark::Counter(static_cast<double>(designs - designsBefore), benchmark::Counter::kAvgIterations);
}

void processBlockSettled(benchmark::State& state)
{
    runProcessBlock(state, false);
}

void processBlockRamping(benchmark::State& state)
{
    runProcessBlock(state, true);
}

void processBlockBypassedSettled(benchmark::State& state)
{
    runProcessBlock(state, false, true);
}
} // namespace

BENCHMARK(processBlockSettled)->RangeMultiplier(2)->Range(64, 1024);
BENCHMARK(processBlockRamping)->RangeMultiplier(2)->Range(64, 1024);
BENCHMARK(processBlockBypassedSettled)->RangeMultiplier(2)->Range(64, 1024);

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
