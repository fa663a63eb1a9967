/*
 * Finds a header's frame count by reading its chunks with pread at fixed offsets, so the
 * descriptor's position is left untouched. framesOf picks the container from the first 16 bytes
 * and hands the matching walker a Header set to that container's byte order. Each walker follows
 * chunk sizes to the format and data fields, and turns the data's byte count into frames only
 * where every frame has one size. A short read, an unknown layout or unsized data gives no length.
 */
#include "DeclaredLength.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr int maxChunks = 4096; // far more than any real header; bounds a hostile one
constexpr std::uint32_t unknownSize = 0xFFFFFFFF;

class Header
{
public:
    Header(int fdIn, bool bigEndianIn) : fd(fdIn), bigEndian(bigEndianIn) {}

    // Reads exactly size bytes or fails: a partial pread is continued, an interrupted call is
    // retried, and end of file or an error returns false.
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t size) const
    {
        std::size_t done = 0;

        while (done < size)
        {
            const auto got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));

            if (got < 0 && errno == EINTR)
                continue;

            if (got <= 0)
                return false;

            done += static_cast<std::size_t>(got);
        }

        return true;
    }

    // Builds an unsigned value of up to 8 bytes in the header's byte order: bytes 01 02 read as
    // 0x0201 little-endian and 0x0102 big-endian.
    std::uint64_t number(const std::uint8_t* bytes, int size) const
    {
        std::uint64_t value = 0;

        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(bytes[bigEndian ? size - 1 - i : i]) << (8 * i);

        return value;
    }

private:
    int fd;
    bool bigEndian;
};

bool tagIs(const std::uint8_t* bytes, const char* tag)
{
    return std::memcmp(bytes, tag, 4) == 0;
}

// The data's size tells the frames only for linear samples, whose frames are all one size.
std::optional<std::uint64_t> linearFrames(std::uint64_t dataBytes, std::uint64_t channels, std::uint64_t bits,
                                          std::uint64_t blockAlign)
{
    // A block align that disagrees with channels times whole bytes per sample, as in compressed
    // formats, gives no count; 2 channels of 24 bits need 6.
    if (channels == 0 || blockAlign == 0 || blockAlign != channels * ((bits + 7) / 8))
        return std::nullopt;

    return dataBytes / blockAlign;
}

// RIFF and RIFX (WAV), RF64 and BW64 (WAV with 64-bit sizes in a ds64 chunk), and Wave64, whose
// chunks have 16-byte identifiers and 64-bit sizes that count their own header.
std::optional<std::uint64_t> waveFrames(const Header& header, bool sixtyFour, bool wave64)
{
    // Wave64 chunks have 16-byte identifiers, 8-byte sizes and 8-byte alignment; the others have
    // 4, 4 and 2.
    const std::uint64_t idSize = wave64 ? 16 : 4, sizeSize = wave64 ? 8 : 4, align = wave64 ? 8 : 2;
    std::uint64_t offset = wave64 ? 40 : 12, ds64Data = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint8_t head[24], body[16];

    for (int chunk = 0; chunk < maxChunks && header.read(offset, head, idSize + sizeSize); ++chunk)
    {
        const auto size = header.number(head + idSize, static_cast<int>(sizeSize));
        // A Wave64 size counts the chunk's 24-byte header, so a size of 1024 leaves 1000 bytes of
        // body; a size below 24 is taken as empty.
        const auto bodySize = wave64 ? (size >= 24 ? size - 24 : 0) : size;
        const auto bodyAt = offset + idSize + sizeSize;

        if (tagIs(head, "ds64") && header.read(bodyAt, body, 16))
        {
            // The ds64 chunk's 64-bit data size, at byte 8 of its body, used when the data chunk's
            // own size is all ones.
            ds64Data = header.number(body + 8, 8);
        }
        else if (tagIs(head, "fmt ") && header.read(bodyAt, body, 16))
        {
            // Channels, block align and bits per sample sit at bytes 2, 12 and 14 of the format
            // chunk.
            channels = header.number(body + 2, 2);
            blockAlign = header.number(body + 12, 2);
            bits = header.number(body + 14, 2);
        }
        else if (tagIs(head, "data"))
        {
            // A WAV file written as a stream says no size: 0 or all ones.
            if (sixtyFour && size == unknownSize)
                return linearFrames(ds64Data, channels, bits, blockAlign);

            if (!wave64 && (size == 0 || size == unknownSize))
                return std::nullopt;

            // Only the first data chunk counts; a fmt chunk after it is never read, and the zeros
            // left in its place give no length.
            return linearFrames(bodySize, channels, bits, blockAlign);
        }

        const auto next = bodyAt + bodySize;
        // Rounds up to the alignment: in WAV, a body ending at offset 23 moves the next chunk to
        // 24.
        offset = next + (align - next % align) % align;
    }

    return std::nullopt;
}

std::optional<std::uint64_t> aiffFrames(const Header& header)
{
    std::uint64_t offset = 12;
    std::uint8_t head[8], body[6];

    for (int chunk = 0; chunk < maxChunks && header.read(offset, head, 8); ++chunk)
    {
        if (tagIs(head, "COMM"))
            return header.read(offset + 8, body, 6) ? std::optional(header.number(body + 2, 4)) : std::nullopt;

        const auto size = header.number(head + 4, 4);
        // Chunks are padded to even length, so a chunk of size 7 advances 8 + 8 bytes.
        offset += 8 + size + (size & 1);
    }

    return std::nullopt;
}

std::optional<std::uint64_t> auFrames(const Header& header)
{
    std::uint8_t fields[24];

    if (!header.read(0, fields, 24))
        return std::nullopt;

    const auto size = header.number(fields + 8, 4), encoding = header.number(fields + 12, 4);
    const auto channels = header.number(fields + 20, 4);
    std::uint64_t bytes = 0;

    switch (encoding)
    {
        case 1:                    // mu-law
        case 2:                    // 8-bit
        case 27: bytes = 1; break; // A-law
        case 3: bytes = 2; break;
        case 4: bytes = 3; break;
        case 5:
        case 6: bytes = 4; break; // 32-bit integers, float
        case 7: bytes = 8; break; // double
        default: return std::nullopt;
    }

    if (size == unknownSize)
        return std::nullopt;

    return linearFrames(size, channels, bytes * 8, channels * bytes);
}
} // namespace

std::optional<std::uint64_t> DeclaredLength::framesOf(int fd)
{
    std::uint8_t start[16];

    if (!Header(fd, false).read(0, start, sizeof(start)))
        return std::nullopt;

    const auto form = [&](const char* tag, const char* kind) { return tagIs(start, tag) && tagIs(start + 8, kind); };
    constexpr std::uint8_t wave64Guid[] = { 'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                            0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 };

    if (form("RIFF", "WAVE"))
        return waveFrames(Header(fd, false), false, false);

    if (form("RIFX", "WAVE"))
        return waveFrames(Header(fd, true), false, false);

    if (form("RF64", "WAVE") || form("BW64", "WAVE"))
        return waveFrames(Header(fd, false), true, false);

    if (std::memcmp(start, wave64Guid, sizeof(wave64Guid)) == 0)
        return waveFrames(Header(fd, false), false, true);

    if (form("FORM", "AIFF") || form("FORM", "AIFC"))
        return aiffFrames(Header(fd, true));

    if (tagIs(start, ".snd"))
        return auFrames(Header(fd, true));

    return std::nullopt;
}
