/*
 * Encodes an RGB image to PNG in memory with libpng, whose write callback appends each chunk to a
 * byte vector, and hands the finished bytes to OutputFile::write. The image's size is checked
 * first, the libpng structures are always destroyed, and nothing is written unless the whole
 * encoding succeeded.
 */
#include "PngWriter.h"

#include "HostError.h"
#include "audio/OutputFile.h"

#include <csetjmp>
#include <png.h>

namespace
{
void appendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp)
{
}

// Encodes into memory; false when libpng reports an error (it returns here through longjmp, so
// this function holds nothing that needs a destructor).
bool encode(const RgbImage& image, std::vector<std::uint8_t>& out, png_structp png, png_infop info)
{
    // libpng jumps back here on any error, making setjmp return non-zero, so the function reports
    // false.
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_write_fn(png, &out, appendToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    // Each row is width × 3 bytes, one byte per channel, eight-bit RGB as the header declares.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png,
                      image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);

    png_write_end(png, info);
    return true;
}
} // namespace

void PngWriter::write(const std::string& path, const RgbImage& image)
{
    // Refuses a zero or negative size, and pixel data that is not exactly width × height × 3
    // bytes.
    if (image.width <= 0 || image.height <= 0
        || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        throw HostError("cannot write " + path + ": the image is empty");

    auto png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto info = png != nullptr ? png_create_info_struct(png) : nullptr;

    std::vector<std::uint8_t> out;
    const bool encoded = info != nullptr && encode(image, out, png, info);
    // Destroyed whether or not encoding succeeded; no info structure is passed when none was made.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);

    if (!encoded)
        throw HostError("cannot write " + path + ": PNG encoding failed");

    OutputFile::write(path, out);
}
