#pragma once

#include <cstdint>
#include <vector>

// 8-bit RGB pixels, row by row from the top.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes
};
