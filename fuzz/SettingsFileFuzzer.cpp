// The per-user settings file holding any bytes at all, read and written as a processor does at
// construction (the processor goes through this class alone): the read must end with a unit
// system (the user cannot otherwise open the plug-in), the file left behind must be a good
// one (a unit system chosen next is the one the following read gives), and a file that is not
// read whole keeps its bytes beside it.
#include "FuzzSupport.h"

#include "processor/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::filesystem::path settingsFile()
{
    return std::filesystem::path(zunfuzz::configFolder()) / "Corvath" / "ZunMusic" / "ZunMusic.settings";
}

std::filesystem::path keptAside()
{
    return settingsFile().string() + ".damaged";
}

std::string bytesIn(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The input alone in a fresh folder: nothing kept aside by an earlier input.
void writeSettings(const uint8_t* data, size_t size)
{
    std::filesystem::remove_all(settingsFile().parent_path());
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
        const SettingsFile first(zunfuzz::configFolder());
        first.save(first.load());
        if (std::filesystem::exists(keptAside())
            && bytesIn(keptAside()) != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
        first.save(chosen);
    }
    if (SettingsFile(zunfuzz::configFolder()).load() != chosen)
        std::abort();
    return 0;
}
