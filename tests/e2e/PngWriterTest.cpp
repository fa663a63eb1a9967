/*
 * Writes a 3-by-2 RGB image to PNG and reads it back through readPng, expecting the same size and
 * bytes, then expects that writing an empty image throws HostError and leaves no file behind.
 */
#include "commands/PngWriter.h"
#include "HostError.h"
#include "PngReader.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(PngWriter, WritesPixelsThatReadBackExactly)
{
    TemporaryFolder folder;
    RgbImage image;
    image.width = 3;
    image.height = 2;
    // Three bytes per pixel, so 3 × 2 pixels take 18 values, row by row.
    image.pixels = { 255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 251, 252, 128, 64, 32 };

    PngWriter::write(folder.file("a.png"), image);
    const auto back = readPng(folder.file("a.png"));

    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);

    EXPECT_THROW(PngWriter::write(folder.file("b.png"), RgbImage {}), HostError);
    EXPECT_THAT(folder.names(), testing::ElementsAre("a.png"));
}
