// Any bytes as the state file given to zunhost render --load-state. The reader either gives
// chunks that encode back to the very same bytes, or refuses with a HostError.
#include "ScratchFile.h"

#include "HostError.h"
#include "commands/StateFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const auto chunks = StateFile::read(zunfuzz::writeScratchFile(data, size));
        const auto encoded = StateFile::encode(chunks);
        if (encoded.size() != size || (size > 0 && std::memcmp(encoded.data(), data, size) != 0))
            std::abort();
    }
    catch (const HostError&)
    {
    }
    return 0;
}
