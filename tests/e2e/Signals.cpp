#include "ModuleTest.h"

#include "tests/support/Noise.h"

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
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = Noise::channels (numChannels, frames, seed);
    return audio;
}
} // namespace Signals
