#pragma once

#include <cstddef>
#include <random>
#include <vector>

// White noise that every run reproduces from its seed: steps of 1/20000 within [-0.5, 0.5].
namespace Noise
{
template <typename Sample>
std::vector<Sample> samples(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<Sample> result(count);

    for (auto& sample : result)
        sample = static_cast<Sample>(generator() % 20001) / static_cast<Sample>(20000) - static_cast<Sample>(0.5);

    return result;
}

// numChannels channels of frames samples each, drawn one channel after the other.
inline std::vector<std::vector<float>> channels(int numChannels, std::size_t frames, unsigned seed)
{
    const auto all = samples<float>(frames * static_cast<std::size_t>(numChannels), seed);
    std::vector<std::vector<float>> result;

    for (std::size_t start = 0; result.size() < static_cast<std::size_t>(numChannels); start += frames)
        result.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(start),
                            all.begin() + static_cast<std::ptrdiff_t>(start + frames));

    return result;
}
} // namespace Noise
