#include "InstanceTiming.h"

#include "Renderer.h"
#include "audio/MemoryAudioSource.h"

#include <cmath>

namespace
{
// Room for whatever comes before the impulse (a linear-phase filter rings before it) and after it.
constexpr std::size_t impulseAt = 4096;
constexpr std::size_t impulseLength = 4 * impulseAt;

// An answer ends where it falls below -240 dBFS: far under any audio format's floor, far above the
// rounding of a transform that blurs the true zeros after it.
constexpr float silence = 1.0e-12f;

// Keeps the last frame at which any channel is still heard.
class LastHeard : public AudioSink
{
public:
    explicit LastHeard(int numChannelsIn) : numChannels(static_cast<std::size_t>(numChannelsIn)) {}

    void write(const float* const* channels, std::size_t frames) override
    {
        for (std::size_t c = 0; c < numChannels; ++c)
            for (std::size_t i = 0; i < frames; ++i)
                if (!(std::abs(channels[c][i]) < silence))
                    last = std::max(last, position + i);
        position += frames;
    }

    std::size_t last = 0;

private:
    std::size_t numChannels;
    std::size_t position = 0;
};
} // namespace

InstanceTiming InstanceTiming::of(PluginInstance& instance, double sampleRate)
{
    AudioData impulse;
    impulse.sampleRate = sampleRate;
    impulse.channels.assign(static_cast<std::size_t>(instance.numInputs()), std::vector<float>(impulseLength, 0.0f));
    for (auto& channel : impulse.channels)
        channel[impulseAt] = 1.0f;

    MemoryAudioSource source(impulse);
    LastHeard heard(instance.numOutputs());
    Renderer::render(instance, source, heard, {});

    InstanceTiming timing;
    timing.latencySamples = instance.controller().latency();
    timing.tailSamples = heard.last > impulseAt ? heard.last - impulseAt : 0;
    return timing;
}
