#pragma once

#include "module/SavedChunk.h"

#include <string>
#include <vector>

// The host's file of an instance's saved chunks: "ZUNSTATE", a format version (1) and the number of
// chunks, then for each its identifier, version, name and data, all integers as 32-bit little-endian.
class StateFile
{
public:
    static std::vector<uint8_t> encode(const std::vector<SavedChunk>& chunks);
    static void write(const std::string& path, const std::vector<SavedChunk>& chunks);

    // Throws HostError when the file is missing, unreadable or not a complete state file.
    static std::vector<SavedChunk> read(const std::string& path);
};
