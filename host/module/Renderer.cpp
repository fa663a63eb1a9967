#include "Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
constexpr auto idleInterval = std::chrono::milliseconds(10);
constexpr double progressAfterSeconds = 10.0;

class Progress
{
public:
    Progress(bool enabled, std::uint64_t totalIn, double sampleRateIn)
        : active(enabled && static_cast<double>(totalIn) > progressAfterSeconds * sampleRateIn),
          total(totalIn),
          sampleRate(sampleRateIn)
    {
    }

    void update(std::uint64_t done)
    {
        if (!active)
            return;

        const auto tenths = static_cast<int>(done * 10 / total);

        if (tenths > reported)
        {
            reported = tenths;
            std::fprintf(stderr, "zunhost: rendered %d%% (%.1f of %.1f s)\n", tenths * 10,
                         static_cast<double>(done) / sampleRate, static_cast<double>(total) / sampleRate);
        }
    }

private:
    bool active;
    std::uint64_t total;
    double sampleRate;
    int reported = 0;
};

// One block of planar audio, and the channel pointers the instance takes.
class BlockBuffer
{
public:
    BlockBuffer(int numChannels, std::size_t blockSize)
        : samples(static_cast<std::size_t>(numChannels) * blockSize),
          pointers(static_cast<std::size_t>(numChannels))
    {
        for (std::size_t c = 0; c < pointers.size(); ++c)
            pointers[c] = samples.data() + c * blockSize;
    }

    float* const* channels() noexcept { return pointers.data(); }

private:
    std::vector<float> samples;
    std::vector<float*> pointers;
};
} // namespace

std::uint64_t Renderer::render(PluginInstance& instance, AudioSource& input, AudioSink& output, const Options& options)
{
    auto scheduled = options.scheduled;
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const auto& a, const auto& b) { return a.sample < b.sample; });
    auto next = scheduled.begin();

    const auto frames = input.numFrames();
    const auto blockSize = static_cast<std::size_t>(std::max(options.blockSize, 1));
    BlockBuffer in(input.numChannels(), blockSize), out(input.numChannels(), blockSize);
    Progress progress(options.showProgress, frames, input.sampleRate());
    auto lastIdle = std::chrono::steady_clock::now();
    std::uint64_t position = 0;

    while (position < frames)
    {
        const auto length =
            input.read(in.channels(), static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, frames - position)));

        if (length == 0)
            break;

        for (; next != scheduled.end() && next->sample < position + length; ++next)
            instance.setNormalized(next->id, next->normalised);

        instance.process(in.channels(), out.channels(), static_cast<int>(length), static_cast<int64_t>(position));
        output.write(out.channels(), length);
        position += length;

        if (const auto now = std::chrono::steady_clock::now(); now - lastIdle >= idleInterval)
        {
            instance.idle();
            lastIdle = now;
        }

        progress.update(position);
    }

    return position;
}
