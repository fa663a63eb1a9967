#include "HostError.h"
#include "PngWriter.h"
#include "TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

namespace
{
RgbImage readPng (const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    RgbImage result;

    if (png_image_begin_read_from_file (&image, path.c_str()) == 0)
        return result;

    image.format = PNG_FORMAT_RGB;
    result.width = static_cast<int> (image.width);
    result.height = static_cast<int> (image.height);
    result.pixels.resize (PNG_IMAGE_SIZE (image));
    png_image_finish_read (&image, nullptr, result.pixels.data(), 0, nullptr);
    return result;
}
} // namespace

TEST (PngWriter, WritesPixelsThatReadBackExactly)
{
    TemporaryFolder folder;
    RgbImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = { 255, 0, 0,  0, 255, 0,  0, 0, 255,
                     1, 2, 3,    250, 251, 252,  128, 64, 32 };

    PngWriter::write (folder.file ("a.png"), image);
    const auto back = readPng (folder.file ("a.png"));

    EXPECT_EQ (back.width, 3);
    EXPECT_EQ (back.height, 2);
    EXPECT_EQ (back.pixels, image.pixels);

    EXPECT_THROW (PngWriter::write (folder.file ("b.png"), RgbImage {}), HostError);
    EXPECT_THAT (folder.names(), testing::ElementsAre ("a.png"));
}
