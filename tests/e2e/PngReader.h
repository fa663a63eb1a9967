#pragma once

#include "window/RgbImage.h"

#include <png.h>
#include <string>

// Reads a PNG file as RGB; an empty image when it is not one.
inline RgbImage readPng(const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    RgbImage result;

    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return result;

    image.format = PNG_FORMAT_RGB;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));

    if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0)
        return {};

    return result;
}
