// Renders a minute of stereo 48 kHz audio through the module the way zunhost renders a file: the
// module loaded and registered, one instance initialised, the audio streamed block by block with
// the host's per-block work (requests, packets, idle calls). The real-time factor is minutes of
// audio per minute of wall-clock time.
#include "module/PluginInstance.h"
#include "module/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double seconds = 60.0;

AudioData oneMinuteOfNoise()
{
    std::mt19937 generator (7);
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign (2, std::vector<float> (static_cast<std::size_t> (seconds * sampleRate)));

    for (auto& channel : audio.channels)
        for (auto& sample : channel)
            sample = static_cast<float> (generator() % 20001) / 20000.0f - 0.5f;

    return audio;
}

// The effect keeps a settings file in HOME (under XDG_CONFIG_HOME when that is set); the benchmark
// keeps it out of the user's.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zunhost-bench-XXXXXX").string();

        if (::mkdtemp (pattern.data()) != nullptr)
        {
            path = pattern;
            ::setenv ("HOME", pattern.c_str(), 1);
            ::unsetenv ("XDG_CONFIG_HOME");
        }
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

private:
    std::filesystem::path path;
};

void renderOneMinute (benchmark::State& state)
{
    static const TemporaryHome home;
    static const auto input = oneMinuteOfNoise();

    PluginModule module (ZUN_MODULE_BUNDLE);
    PluginInstance instance (module, { 2, sampleRate, false });
    Renderer::Options options;
    options.blockSize = static_cast<int> (state.range (0));

    std::chrono::duration<double> rendering {};

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto output = Renderer::render (instance, input, options);
        rendering += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (output.channels.front().data());
    }

    state.counters["realtime_factor"] = seconds * static_cast<double> (state.iterations()) / rendering.count();
}
} // namespace

BENCHMARK (renderOneMinute)->Arg (64)->Arg (512)->Arg (1024)->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
