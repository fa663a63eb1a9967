/*
 * Builds WAV files byte by byte from a WavLayout and checks WavFile against them. put, putTag,
 * chunk and riff assemble a RIFF image: a format chunk, an odd-sized LIST chunk and the data
 * chunk. save writes that image to a TemporaryFolder. The tests then check four things: read
 * decodes each supported sample layout into planar floats, write round-trips floats bit for bit,
 * read refuses malformed files with a HostError naming the reason, and write leaves either the
 * finished file or nothing.
 */
#include "audio/WavFile.h"
#include "HostError.h"
#include "TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Writes the low `bytes` bytes of value least significant first, as RIFF requires; for example
// put(out, 44100, 4) appends 0x44, 0xAC, 0x00, 0x00.
void put (Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

// Copies exactly four characters and no terminator, so tag must hold at least four.
void putTag (Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (tag[i]));
}

// Defaults describe 16-bit stereo PCM at 44100 Hz; formatTag 1 is integer PCM and 3 is IEEE float,
// and data holds the interleaved sample bytes as they go into the file.
struct WavLayout
{
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 2;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bits = 16;
    bool extensible = false;
    Bytes data;
};

// Fields follow the WAV format chunk order, with byte rate and block alignment derived from the
// layout: for 16-bit stereo at 44100 Hz that is 176400 bytes per second and 4 bytes per frame.
Bytes fmtChunk (const WavLayout& layout)
{
    Bytes fmt;
    put (fmt, layout.extensible ? 0xFFFE : layout.formatTag, 2);
    put (fmt, layout.channels, 2);
    put (fmt, layout.sampleRate, 4);
    put (fmt, layout.sampleRate * layout.channels * layout.bits / 8, 4);
    put (fmt, layout.channels * layout.bits / 8u, 2);
    put (fmt, layout.bits, 2);

    // The extensible form writes 0xFFFE as the tag and then a 22-byte extension: valid bits, a
    // channel mask of 3, and the real tag followed by fixed bytes, so the reader must take the
    // format from the extension.
    if (layout.extensible)
    {
        put (fmt, 22, 2);
        put (fmt, layout.bits, 2);
        put (fmt, 3, 4);
        put (fmt, layout.formatTag, 2);
        const std::uint8_t tail[14] = { 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 };
        fmt.insert (fmt.end(), tail, tail + 14);
    }

    return fmt;
}

// The size field counts only the body; an odd body gets one pad byte so the next chunk starts on
// an even offset, for example a 5-byte LIST chunk takes 14 bytes in all.
Bytes chunk (const char* tag, const Bytes& body)
{
    Bytes out;
    putTag (out, tag);
    put (out, static_cast<std::uint32_t> (body.size()), 4);
    out.insert (out.end(), body.begin(), body.end());

    if (body.size() % 2 != 0)
        out.push_back (0);

    return out;
}

// The RIFF size counts the "WAVE" form type and every chunk that follows it, but not the 8-byte
// RIFF header itself.
Bytes riff (const std::vector<Bytes>& chunks)
{
    Bytes body;
    putTag (body, "WAVE");

    for (const auto& c : chunks)
        body.insert (body.end(), c.begin(), c.end());

    Bytes out;
    putTag (out, "RIFF");
    put (out, static_cast<std::uint32_t> (body.size()), 4);
    out.insert (out.end(), body.begin(), body.end());
    return out;
}

// The 5-byte LIST chunk sits between format and data, so every decode test also makes the reader
// skip an unknown chunk and its pad byte.
Bytes wav (const WavLayout& layout)
{
    return riff ({ chunk ("fmt ", fmtChunk (layout)), chunk ("LIST", Bytes (5, 'x')), chunk ("data", layout.data) });
}

void save (const std::string& path, const Bytes& bytes)
{
    std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (bytes.data()),
                                                  static_cast<std::streamsize> (bytes.size()));
}

// The float bit patterns go through put, so they are stored little-endian whatever the host's byte
// order.
Bytes floatBytes (std::initializer_list<float> values)
{
    Bytes out;

    for (float v : values)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, 4);
        put (out, bits, 4);
    }

    return out;
}

struct DecodeCase
{
    const char* name;
    WavLayout layout;
    std::vector<float> left, right;
};
} // namespace

TEST (WavFile, DecodesEverySupportedSampleFormatInterleavedAsPlanar)
{
    // Integer samples are expected scaled by 2^(bits-1). For pcm16, bytes 00 80 are -32768, which
    // gives -1.0, and 00 40 are 16384, which gives 0.5. For pcm24, FF FF FF is -1, which gives
    // -1/8388608, and 00 00 C0 is -4194304, which gives -0.5. Samples alternate left, right.
    const DecodeCase cases[] = {
        { "pcm16", { 1, 2, 44100, 16, false, { 0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x00 } },
          { -1.0f, 32767.0f / 32768.0f }, { 0.5f, 0.0f } },
        { "pcm24", { 1, 2, 96000, 24, false, { 0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0 } },
          { -1.0f, -1.0f / 8388608.0f }, { 0.5f, -0.5f } },
        { "pcm32", { 1, 2, 48000, 32, false, { 0, 0, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0, 0xC0, 1, 0, 0, 0 } },
          { -1.0f, -0.5f }, { 0.5f, static_cast<float> (1.0 / 2147483648.0) } },
        { "float32", { 3, 2, 22050, 32, false, floatBytes ({ 0.25f, -0.75f, 1.5f, -2.0f }) },
          { 0.25f, 1.5f }, { -0.75f, -2.0f } },
        { "extensible pcm16", { 1, 2, 44100, 16, true, { 0x00, 0x40, 0x00, 0xC0 } }, { 0.5f }, { -0.5f } },
        { "extensible float32", { 3, 2, 44100, 32, true, floatBytes ({ 0.125f, 0.0625f }) }, { 0.125f }, { 0.0625f } },
    };

    TemporaryFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        save (folder.file ("in.wav"), wav (c.layout));
        const auto audio = WavFile::read (folder.file ("in.wav"));

        EXPECT_EQ (audio.sampleRate, c.layout.sampleRate);
        // ASSERT rather than EXPECT, because the next two lines index both channels.
        ASSERT_EQ (audio.numChannels(), 2);
        EXPECT_EQ (audio.channels[0], c.left);
        EXPECT_EQ (audio.channels[1], c.right);
    }
}

