#include "Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
constexpr auto idleInterval = std::chrono::milliseconds(10);
constexpr double progressAfterSeconds = 10.0;
constexpr double preRollSeconds = 0.25;

// A line on stderr updated in place as the render goes, for a person watching at a terminal; cleared
// at the end (or on failure), so that the closing line or the error takes its place.
class Progress
{
public:
    Progress(bool enabled, std::uint64_t totalIn, double sampleRateIn)
        : active(enabled && static_cast<double>(totalIn) > progressAfterSeconds * sampleRateIn),
          total(totalIn),
          sampleRate(sampleRateIn)
    {
    }

    ~Progress()
    {
        if (width > 0)
            std::fprintf(stderr, "\r%*s\r", width, "");
    }

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::uint64_t done)
    {
        if (!active)
            return;

        const auto percent = static_cast<int>(done * 100 / total);

        if (percent > reported)
        {
            reported = percent;
            width = std::max(width, std::fprintf(stderr, "\rzunhost: rendered %d%% (%.1f of %.1f s)", percent,
                                                 static_cast<double>(done) / sampleRate,
                                                 static_cast<double>(total) / sampleRate)
                                        - 1);
        }
    }

private:
    bool active;
    std::uint64_t total;
    double sampleRate;
    int reported = 0;
    int width = 0; // of the longest line shown, without its carriage return
};

// One block of planar audio, and the channel pointers the instance takes.
class BlockBuffer
{
public:
    BlockBuffer(int numChannels, std::size_t blockSizeIn)
        : blockSize(blockSizeIn),
          samples(static_cast<std::size_t>(numChannels) * blockSize),
          pointers(static_cast<std::size_t>(numChannels)),
          offsetPointers(pointers.size())
    {
        for (std::size_t c = 0; c < pointers.size(); ++c)
            pointers[c] = samples.data() + c * blockSize;
    }

    float* const* channels() noexcept { return pointers.data(); }

    // The channels from frame `offset` on.
    const float* const* channelsFrom(std::size_t offset) noexcept
    {
        for (std::size_t c = 0; c < pointers.size(); ++c)
            offsetPointers[c] = pointers[c] + offset;
        return offsetPointers.data();
    }

    // Silence from frame `from` to the end of the block.
    void clearFrom(std::size_t from) noexcept
    {
        for (float* channel : pointers)
            std::fill(channel + std::min(from, blockSize), channel + blockSize, 0.0f);
    }

private:
    std::size_t blockSize;
    std::vector<float> samples;
    std::vector<float*> pointers;
    std::vector<const float*> offsetPointers;
};

// The instance's idle calls, every few milliseconds of the render.
class Idler
{
public:
    explicit Idler(PluginInstance& instanceIn) : instance(instanceIn) {}

    void tick()
    {
        if (const auto now = std::chrono::steady_clock::now(); now - last >= idleInterval)
        {
            instance.idle();
            last = now;
        }
    }

private:
    PluginInstance& instance;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};
} // namespace

std::uint64_t Renderer::preRollFrames(double sampleRate, int blockSize) noexcept
{
    const double seconds = std::isfinite(sampleRate) && sampleRate > 0.0 ? preRollSeconds * sampleRate : 0.0;
    return static_cast<std::uint64_t>(std::max(blockSize, 1)) + static_cast<std::uint64_t>(std::ceil(seconds));
}

std::uint64_t Renderer::render(PluginInstance& instance, AudioSource& input, AudioSink& output, const Options& options)
{
    const auto blockSize = static_cast<std::size_t>(std::max(options.blockSize, 1));
    BlockBuffer in(input.numChannels(), blockSize), out(input.numChannels(), blockSize);
    Idler idler(instance);

    // Silence before the render, at positions before its start, as a host's pre-roll plays.
    in.clearFrom(0);
    const auto preRoll = preRollFrames(input.sampleRate(), options.blockSize);
    for (std::uint64_t done = 0; done < preRoll;)
    {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, preRoll - done));
        instance.process(in.channels(), out.channels(), static_cast<int>(length),
                         -static_cast<int64_t>(preRoll - done));
        done += length;
        idler.tick();
    }

    // The input and then the latency's worth of silence, in blocks of the same size throughout but
    // cut where a scheduled value must arrive; the output drops the latency's worth from its start.
    const auto latency = static_cast<std::uint64_t>(std::max(instance.controller().latency(), 0));
    const auto schedule = handOvers(options.scheduled, latency, instance.offline());
    auto next = schedule.begin();
    auto frames = input.numFrames();
    Progress progress(options.showProgress, frames, input.sampleRate());
    std::uint64_t position = 0;

    while (position < frames + latency)
    {
        auto blockEnd = std::min<std::uint64_t>((position / blockSize + 1) * blockSize, frames + latency);
        for (auto due = next; due != schedule.end(); ++due)
            if (const auto cut = due->cutBefore > position ? due->cutBefore : due->end; cut > position)
            {
                blockEnd = std::min(blockEnd, cut);
                break;
            }

        const auto length = static_cast<std::size_t>(blockEnd - position);
        std::size_t fromInput = 0;

        if (position < frames)
        {
            const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, frames - position));
            fromInput = input.read(in.channels(), wanted);

            // An input shorter than it said ends where it ends.
            if (fromInput < wanted)
                frames = position + fromInput;
        }

        in.clearFrom(fromInput);

        for (; next != schedule.end() && next->end <= blockEnd; ++next)
            instance.setNormalized(next->setting->id, next->setting->normalised);

        instance.process(in.channels(), out.channels(), static_cast<int>(length), static_cast<int64_t>(position));

        const auto end = std::min<std::uint64_t>(blockEnd, frames + latency);
        if (end > latency)
        {
            const auto skip = static_cast<std::size_t>(latency > position ? latency - position : 0);
            output.write(out.channelsFrom(skip), static_cast<std::size_t>(end - position) - skip);
        }

        position = blockEnd;
        idler.tick();
        progress.update(std::min(position, frames));
    }

    return frames;
}

std::vector<Renderer::HandOver> Renderer::handOvers(const std::vector<ScheduledSetting>& scheduled,
                                                    std::uint64_t latency, bool offline)
{
    std::vector<HandOver> schedule;

    for (const auto& setting : scheduled)
    {
        // The effect's own sample that output sample `sample` is.
        const auto at = setting.sample + latency;
        HandOver handOver;
        handOver.setting = &setting;

        if (offline)
        {
            handOver.end = at;
            handOver.cutBefore = at > 0 ? at - 1 : 0;
        }
        else
        {
            // A value due at the render's very first sample with no latency can only come a sample late.
            handOver.end = at > 0 ? at - 1 : 0;
        }

        schedule.push_back(handOver);
    }

    std::stable_sort(schedule.begin(), schedule.end(), [](const auto& a, const auto& b) { return a.end < b.end; });
    return schedule;
}
