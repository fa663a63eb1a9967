// The per-user settings file holding any bytes at all. A processor must still be built (the user
// cannot otherwise open the plug-in), and the file it leaves behind must be a good one: a unit
// system chosen next is the one the following processor starts with.
#include "FuzzSupport.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
std::filesystem::path settingsFile()
{
    return std::filesystem::path(zunfuzz::configFolder()) / "Corvath" / "ZunMusic" / "ZunMusic.settings";
}

void writeSettings(const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(settingsFile().parent_path());
    std::ofstream out(settingsFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zunfuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeSettings(data, size);

    // Whatever the file held, the user's next choice must survive into the next instance. The
    // choice follows the input's first byte, so both unit systems are tried.
    const auto chosen = data != nullptr && size > 0 && (data[0] & 1) != 0 ? UnitSystem::Metric : UnitSystem::Imperial;
    {
        CvZunMusicAudioProcessor first;
        first.setUnitSystem(chosen);
    }
    const CvZunMusicAudioProcessor next;
    if (next.unitSystem.load() != chosen)
        std::abort();
    return 0;
}
