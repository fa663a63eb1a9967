/*
 * Reads and writes RIFF WAVE files held whole in memory. read loads the file through InputFile and
 * walks its chunks with ByteReader. Each format chunk passes through readFormat and checkFormat,
 * and the first data chunk after one is converted, sample by sample with decodeSample, into one
 * float vector per channel. encode lays out a 32-bit float file in one byte vector with put and
 * putTag, using the extensible header above two channels, and write hands those bytes to
 * OutputFile. Every multi-byte value is read and written little-endian, whatever the host's byte
 * order.
 */
#include "WavFile.h"

#include "HostError.h"
#include "InputFile.h"
#include "OutputFile.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
constexpr std::uint16_t formatPcm        = 1;
constexpr std::uint16_t formatFloat      = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// The tail of the subformat identifier shared by the PCM and float subformats.
constexpr std::uint8_t subformatTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// A cursor over a range of a shared byte vector. Copies refer to the same vector but move
// independently. u16, u32, tagIs and bytesAre do not check bounds, so callers first ask has() for
// the bytes they need.
class ByteReader
{
public:
    ByteReader (const std::vector<std::uint8_t>& bytesIn, std::size_t beginIn, std::size_t endIn)
        : bytes (bytesIn), position (beginIn), end (endIn) {}

    std::size_t remaining() const noexcept  { return end - position; }
    std::size_t offset() const noexcept     { return position; }

    bool has (std::size_t count) const noexcept  { return remaining() >= count; }

    std::uint32_t u32()
    {
        // Little-endian: bytes 01 02 03 04 give 0x04030201.
        const auto value = static_cast<std::uint32_t> (bytes[position])
                         | static_cast<std::uint32_t> (bytes[position + 1]) << 8
                         | static_cast<std::uint32_t> (bytes[position + 2]) << 16
                         | static_cast<std::uint32_t> (bytes[position + 3]) << 24;
        position += 4;
        return value;
    }

    std::uint16_t u16()
    {
        const auto value = static_cast<std::uint16_t> (bytes[position] | bytes[position + 1] << 8);
        position += 2;
        return value;
    }

    bool tagIs (const char* tag) const noexcept  { return std::memcmp (&bytes[position], tag, 4) == 0; }
    bool bytesAre (const std::uint8_t* expected, std::size_t count) const noexcept
    {
        return std::memcmp (&bytes[position], expected, count) == 0;
    }

    // Clamps at the end rather than passing it, so skipping a pad byte that a file's last chunk
    // lacks just ends the walk.
    void skip (std::size_t count) noexcept  { position = count < remaining() ? position + count : end; }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t position, end;
};

struct Format
{
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// Takes the reader by value, so the caller's chunk reader stays at the chunk's start.
Format readFormat (ByteReader chunk, const std::string& path)
{
    if (! chunk.has (16))
        throw HostError (path + ": the format chunk is too short");

    Format format;
    format.tag = chunk.u16();
    format.channels = chunk.u16();
    format.sampleRate = chunk.u32();
    chunk.skip (4);   // byte rate, implied by the rest
    format.blockAlign = chunk.u16();
    format.bitsPerSample = chunk.u16();

    // In the extensible form the real sample type is the first two bytes of the subformat
    // identifier. When the remaining bytes differ from subformatTail, the tag becomes 0, which
    // checkFormat then refuses.
    if (format.tag == formatExtensible)
    {
        if (! chunk.has (24))
            throw HostError (path + ": the extensible format chunk is too short");

        chunk.skip (8);   // extension size, valid bits, channel mask
        const auto subformat = chunk.u16();
        format.tag = chunk.bytesAre (subformatTail, sizeof (subformatTail)) ? subformat : 0;
    }

    return format;
}

float decodeSample (const std::uint8_t* p, const Format& format)
{
    switch (format.bitsPerSample)
    {
        case 16:
            // Two bytes as a signed 16-bit value over 32768: bytes 00 80 give -32768, that is
            // -1.0.
            return static_cast<float> (static_cast<std::int16_t> (p[0] | p[1] << 8)) / 32768.0f;

        case 24:
        {
            // The three bytes go into the top of a 32-bit word, and the shift back down by 8
            // carries the sign: bytes FF FF FF give -1, so -1/8388608.
            const auto value = static_cast<std::int32_t> (static_cast<std::uint32_t> (p[0]) << 8
                                                          | static_cast<std::uint32_t> (p[1]) << 16
                                                          | static_cast<std::uint32_t> (p[2]) << 24) >> 8;
            return static_cast<float> (value) / 8388608.0f;
        }

        default:
        {
            const auto bits = static_cast<std::uint32_t> (p[0]) | static_cast<std::uint32_t> (p[1]) << 8
                            | static_cast<std::uint32_t> (p[2]) << 16 | static_cast<std::uint32_t> (p[3]) << 24;

            // The four bytes are copied bit for bit into the float, so byte order is settled by
            // the assembly above and not by the host.
            if (format.tag == formatFloat)
            {
                float value;
                std::memcpy (&value, &bits, sizeof (value));
                return value;
            }

            return static_cast<float> (static_cast<double> (static_cast<std::int32_t> (bits)) / 2147483648.0);
        }
    }
}

void checkFormat (const Format& format, const std::string& path)
{
    const bool pcm = format.tag == formatPcm
                  && (format.bitsPerSample == 16 || format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool ieee = format.tag == formatFloat && format.bitsPerSample == 32;

    if (! pcm && ! ieee)
        throw HostError (path + ": unsupported sample format (format " + std::to_string (format.tag) + ", "
                         + std::to_string (format.bitsPerSample) + " bits); use PCM of 16, 24 or 32 bits or 32-bit float");

    if (format.channels == 0)
        throw HostError (path + ": the file has no channels");

    if (format.sampleRate == 0)
        throw HostError (path + ": the sample rate is 0");

    // This also keeps blockAlign non-zero for the frame count in read, and makes each frame
    // exactly one sample per channel with no padding. For stereo 24-bit it must be 6.
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8))
        throw HostError (path + ": the block alignment does not match the channels and sample size");
}

