// Any bytes as the audio file given to zunhost render --in. The reader either gives audio of a
// consistent shape or refuses with a HostError; anything else escaping it is a fault.
#include "ScratchFile.h"

#include "HostError.h"
#include "audio/AudioFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto audio = AudioFile::read(zunfuzz::writeScratchFile(data, size));
        if (audio.numChannels() < 1 || !(audio.sampleRate > 0.0) || !std::isfinite(audio.sampleRate))
            std::abort();
        for (const auto& channel : audio.channels)
            if (channel.size() != audio.numFrames())
                std::abort();
    }
    catch (const HostError&)
    {
    }
    return 0;
}
