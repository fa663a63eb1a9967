/*
 * Builds a fixed stereo test signal: each channel has an event every half second, alternating a
 * 0.9 click with a burst of uniform noise. The right channel starts a quarter second later.
 */
#include "tools/TestSignal.h"

#include <cmath>
#include <random>

std::vector<std::vector<double>> TestSignal::make(int sampleRate, double seconds)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    const auto halfSecond = static_cast<std::size_t>(sampleRate / 2);
    const auto burstLength = static_cast<std::size_t>(sampleRate / 5);

    // A fixed seed gives the same noise on every run, so the output files can be compared.
    std::mt19937 generator(2024);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);

    std::vector<std::vector<double>> channels(2, std::vector<double>(frames, 0.0));
    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        // At 48000 Hz, halfSecond is 24000, so the right channel starts at frame 12000 (0.25 s).
        // Each burst is 9600 frames (0.2 s) long.
        const std::size_t offset = c * halfSecond / 2;
        for (std::size_t start = offset, event = 0; start < frames; start += halfSecond, ++event)
        {
            if (event % 2 == 0)
                channels[c][start] = 0.9;
            else
                for (std::size_t i = start; i < std::min(frames, start + burstLength); ++i)
                    channels[c][i] = noise(generator);
        }
    }
    return channels;
}