void put (std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void putTag (std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}
} // namespace

AudioData WavFile::read (const std::string& path)
{
    const auto bytes = InputFile::read (path);
    ByteReader file (bytes, 0, bytes.size());

    if (! file.has (12) || ! file.tagIs ("RIFF"))
        throw HostError (path + ": not a WAV file");

    file.skip (8);

    if (! file.tagIs ("WAVE"))
        throw HostError (path + ": not a WAV file");

    file.skip (4);

    Format format;
    bool haveFormat = false;

    // A chunk header is an 8-byte tag and size. Fewer bytes left means the walk ends without a
    // data chunk.
    while (file.has (8))
    {
        const bool isFormat = file.tagIs ("fmt ");
        const bool isData = file.tagIs ("data");
        file.skip (4);
        const std::size_t size = file.u32();

        // A chunk claiming more bytes than remain is refused, so chunk readers never reach past
        // the file.
        if (size > file.remaining())
            throw HostError (path + ": a chunk runs past the end of the file (truncated?)");

        ByteReader chunk (bytes, file.offset(), file.offset() + size);

        if (isFormat)
        {
            format = readFormat (chunk, path);
            checkFormat (format, path);
            haveFormat = true;
        }
        else if (isData)
        {
            if (! haveFormat)
                throw HostError (path + ": the data chunk comes before the format chunk");

            AudioData audio;
            audio.sampleRate = format.sampleRate;
            // Bytes after the last whole frame are dropped: 10 bytes of stereo 16-bit data give 2
            // frames.
            const std::size_t frames = size / format.blockAlign;
            const std::size_t bytesPerSample = format.bitsPerSample / 8u;
            audio.channels.assign (format.channels, std::vector<float> (frames));

            for (std::size_t frame = 0; frame < frames; ++frame)
                for (std::size_t channel = 0; channel < format.channels; ++channel)
                    audio.channels[channel][frame] = decodeSample (&bytes[chunk.offset() + frame * format.blockAlign
                                                                          + channel * bytesPerSample], format);
            // Only the first data chunk after a format chunk is read; any chunks after it are
            // never looked at.
            return audio;
        }

        file.skip (size + (size & 1));   // chunks are padded to an even size
    }

    throw HostError (path + (haveFormat ? ": no data chunk" : ": no format chunk"));
}

std::vector<std::uint8_t> WavFile::encode (const AudioData& audio)
{
    const auto channels = static_cast<std::uint32_t> (audio.numChannels());
    const auto frames = audio.numFrames();
    // Above two channels the header uses the extensible form, 40 bytes of format rather than 18.
    const bool extensible = channels > 2;
    const std::uint32_t formatSize = extensible ? 40 : 18;
    const std::uint64_t dataSize = static_cast<std::uint64_t> (frames) * channels * 4;
    // Everything after the RIFF size field: the WAVE tag, the format chunk, a 4-byte fact chunk
    // and the data. For example, stereo with 48000 frames gives 384000 data bytes and 4 + 26 + 12
    // + 384008 = 384050.
    const std::uint64_t riffSize = 4 + (8 + formatSize) + (8 + 4) + (8 + dataSize);

    // The block alignment field is 16 bits and holds channels * 4, so at most 16383 channels fit.
    if (channels == 0 || channels > 0xFFFF / 4)
        throw HostError ("a WAV file cannot hold " + std::to_string (channels) + " channels");

    // The RIFF size field is 32 bits. Since the data size is smaller than riffSize, passing this
    // check also lets the frame count and data size below fit their 32-bit fields.
    if (riffSize > std::numeric_limits<std::uint32_t>::max())
        throw HostError ("the audio is too long for a WAV file");

    std::vector<std::uint8_t> out;
    out.reserve (static_cast<std::size_t> (riffSize) + 8);

    putTag (out, "RIFF");
    put (out, static_cast<std::uint32_t> (riffSize), 4);
    putTag (out, "WAVE");

    putTag (out, "fmt ");
    put (out, formatSize, 4);
    // The plain header gives the float tag directly; the extensible one gives its own tag here and
    // the float subformat further on.
    put (out, extensible ? formatExtensible : formatFloat, 2);
    put (out, channels, 2);
    put (out, static_cast<std::uint32_t> (audio.sampleRate), 4);
    put (out, static_cast<std::uint32_t> (audio.sampleRate) * channels * 4, 4);
    put (out, channels * 4, 2);
    put (out, 32, 2);
    put (out, extensible ? 22 : 0, 2);

    if (extensible)
    {
        put (out, 32, 2);   // valid bits
        put (out, 0, 4);    // no speaker positions claimed
        put (out, formatFloat, 2);
        out.insert (out.end(), std::begin (subformatTail), std::end (subformatTail));
    }

    // The fact chunk records the frame count.
    putTag (out, "fact");
    put (out, 4, 4);
    put (out, static_cast<std::uint32_t> (frames), 4);

    putTag (out, "data");
    put (out, static_cast<std::uint32_t> (dataSize), 4);

    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        for (const auto& channel : audio.channels)
        {
            std::uint32_t bits;
            // The float's bits are copied into an integer and written low byte first, giving
            // little-endian floats on any host.
            std::memcpy (&bits, &channel[frame], sizeof (bits));
            put (out, bits, 4);
        }
    }

    return out;
}

void WavFile::write (const std::string& path, const AudioData& audio)
{
    OutputFile::write (path, encode (audio));
}
