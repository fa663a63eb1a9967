#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a whole file so that no reader ever sees it half written: the bytes go to a temporary
// file beside the target, which is flushed to disk and then renamed over it.
class OutputFile
{
public:
    static void write (const std::string& path, const std::vector<std::uint8_t>& bytes);
};
