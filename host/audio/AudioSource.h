#pragma once

#include "AudioMetadata.h"

#include <cstddef>
#include <cstdint>

// Audio that arrives in blocks, planar in single precision (the form in which the effect's process
// procedure takes it), so that a render holds only a block at a time whatever the length.
class AudioSource
{
public:
    virtual ~AudioSource() = default;

    virtual double sampleRate() const noexcept = 0;
    virtual int numChannels() const noexcept = 0;
    virtual std::uint64_t numFrames() const noexcept = 0;

    // Channel layout and text tags; none unless the audio came from a file that has them.
    virtual AudioMetadata metadata() const { return {}; }

    // Fills up to frames samples of each channel's buffer with the next audio and says how many it
    // filled: fewer than asked only at the end. Throws HostError when the audio cannot be read.
    virtual std::size_t read(float* const* channels, std::size_t frames) = 0;
};
