#include "Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
constexpr auto idleInterval = std::chrono::milliseconds (10);
constexpr double progressAfterSeconds = 10.0;

class Progress
{
public:
    Progress (bool enabled, std::size_t totalIn, double sampleRateIn)
        : active (enabled && static_cast<double> (totalIn) > progressAfterSeconds * sampleRateIn),
          total (totalIn), sampleRate (sampleRateIn) {}

    void update (std::size_t done)
    {
        if (! active)
            return;

        const auto tenths = static_cast<int> (done * 10 / total);

        if (tenths > reported)
        {
            reported = tenths;
            std::fprintf (stderr, "zunhost: rendered %d%% (%.1f of %.1f s)\n", tenths * 10,
                          static_cast<double> (done) / sampleRate, static_cast<double> (total) / sampleRate);
        }
    }

private:
    bool active;
    std::size_t total;
    double sampleRate;
    int reported = 0;
};
} // namespace

AudioData Renderer::render (PluginInstance& instance, const AudioData& input, const Options& options)
{
    AudioData output;
    output.sampleRate = input.sampleRate;
    output.channels.assign (input.channels.size(), std::vector<float> (input.numFrames(), 0.0f));

    auto scheduled = options.scheduled;
    std::stable_sort (scheduled.begin(), scheduled.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    auto next = scheduled.begin();

    const auto frames = input.numFrames();
    const auto blockSize = static_cast<std::size_t> (std::max (options.blockSize, 1));
    std::vector<const float*> inputs (input.channels.size());
    std::vector<float*> outputs (output.channels.size());
    Progress progress (options.showProgress, frames, input.sampleRate);
    auto lastIdle = std::chrono::steady_clock::now();

    for (std::size_t position = 0; position < frames; position += blockSize)
    {
        const auto length = std::min (blockSize, frames - position);

        for (; next != scheduled.end() && next->sample < position + length; ++next)
            instance.setNormalized (next->id, next->normalised);

        for (std::size_t c = 0; c < inputs.size(); ++c)
        {
            inputs[c] = input.channels[c].data() + position;
            outputs[c] = output.channels[c].data() + position;
        }

        instance.process (inputs.data(), outputs.data(), static_cast<int> (length), static_cast<int64_t> (position));

        if (const auto now = std::chrono::steady_clock::now(); now - lastIdle >= idleInterval)
        {
            instance.idle();
            lastIdle = now;
        }

        progress.update (position + length);
    }

    return output;
}
