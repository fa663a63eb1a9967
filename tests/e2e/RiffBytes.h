#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// RIFF files built byte by byte, so that a test can hand the audio library exactly the header it
// means: sizes that lie, chunks in any order, either byte order (RIFX is RIFF big-endian).
namespace RiffBytes
{
using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& out, std::uint64_t value, int bytes, bool bigEndian = false)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

inline void putTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A chunk whose size field says `size` (its body's own size when not given), padded to an even length.
inline Bytes chunk(const char* tag, const Bytes& body, bool bigEndian = false, std::int64_t size = -1)
{
    Bytes out;
    putTag(out, tag);
    put(out, static_cast<std::uint32_t>(size < 0 ? static_cast<std::int64_t>(body.size()) : size), 4, bigEndian);
    out.insert(out.end(), body.begin(), body.end());

    if (body.size() % 2 != 0)
        out.push_back(0);

    return out;
}

// "RIFF" (or "RIFX" big-endian), the whole size, "WAVE" and the chunks.
inline Bytes riff(const std::vector<Bytes>& chunks, bool bigEndian = false)
{
    Bytes body;
    putTag(body, "WAVE");

    for (const auto& each : chunks)
        body.insert(body.end(), each.begin(), each.end());

    Bytes out;
    putTag(out, bigEndian ? "RIFX" : "RIFF");
    put(out, static_cast<std::uint32_t>(body.size()), 4, bigEndian);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The format of a WAV file's samples, and the samples' bytes.
struct WavLayout
{
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 2;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bits = 16;
    bool extensible = false;
    Bytes data;
};

// The body of the "fmt " chunk of the layout, WAVE_FORMAT_EXTENSIBLE when asked.
inline Bytes fmtChunk(const WavLayout& layout, bool bigEndian = false)
{
    Bytes fmt;
    put(fmt, layout.extensible ? 0xFFFE : layout.formatTag, 2, bigEndian);
    put(fmt, layout.channels, 2, bigEndian);
    put(fmt, layout.sampleRate, 4, bigEndian);
    put(fmt, layout.sampleRate * layout.channels * layout.bits / 8, 4, bigEndian);
    put(fmt, layout.channels * layout.bits / 8u, 2, bigEndian);
    put(fmt, layout.bits, 2, bigEndian);

    if (layout.extensible)
    {
        put(fmt, 22, 2, bigEndian);
        put(fmt, layout.bits, 2, bigEndian);
        put(fmt, 3, 4, bigEndian);
        put(fmt, layout.formatTag, 2, bigEndian);
        const std::uint8_t tail[14] = { 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 };
        fmt.insert(fmt.end(), tail, tail + 14);
    }

    return fmt;
}

inline void save(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace RiffBytes
