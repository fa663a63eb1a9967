// The host's readers take a path: each input is written to one scratch file in memory-backed
// storage where there is some, and read back from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zunfuzz
{
// Replaces the scratch file's contents with the bytes and returns its path.
const std::string& writeScratchFile(const uint8_t* data, size_t size);
} // namespace zunfuzz
