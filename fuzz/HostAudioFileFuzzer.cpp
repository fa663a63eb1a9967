// Any bytes as the audio file given to zunhost render --in, read in blocks as a render reads it (a
// header may promise far more audio than the file holds). The reader either gives audio of a
// consistent shape or refuses with a HostError; anything else escaping it is a fault.
#include "ScratchFile.h"

#include "HostError.h"
#include "audio/AudioFileReader.h"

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
    constexpr std::size_t blockSize = 4096;

    try
    {
        const auto bytes = withoutSubChunkLists(data, size);
        AudioFileReader reader(zunfuzz::writeScratchFile(bytes.data(), bytes.size()));
        const auto channels = static_cast<std::size_t>(reader.numChannels());

        if (channels < 1 || !(reader.sampleRate() > 0.0) || !std::isfinite(reader.sampleRate()))
            std::abort();

        std::vector<std::vector<float>> block(channels, std::vector<float>(blockSize));
        std::vector<float*> pointers;
        for (auto& channel : block)
            pointers.push_back(channel.data());

        std::uint64_t total = 0;
        for (std::size_t got = blockSize; got == blockSize; total += got)
            got = reader.read(pointers.data(), blockSize);

        // What was read is the length the reader gives in the end, and no more than it gave at first.
        if (total != reader.numFrames() || total != reader.framesRead()
            || (reader.framesPromised() && total > *reader.framesPromised()))
            std::abort();
    }
    catch (const HostError&)
    {
    }
    return 0;
}
