#include "ModuleTest.h"

#include <random>

namespace Signals
{
AudioData constant (int numChannels, double sampleRate, std::size_t frames, float level)
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign (static_cast<std::size_t> (numChannels), std::vector<float> (frames, level));
    return audio;
}

AudioData noise (int numChannels, double sampleRate, std::size_t frames, unsigned seed)
{
    std::mt19937 generator (seed);
    auto audio = constant (numChannels, sampleRate, frames, 0.0f);

    for (auto& channel : audio.channels)
        for (auto& sample : channel)
            sample = static_cast<float> (generator() % 20001) / 20000.0f - 0.5f;

    return audio;
}
} // namespace Signals
