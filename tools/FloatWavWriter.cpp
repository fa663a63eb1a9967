#include "tools/FloatWavWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
void put16(std::ofstream& out, std::uint16_t value)
{
    const unsigned char bytes[2] = { static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8) };
    out.write(reinterpret_cast<const char*>(bytes), 2);
}

void put32(std::ofstream& out, std::uint32_t value)
{
    const unsigned char bytes[4] = { static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                     static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24) };
    out.write(reinterpret_cast<const char*>(bytes), 4);
}
}  // namespace

bool FloatWavWriter::write(const std::string& path, const std::vector<std::vector<double>>& channels, int sampleRate,
                           std::string& error)
{
    if (channels.empty() || sampleRate <= 0)
    {
        error = "nothing to write";
        return false;
    }
    const std::size_t frames = channels.front().size();
    for (const auto& channel : channels)
        if (channel.size() != frames)
        {
            error = "channels of different lengths";
            return false;
        }

    const auto numChannels = static_cast<std::uint16_t>(channels.size());
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(frames) * numChannels * 4u;
    if (dataBytes > 0xFFFFFF00u)
    {
        error = "too long for a WAV file";
        return false;
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (! out)
    {
        error = std::strerror(errno);
        return false;
    }

    // RIFF header, an 18-byte format chunk for IEEE float (format 3), the fact chunk non-PCM data
    // carries, then the samples, frame by frame.
    out.write("RIFF", 4);
    put32(out, static_cast<std::uint32_t>(4 + (8 + 18) + (8 + 4) + 8 + dataBytes));
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 18);
    put16(out, 3);
    put16(out, numChannels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * numChannels * 4u);
    put16(out, static_cast<std::uint16_t>(numChannels * 4u));
    put16(out, 32);
    put16(out, 0);
    out.write("fact", 4);
    put32(out, 4);
    put32(out, static_cast<std::uint32_t>(frames));
    out.write("data", 4);
    put32(out, static_cast<std::uint32_t>(dataBytes));

    for (std::size_t i = 0; i < frames; ++i)
        for (const auto& channel : channels)
        {
            const auto sample = static_cast<float>(channel[i]);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &sample, sizeof bits);
            put32(out, bits);
        }

    out.flush();
    if (! out)
    {
        error = "write failed";
        return false;
    }
    return true;
}
