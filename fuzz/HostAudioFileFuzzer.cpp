// Any bytes as the audio file given to zunhost render --in. The reader either gives audio of a
// consistent shape or refuses with a HostError; anything else escaping it is a fault.
#include "ScratchFile.h"

#include "HostError.h"
#include "audio/AudioFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// libsndfile's walk of the sub-chunks of a LIST or INFO chunk can turn for ever without reading on
// (sizes that wrap its bounds check jump back onto sub-chunks already read). zunhost bounds that by
// processor time and ends; here it would only stop the fuzzer. So those markers never reach the
// library: each is renamed by one letter, which keeps the chunk where it was for our own reading
// of the header, and the library skips it as a chunk it does not know.
std::vector<uint8_t> withoutSubChunkLists(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    constexpr std::array<std::array<uint8_t, 4>, 2> markers { { { 'L', 'I', 'S', 'T' }, { 'I', 'N', 'F', 'O' } } };

    for (const auto& marker : markers)
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), marker.begin(), marker.end())) != bytes.end();)
            *(at + 3) = static_cast<uint8_t>(std::tolower(*(at + 3)));

    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto bytes = withoutSubChunkLists(data, size);
        const auto audio = AudioFile::read(zunfuzz::writeScratchFile(bytes.data(), bytes.size()));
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
