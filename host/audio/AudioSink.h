#pragma once

#include <cstddef>

// Takes audio block by block, planar in single precision.
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    // Throws HostError when the audio cannot be kept.
    virtual void write(const float* const* channels, std::size_t frames) = 0;
};
