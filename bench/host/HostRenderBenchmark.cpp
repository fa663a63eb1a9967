// Renders audio through the module the way zunhost renders a file: the module loaded and
// registered, one instance initialised, the audio streamed block by block with the host's
// per-block work (requests, packets, idle calls). The real-time factor is seconds of audio per
// second of wall-clock time; peak_rss_MiB is the process's peak resident memory during the
// benchmark, which must not grow with the length of the audio.
#include "audio/AudioFile.h"
#include "audio/AudioFileReader.h"
#include "audio/AudioFileWriter.h"
#include "audio/MemoryAudioSource.h"
#include "audio/OutputFormat.h"
#include "module/PluginInstance.h"
#include "module/Renderer.h"
#include "tests/support/Noise.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

namespace
{
AudioData noise(int numChannels, double sampleRate, std::size_t frames)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = Noise::channels(numChannels, frames, 7);
    return audio;
}

// Any length of audio from one second of noise played over and over, held in a second's memory.
class LoopedNoise : public AudioSource
{
public:
    LoopedNoise(int numChannels, double sampleRate, std::uint64_t framesIn)
        : loop(noise(numChannels, sampleRate, static_cast<std::size_t>(sampleRate))),
          frames(framesIn)
    {
    }

    double sampleRate() const noexcept override { return loop.sampleRate; }
    int numChannels() const noexcept override { return loop.numChannels(); }
    std::uint64_t numFrames() const noexcept override { return frames; }

    std::size_t read(float* const* channels, std::size_t count) override
    {
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames - position));

        for (std::size_t done = 0; done < count;)
        {
            const auto offset = static_cast<std::size_t>((position + done) % loop.numFrames());
            const auto run = std::min(count - done, loop.numFrames() - offset);

            for (std::size_t c = 0; c < loop.channels.size(); ++c)
                std::copy_n(loop.channels[c].data() + offset, run, channels[c] + done);

            done += run;
        }

        position += count;
        return count;
    }

private:
    AudioData loop;
    std::uint64_t frames, position = 0;
};

class Discard : public AudioSink
{
public:
    void write(const float* const* channels, std::size_t) override { benchmark::DoNotOptimize(channels[0][0]); }
};

// Linux keeps the process's peak resident memory (VmHWM) and lets the process start it afresh, so
// each benchmark reports its own peak rather than the largest of those before it.
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");

    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // given in kB

    return 0.0;
}

// The effect keeps a settings file in HOME; the benchmark keeps it, and its audio files, out of the
// user's.
const TemporaryHome& home()
{
    static const TemporaryHome temporary;
    return temporary;
}

// Times each whole render of a fresh source into a fresh sink.
template <typename MakeSource, typename MakeSink>
void measure(benchmark::State& state, int numChannels, double sampleRate, double seconds, MakeSource makeSource,
             MakeSink makeSink)
{
    resetPeakResident();
    PluginModule module(ZUN_MODULE_BUNDLE);
    PluginInstance instance(module, { numChannels, sampleRate, false });
    Renderer::Options options;
    options.blockSize = static_cast<int>(state.range(0));

    std::chrono::duration<double> rendering {};

    for (auto _ : state)
    {
        auto source = makeSource();
        auto sink = makeSink();
        const auto start = std::chrono::steady_clock::now();
        Renderer::render(instance, *source, *sink, options);
        rendering += std::chrono::steady_clock::now() - start;
    }

    state.counters["realtime_factor"] = seconds * static_cast<double>(state.iterations()) / rendering.count();
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// A minute of stereo at 48 kHz from memory: the host's and the module's work without the files.
void renderOneMinute(benchmark::State& state)
{
    home();
    static const auto input = noise(2, 48000.0, 60 * 48000);
    measure(
        state, 2, 48000.0, 60.0, [] { return std::make_unique<MemoryAudioSource>(input); },
        [] { return std::make_unique<Discard>(); });
}

// The same minute read from a WAV file and written to another, as zunhost render does.
void renderOneMinuteFileToFile(benchmark::State& state)
{
    static const auto inputPath = [] {
        AudioFile::write(home().file("in.wav"), noise(2, 48000.0, 60 * 48000));
        return home().file("in.wav");
    }();
    measure(
        state, 2, 48000.0, 60.0, [] { return std::make_unique<AudioFileReader>(inputPath); },
        [] { return std::make_unique<AudioFileWriter>(home().file("out.wav"), 48000.0, 2); });
}

// Eight channels at 96 kHz for the given number of seconds, in a second's worth of memory. The
// peak resident memory after a long run stays where it was after a short one.
void renderEightChannels96k(benchmark::State& state)
{
    home();
    const auto seconds = static_cast<double>(state.range(1));
    measure(
        state, 8, 96000.0, seconds,
        [seconds] { return std::make_unique<LoopedNoise>(8, 96000.0, static_cast<std::uint64_t>(seconds * 96000.0)); },
        [] { return std::make_unique<Discard>(); });
}

// Two seconds of many channels at 48 kHz from memory into a WAV file of 32-bit float or 16-bit
// integer samples (the second argument's bits): integer output should cost what float output does.
void renderIntoWav(benchmark::State& state)
{
    home();
    const auto numChannels = static_cast<int>(state.range(1));
    const auto path = home().file("out.wav");
    const auto format = OutputFormat::forPath(path, static_cast<int>(state.range(2)));
    state.SetLabel(format.description());
    measure(
        state, numChannels, 48000.0, 2.0,
        [numChannels] { return std::make_unique<LoopedNoise>(numChannels, 48000.0, 2 * 48000); },
        [&] { return std::make_unique<AudioFileWriter>(path, 48000.0, numChannels, format); });
}
} // namespace

BENCHMARK(renderOneMinute)->Arg(64)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderOneMinuteFileToFile)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderEightChannels96k)
    ->Args({ 512, 60 })
    ->Args({ 512, 3600 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK(renderIntoWav)->ArgsProduct({ { 512 }, { 16, 64 }, { 32, 16 } })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