// Writes 1, 2, 3 and 6 channels and compares raw bytes with memcmp, so -0.0f must come back as
// -0.0f and not as 0.0f, which a float comparison would accept.
TEST (WavFile, WritesFloatThatReadsBackBitForBit)
{
    TemporaryFolder folder;

    for (int channels : { 1, 2, 3, 6 })
    {
        SCOPED_TRACE (channels);
        AudioData audio;
        audio.sampleRate = 88200.0;

        for (int c = 0; c < channels; ++c)
            audio.channels.push_back ({ 0.1f * static_cast<float> (c), -1.0e-30f, 3.5f, -0.0f, 1.0f / 3.0f });

        WavFile::write (folder.file ("out.wav"), audio);
        const auto back = WavFile::read (folder.file ("out.wav"));

        EXPECT_EQ (back.sampleRate, 88200.0);
        ASSERT_EQ (back.numChannels(), channels);

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ (0, std::memcmp (back.channels[c].data(), audio.channels[c].data(), 5 * sizeof (float)));
    }
}

TEST (WavFile, RefusesMissingAndMalformedFilesWithAReason)
{
    WavLayout pcm8 { 1, 1, 44100, 8, false, { 1, 2 } };
    WavLayout float64 { 3, 1, 44100, 64, false, Bytes (16, 0) };
    WavLayout noChannels { 1, 0, 44100, 16, false, {} };
    WavLayout zeroRate { 1, 1, 0, 16, false, { 0, 0 } };
    WavLayout good { 1, 1, 44100, 16, false, { 0, 0, 0, 0 } };

    auto truncated = wav (good);
    truncated.resize (truncated.size() - 2);

    auto badAlign = fmtChunk (good);
    // Offset 12 of the format body is the low byte of block alignment, so this claims 3 bytes per
    // frame for 16-bit mono, where 2 is right.
    badAlign[12] = 3;

    // Each reason only has to appear somewhere in the HostError message. The cases cover: a RIFF
    // header with no form type, a RIFF form that is not WAVE, 8-bit PCM and 64-bit float, a 4-byte
    // format body, and data that claims 4 bytes where only 2 remain.
    const std::pair<const char*, Bytes> cases[] = {
        { "not a WAV file", Bytes { 'R', 'I', 'F', 'F' } },
        { "not a WAV file", Bytes { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' ' } },
        { "no format chunk", riff ({ chunk ("LIST", { 0, 0 }) }) },
        { "no data chunk", riff ({ chunk ("fmt ", fmtChunk (good)) }) },
        { "data chunk comes before", riff ({ chunk ("data", { 0, 0 }), chunk ("fmt ", fmtChunk (good)) }) },
        { "unsupported sample format", wav (pcm8) },
        { "unsupported sample format", wav (float64) },
        { "no channels", wav (noChannels) },
        { "sample rate is 0", wav (zeroRate) },
        { "block alignment", riff ({ chunk ("fmt ", badAlign), chunk ("data", { 0, 0 }) }) },
        { "format chunk is too short", riff ({ chunk ("fmt ", { 1, 0, 1, 0 }) }) },
        { "past the end", truncated },
    };

    TemporaryFolder folder;

    for (const auto& [reason, bytes] : cases)
    {
        SCOPED_TRACE (reason);
        save (folder.file ("bad.wav"), bytes);
        EXPECT_THAT ([&] { WavFile::read (folder.file ("bad.wav")); },
                     testing::ThrowsMessage<HostError> (testing::HasSubstr (reason)));
    }

    // A missing path and a directory fail with different messages.
    EXPECT_THAT ([&] { WavFile::read (folder.file ("missing.wav")); },
                 testing::ThrowsMessage<HostError> (testing::HasSubstr ("cannot open")));
    EXPECT_THAT ([&] { WavFile::read (folder.path.string()); },
                 testing::ThrowsMessage<HostError> (testing::HasSubstr ("not a regular file")));
}

// After an existing file is overwritten, out.wav must be the only name in the folder, so no
// staging file remains. A write into a missing folder throws, and so does a write with no
// channels, which leaves no none.wav behind.
TEST (WavFile, ReplacesTheOutputInOneStepAndLeavesNothingBehindOnFailure)
{
    TemporaryFolder folder;
    AudioData audio;
    audio.sampleRate = 48000.0;
    audio.channels = { { 0.5f } };

    save (folder.file ("out.wav"), Bytes { 'o', 'l', 'd' });
    WavFile::write (folder.file ("out.wav"), audio);
    EXPECT_EQ (WavFile::read (folder.file ("out.wav")).channels, audio.channels);
    EXPECT_THAT (folder.names(), testing::ElementsAre ("out.wav"));

    EXPECT_THROW (WavFile::write (folder.file ("no-such-folder/out.wav"), audio), HostError);

    AudioData silent;
    silent.sampleRate = 48000.0;
    EXPECT_THROW (WavFile::write (folder.file ("none.wav"), silent), HostError);
    EXPECT_THAT (folder.names(), testing::ElementsAre ("out.wav"));
}
