#pragma once

#include <cstddef>
#include <vector>

// Planar audio in single precision, the form in which the effect's process procedure takes it.
struct AudioData
{
    double sampleRate = 0.0;
    std::vector<std::vector<float>> channels;

    int numChannels() const noexcept { return static_cast<int>(channels.size()); }
    std::size_t numFrames() const noexcept { return channels.empty() ? 0 : channels.front().size(); }
};
