#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole regular file; throws HostError with the reason when it cannot.
class InputFile
{
public:
    static std::vector<std::uint8_t> read(const std::string& path);
};
