/*
 * Copies frames from the stored audio at a running position; near the end a read returns fewer
 * frames, then 0.
 */
#include "MemoryAudioSource.h"

#include <algorithm>

std::size_t MemoryAudioSource::read(float* const* channels, std::size_t frames)
{
    const auto count = std::min(frames, audio.numFrames() - position);

    for (std::size_t c = 0; c < audio.channels.size(); ++c)
        std::copy_n(audio.channels[c].data() + position, count, channels[c]);

    position += count;
    return count;
}
