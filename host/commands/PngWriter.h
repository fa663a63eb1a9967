#pragma once

#include "window/RgbImage.h"

#include <string>

// Saves an RGB image as a PNG file, replacing the file in one step (see OutputFile).
class PngWriter
{
public:
    static void write(const std::string& path, const RgbImage& image);
};
