/*
 * One scratch file per process is created on first use, in /dev/shm when it exists or else the
 * temporary folder, and removed at normal exit; each write truncates and refills it and returns
 * the same path.
 */
#include "ScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace zunfuzz
{
namespace
{
// Declared ahead because scratchPath registers it with atexit.
void removeScratchFile();

const std::string& scratchPath()
{
    // Made once and never destroyed, so the exit handler can still read the name.
    static const std::string* const path = [] {
        const auto folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
        auto* made = new std::string((folder / "zunfuzz.XXXXXX").string());
        // mkstemp fills in the XXXXXX in place and creates the file; later writes reopen it by
        // path.
        const int descriptor = ::mkstemp(made->data());
        if (descriptor < 0)
            throw std::runtime_error("cannot make a scratch file");
        ::close(descriptor);
        std::atexit(removeScratchFile);
        return made;
    }();
    return *path;
}

void removeScratchFile()
{
    std::remove(scratchPath().c_str());
}
} // namespace

const std::string& writeScratchFile(const uint8_t* data, size_t size)
{
    const auto& path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // An empty input skips fwrite and leaves a zero-byte file.
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        throw std::runtime_error("cannot write the scratch file");
    return path;
}
} // namespace zunfuzz
