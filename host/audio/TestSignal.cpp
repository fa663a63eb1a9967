/*
 * Builds the fixed test input: silent stereo at TestSignal's rate and length, with one event every
 * quarter second that alternates between a click and a noise burst and switches channel every
 * second event. Each call makes a fresh noise generator with the same seed, so every call returns
 * identical samples.
 */
#include "TestSignal.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr double eventSpacingSeconds = 0.25;
constexpr double burstSeconds = 0.05;
constexpr double fadeSeconds = 0.005;
constexpr float clickLevel = 0.9f;
constexpr float burstLevel = 0.5f;

// A small fixed generator, so that the signal does not depend on the standard library's engines.
class NoiseGenerator
{
public:
    // Shift-and-xor steps on the 64-bit state, which must not start at zero or it stays zero; the
    // top 53 bits over 2^53 lie in [0, 1), which is then mapped to [-1, 1).
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<float>(static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0);
    }

private:
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
};

void addBurst(std::vector<float>& channel, std::size_t start, NoiseGenerator& noise)
{
    const auto length = static_cast<std::size_t>(burstSeconds * TestSignal::sampleRate);
    const auto fade = static_cast<std::size_t>(fadeSeconds * TestSignal::sampleRate);

    for (std::size_t i = 0; i < length && start + i < channel.size(); ++i)
    {
        // A linear fade at both ends: at 48 kHz a burst is 2400 samples with a 240-sample fade, so
        // samples 120 and 2279 are at half level.
        const auto edge = std::min(i, length - 1 - i);
        const float envelope = edge < fade ? static_cast<float>(edge) / static_cast<float>(fade) : 1.0f;
        channel[start + i] += burstLevel * envelope * noise.next();
    }
}
} // namespace

AudioData TestSignal::make()
{
    AudioData audio;
    audio.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t>(lengthSeconds * sampleRate);
    audio.channels.assign(2, std::vector<float>(frames, 0.0f));

    NoiseGenerator noise;
    const auto spacing = static_cast<std::size_t>(eventSpacingSeconds * sampleRate);

    // Events every 250 ms: a click, then a burst, each on the left channel first and then on the right.
    for (std::size_t event = 0; (event + 1) * spacing < frames; ++event)
    {
        const auto start = (event + 1) * spacing;
        // Events 0 and 1 go to the left channel, 2 and 3 to the right, and so on; with 192000
        // frames the first event starts at frame 12000 and the last, event 14, at 180000.
        auto& channel = audio.channels[(event / 2) % 2];

        if (event % 2 == 0)
            channel[start] = clickLevel;
        else
            addBurst(channel, start, noise);
    }

    return audio;
}
