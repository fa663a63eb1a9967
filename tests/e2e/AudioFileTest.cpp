/*
 * Tests the audio file layer end to end. It covers the reader decoding every WAV sample format and
 * other libsndfile containers into planar float, reading in blocks, and refusing bad files with
 * one line. It covers the writer's float and integer samples, clip count and peak, and that the
 * file appears only on commit. It also covers how the render command treats an input cut short.
 * WAV bytes are built by hand with the RiffBytes helpers and other containers are written with
 * libsndfile, whose integer reads are the ground truth for written samples. ExactSteps models the
 * rounding each integer sample must get, and edgeSamples and noisySamples supply the samples it is
 * checked against.
 */
#include "audio/AudioFile.h"
#include "HostError.h"
#include "ModuleTest.h"
#include "RiffBytes.h"
#include "audio/AudioFileReader.h"
#include "audio/AudioFileWriter.h"
#include "audio/OutputFormat.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sndfile.h>
#include <string_view>

namespace
{
using namespace RiffBytes;

// Puts an odd-length unknown LIST chunk between the format and data chunks, so the reader has to
// step over a chunk it does not use before it reaches the samples.
Bytes wav(const WavLayout& layout)
{
    return riff({ chunk("fmt ", fmtChunk(layout)), chunk("LIST", Bytes(5, 'x')), chunk("data", layout.data) });
}

// Appends each value's object representation in turn, so the bytes come out in the host's own byte
// order, one sample after another.
template <typename Sample>
Bytes sampleBytes(std::initializer_list<Sample> values)
{
    Bytes out;

    for (Sample v : values)
    {
        std::uint8_t raw[sizeof(Sample)];
        // memcpy copies the sample's bytes into a byte array without reading the float through a
        // pointer of another type.
        std::memcpy(raw, &v, sizeof(Sample));
        out.insert(out.end(), raw, raw + sizeof(Sample));
    }

    return out;
}

// These named wrappers fix the element type at the call site, so a braced list gives 4-byte floats
// here and 8-byte doubles below.
Bytes floatBytes(std::initializer_list<float> values)
{
    return sampleBytes(values);
}
Bytes doubleBytes(std::initializer_list<double> values)
{
    return sampleBytes(values);
}

// Steps of 1/128 in -0.5..0.5, which every integer format of 8 bits or more holds exactly.
AudioData steps(int numChannels, std::size_t frames)
{
    AudioData audio;
    audio.sampleRate = 44100.0;
    // Each channel starts as frames zeros and is filled in place, so numChannels and numFrames
    // match the request before any sample is set.
    audio.channels.assign(static_cast<std::size_t>(numChannels), std::vector<float>(frames));

    // Sample i of channel c is ((7i + 31c) mod 128 - 64)/128: for i = 1 and c = 1 that is (38 -
    // 64)/128 = -26/128, and the channel term makes the channels differ, so a swapped channel
    // shows up.
    for (std::size_t c = 0; c < audio.channels.size(); ++c)
        for (std::size_t i = 0; i < frames; ++i)
            audio.channels[c][i] = static_cast<float>(static_cast<int>((i * 7 + c * 31) % 128) - 64) / 128.0f;

    return audio;
}

// The integer an exact rounding in double precision gives a sample, in the top bits of an int as
// libsndfile takes it: the nearest step (a tie to the even one), clipped at full scale from half a
// step beyond it, NaN as 0. It counts what it clipped and keeps the largest magnitude, NaN aside.
struct ExactSteps
{
    // The width of the integer format; the tests use 16, 24 and 32.
    int bits;
    // Samples that were forced to a bound from beyond it, compared against the writer's
    // clippedSamples().
    std::uint64_t clipped = 0;
    // The largest |sample| seen. std::max(peak, NaN) returns the old peak because peak < NaN is
    // false, which is how NaN stays aside.
    float peak = 0.0f;

    int operator()(float sample)
    {
        // This is 2^(bits-1): 32768 for 16 bits, so steps run from -32768 to 32767.
        const double fullScale = std::ldexp(1.0, bits - 1);
        const double highest = fullScale - 1.0, lowest = -fullScale;
        peak = std::max(peak, std::fabs(sample));
        const double scaled = static_cast<double>(sample) * fullScale;
        double step = 0.0;

        // The clip test comes before rounding. For 16 bits, a scaled value of 32767.5 or more
        // clips (its tie would round to even 32768), while -32768.5 still rounds to even -32768
        // and so is not clipped. Both comparisons are false for NaN; infinities clip.
        if (scaled >= highest + 0.5 || scaled < lowest - 0.5)
        {
            // The sign picks the bound, so +inf and every large positive sample give highest, and
            // their negatives give lowest.
            step = scaled > 0.0 ? highest : lowest;
            ++clipped;
        }
        else if (!std::isnan(scaled))
        {
            // In the default rounding mode nearbyint sends ties to even: 2.5 gives 2 and 3.5 gives
            // 4.
            step = std::nearbyint(scaled);
        }

        // Multiplying by 2^(32-bits) moves the step into the top bits: a 16-bit -32768 becomes
        // -2^31, and at 32 bits the factor is 1. Because step lies within [lowest, highest], the
        // product fits in an int.
        return static_cast<int>(step * std::ldexp(1.0, 32 - bits));
    }
};

// Samples that test an integer conversion at its edges, for a format of this many bits: every tie
// and bound it decides on (half steps near 0, near full scale both ways, where a float stops holding
// halves, at 2^23 steps, where one stops holding whole steps), each with its neighbouring floats;
// signed zeros, denormals, the largest floats, infinities and NaNs.
std::vector<float> edgeSamples(int bits)
{
    const double fullScale = std::ldexp(1.0, bits - 1);
    std::vector<float> samples = { 0.0f,
                                   -0.0f,
                                   std::numeric_limits<float>::denorm_min(),
                                   -std::numeric_limits<float>::denorm_min(),
                                   std::numeric_limits<float>::min() * 0.75f,
                                   std::numeric_limits<float>::min(),
                                   std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::lowest(),
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(),
                                   -std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::signaling_NaN(),
                                   std::bit_cast<float>(0x7f800001u),
                                   std::bit_cast<float>(0xffffffffu) };

    // These are small ties plus step counts near 2^22, 2^23 and 2^24, where a float's spacing
    // around them grows to half a step, one step and two steps. For 16 bits they lie far past full
    // scale and exercise clipping instead.
    std::vector<double> steps = { 0.0,       0.5,       1.0,       1.5,       2.5,       3.5,
                                  4194303.5, 4194304.5, 8388607.5, 8388608.0, 8388609.0, 16777217.0 };
    // Adds points around full scale and at twice full scale: for 16 bits that is 32765.5 through
    // 32769 and 65536, which straddle the clip threshold 32767.5 on both sides.
    for (const double fromFullScale : { -2.5, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, fullScale })
        steps.push_back(fullScale + fromFullScale);

    for (const double step : steps)
        for (const double sign : { 1.0, -1.0 })
        {
            // Dividing by a power of two is exact in double, so the only rounding is the narrowing
            // to float, which happens where the step needs more precision than a float holds.
            const auto exact = static_cast<float>(sign * step / fullScale);
            samples.push_back(exact);

            auto below = exact, above = exact;
            // The three nearest floats on each side catch a conversion that decides a tie or a
            // bound one float too early or too late.
            for (int n = 0; n < 3; ++n)
            {
                below = std::nextafter(below, -std::numeric_limits<float>::infinity());
                above = std::nextafter(above, std::numeric_limits<float>::infinity());
                samples.push_back(below);
                samples.push_back(above);
            }
        }

    return samples;
}

// Half a million samples that reproduce from the seed: audio a little beyond full scale, half steps
// (many of them ties), and any float at all, NaNs among them.
std::vector<float> noisySamples(int bits, unsigned seed)
{
    // A fixed seed gives the same samples on each run with the same standard library, so a
    // reported index can be reproduced.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> audio(-1.25f, 1.25f);
    // Sample h·2^-bits scales to h/2 steps, so h counts half steps. The range ±(2^bits + 8)
    // reaches 4 steps past full scale, for example ±65544 half steps, or ±32772 steps, at 16 bits.
    const auto halfSteps = static_cast<std::int64_t>(std::ldexp(1.0, bits)) + 8;
    std::uniform_int_distribution<std::int64_t> halfStep(-halfSteps, halfSteps);
    std::vector<float> samples(500000);

    for (auto& sample : samples)
        switch (generator() % 3)
        {
            case 0: sample = audio(generator); break;
            case 1: sample = static_cast<float>(std::ldexp(static_cast<double>(halfStep(generator)), -bits)); break;
            default: sample = std::bit_cast<float>(static_cast<std::uint32_t>(generator())); break;
        }

    return samples;
}

// One WAV to decode, together with the planar samples the reader must return for the left and the
// right channel.
struct DecodeCase
{
    const char* name;
    WavLayout layout;
    std::vector<float> left, right;
};
} // namespace

// Integers are scaled so that the lowest value reads -1; the channels come apart into planar buffers.
TEST(AudioFileReader, ReadsWavOfEverySampleFormatAsPlanarFloat)
{
    // Every layout has two interleaved channels, so each expected vector holds every other sample.
    // The float cases are not clipped beyond ±1, and the float64 case narrows 1.0e-40 to a
    // denormal float and -1/3 to its nearest float.
    const DecodeCase cases[] = {
        { "pcm8 (unsigned)",
          { 1, 2, 8000, 8, false, { 0x00, 0xC0, 0xFF, 0x80 } },
          { -1.0f, 127.0f / 128.0f },
          { 0.5f, 0.0f } },
        { "pcm16",
          { 1, 2, 44100, 16, false, { 0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x00 } },
          { -1.0f, 32767.0f / 32768.0f },
          { 0.5f, 0.0f } },
        { "pcm24",
          { 1, 2, 96000, 24, false, { 0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0 } },
          { -1.0f, -1.0f / 8388608.0f },
          { 0.5f, -0.5f } },
        { "pcm32",
          { 1, 2, 48000, 32, false, { 0, 0, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0, 0xC0, 1, 0, 0, 0 } },
          { -1.0f, -0.5f },
          { 0.5f, static_cast<float>(1.0 / 2147483648.0) } },
        { "float32",
          { 3, 2, 22050, 32, false, floatBytes({ 0.25f, -0.75f, 1.5f, -2.0f }) },
          { 0.25f, 1.5f },
          { -0.75f, -2.0f } },
        { "float64",
          { 3, 2, 192000, 64, false, doubleBytes({ 0.25, -1.0 / 3.0, 1.0e-40, 3.0 }) },
          { 0.25f, 1.0e-40f },
          { static_cast<float>(-1.0 / 3.0), 3.0f } },
        { "extensible pcm16", { 1, 2, 44100, 16, true, { 0x00, 0x40, 0x00, 0xC0 } }, { 0.5f }, { -0.5f } },
        { "extensible float32", { 3, 2, 44100, 32, true, floatBytes({ 0.125f, 0.0625f }) }, { 0.125f }, { 0.0625f } },
    };

    TemporaryFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same in.wav, which is safe because each one is read before the
        // next is saved.
        save(folder.file("in.wav"), wav(c.layout));
        const auto audio = AudioFile::read(folder.file("in.wav"));

        EXPECT_EQ(audio.sampleRate, c.layout.sampleRate);
        // This is an ASSERT rather than an EXPECT, so a wrong channel count stops the case before
        // channels[1] is indexed.
        ASSERT_EQ(audio.numChannels(), 2);
        EXPECT_EQ(audio.channels[0], c.left);
        EXPECT_EQ(audio.channels[1], c.right);
    }
}

TEST(AudioFileReader, ReadsTheOtherContainersLibsndfileReads)
{
    // A tolerance of 0 demands exactly the original floats back; only the lossy Vorbis case is
    // held to a bound on the largest difference.
    const std::tuple<const char*, const char*, int, float> cases[] = {
        { "AIFF 16", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0.0f },
        { "AIFF 24", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 0.0f },
        { "FLAC 16", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.0f },
        { "FLAC 24", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 0.0f },
        { "Wave64 float", "in.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0.0f },
        { "RF64 double", "in.wav", SF_FORMAT_RF64 | SF_FORMAT_DOUBLE, 0.0f },
        { "CAF 32", "in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_32, 0.0f },
        { "Ogg Vorbis (lossy)", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.25f },
    };

    TemporaryFolder folder;
    // Three channels of 4410 frames at 44100 Hz is a tenth of a second, enough to span many blocks
    // in each container.
    const auto original = steps(3, 4410);

    for (const auto& [name, fileName, format, tolerance] : cases)
    {
        SCOPED_TRACE(name);
        writeWithLibsndfile(folder.file(fileName), format, original);
        const auto audio = AudioFile::read(folder.file(fileName));

        EXPECT_EQ(audio.sampleRate, original.sampleRate);
        ASSERT_EQ(audio.numChannels(), original.numChannels());
        ASSERT_EQ(audio.numFrames(), original.numFrames());

        if (tolerance == 0.0f)
            EXPECT_EQ(audio.channels, original.channels);
        else
            EXPECT_LT(largestDifference(audio, original), tolerance);
    }
}

TEST(AudioFileReader, ReadsInBlocksOfAnySizeUpToTheEnd)
{
    TemporaryFolder folder;
    const auto original = steps(3, 1000);
    writeWithLibsndfile(folder.file("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, original);

    AudioFileReader reader(folder.file("in.flac"));
    EXPECT_EQ(reader.numFrames(), 1000u);

    AudioData audio;
    audio.channels.resize(3);
    // One buffer is cut into three channel slices of 7 frames. Since 1000 = 142·7 + 6, the last
    // nonzero read returns 6 frames.
    std::vector<float> block(3 * 7);
    float* channels[] = { block.data(), block.data() + 7, block.data() + 14 };

    // read returns the number of frames it delivered and 0 at the end, which ends the loop; only
    // the first got frames of each slice are appended.
    while (const auto got = reader.read(channels, 7))
        for (std::size_t c = 0; c < 3; ++c)
            audio.channels[c].insert(audio.channels[c].end(), channels[c], channels[c] + got);

    EXPECT_EQ(audio.channels, original.channels);
    // A read after the end keeps returning 0 rather than throwing.
    EXPECT_EQ(reader.read(channels, 7), 0u);
}

// A file that cannot be read is refused with one line saying why, at the start or, for damage
// found only while decoding, at the block where it shows.
TEST(AudioFileReader, RefusesWhatItCannotReadWithAReason)
{
    TemporaryFolder folder;
    // A RIFF header whose form type is not one libsndfile knows, so the file is refused at open.
    save(folder.file("avi.wav"), Bytes { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' ' });
    writeWithLibsndfile(folder.file("cut.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, steps(2, 44100));
    std::filesystem::resize_file(folder.file("cut.ogg"), std::filesystem::file_size(folder.file("cut.ogg")) / 2);

    // The folder's own path exists but is a directory, which tests the regular-file check apart
    // from the missing-file check.
    const std::pair<std::string, const char*> refusedAtOpen[] = {
        { folder.file("missing.wav"), "cannot open" },
        { folder.path.string(), "not a regular file" },
        { folder.file("avi.wav"), "avi.wav: not an audio file this host reads (not a format the audio library knows)" },
        { folder.file("cut.ogg"), "cut.ogg: the file does not say how long its audio is" },
    };

    for (const auto& [path, reason] : refusedAtOpen)
    {
        SCOPED_TRACE(reason);
        // Constructing the reader alone has to throw; no read is attempted.
        EXPECT_THAT([&] { AudioFileReader reader(path); },
                    testing::ThrowsMessage<HostError>(testing::HasSubstr(reason)));
    }

    // A FLAC file cut in half passes open, but decoding fails partway through. The message must
    // name the file and the sample count its header gives.
    writeWithLibsndfile(folder.file("cut.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, steps(2, 100000));
    std::filesystem::resize_file(folder.file("cut.flac"), std::filesystem::file_size(folder.file("cut.flac")) / 2);
    EXPECT_THAT(
        [&] { AudioFile::read(folder.file("cut.flac")); },
        testing::ThrowsMessage<HostError>(testing::AllOf(testing::HasSubstr("cannot read " + folder.file("cut.flac")),
                                                         testing::HasSubstr("of 100000 samples)"))));
}

TEST(AudioFileWriter, WritesFloatWavThatReadsBackBitForBit)
{
    TemporaryFolder folder;

    for (int channels : { 1, 2, 3, 8 })
    {
        SCOPED_TRACE(channels);
        AudioData audio;
        audio.sampleRate = 88200.0;

        for (int c = 0; c < channels; ++c)
            audio.channels.push_back({ 0.1f * static_cast<float>(c), -1.0e-30f, 3.5f, -0.0f, 1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(), -2.0f });

        // In two blocks, the second shorter.
        {
            // The writer lives in this inner scope so that it is closed before libsndfile and the
            // reader open the file. With no format given it writes float, as the subformat check
            // confirms.
            AudioFileWriter writer(folder.file("out.wav"), audio.sampleRate, channels);
            std::vector<const float*> first, second;

            for (const auto& channel : audio.channels)
            {
                first.push_back(channel.data());
                // The second block starts at frame 4 of the same buffers and writes the remaining
                // 3 of the 7 frames.
                second.push_back(channel.data() + 4);
            }

            writer.write(first.data(), 4);
            writer.write(second.data(), 3);
            writer.commit();
        }

        SF_INFO info {};
        // libsndfile opens the result on its own, to confirm the stored subformat rather than
        // trusting the writer.
        SNDFILE* file = sf_open(folder.file("out.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        sf_close(file);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);

        std::ifstream bytes(folder.file("out.wav"), std::ios::binary);
        char tag[4] = {};
        bytes.read(tag, 4);
        EXPECT_EQ(std::string(tag, 4), "RIFF") << "a plain WAV file while the audio fits one";

        const auto back = AudioFile::read(folder.file("out.wav"));
        EXPECT_EQ(back.sampleRate, 88200.0);
        ASSERT_EQ(back.numChannels(), channels);

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ(0, std::memcmp(back.channels[c].data(), audio.channels[c].data(), 7 * sizeof(float)));
    }
}

// Integer samples are the exact rounding's, bit for bit, at every width and at every edge: written
// in blocks of many sizes, three channels interleaved, and read back as libsndfile's integers. The
// clipped count and the peak are the exact ones too.
TEST(AudioFileWriter, WritesIntegerSamplesAsTheExactRoundingGivesThem)
{
    TemporaryFolder folder;
    constexpr int channels = 3;
    const std::size_t blocks[] = { 1, 2, 63, 64, 65, 127, 512, 4099 };

    for (const int bits : { 16, 24, 32 })
        for (const bool noisy : { false, true })
        {
            SCOPED_TRACE(std::to_string(bits) + (noisy ? "-bit noise" : "-bit edges"));
            auto samples = noisy ? noisySamples(bits, 11) : edgeSamples(bits);
            // Zero-padding rounds up to whole frames: 10 samples become 12, which is 4 frames of 3
            // channels. The added zeros change neither the clip count nor the peak.
            samples.resize((samples.size() + channels - 1) / channels * channels);
            const auto frames = samples.size() / channels;

            std::vector<std::vector<float>> planar(channels, std::vector<float>(frames));
            // Sample i goes to channel i mod 3 at frame i / 3, so the file's interleaved order
            // reproduces samples and written[i] lines up with samples[i].
            for (std::size_t i = 0; i < samples.size(); ++i)
                planar[i % channels][i / channels] = samples[i];

            const auto path = folder.file("out.wav");
            // Asks for signed-integer samples of this width instead of the default float.
            AudioFileWriter writer(path, 48000.0, channels, OutputFormat::forPath(path, bits, "signed-integer"));

            for (std::size_t done = 0, n = 0; done < frames; ++n)
            {
                // Block sizes cycle through the list and the last one is cut to what remains, so
                // blocks begin at many different frame offsets.
                const auto count = std::min(blocks[n % std::size(blocks)], frames - done);
                const float* block[channels] = { planar[0].data() + done, planar[1].data() + done,
                                                 planar[2].data() + done };
                writer.write(block, count);
                done += count;
            }

            writer.commit();

            SF_INFO info {};
            SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
            ASSERT_NE(file, nullptr);
            std::vector<int> written(samples.size());
            // sf_readf_int returns every width in the top bits of an int, which is the form
            // ExactSteps produces, so one comparison serves 16, 24 and 32 bits.
            EXPECT_EQ(sf_readf_int(file, written.data(), static_cast<sf_count_t>(frames)),
                      static_cast<sf_count_t>(frames));
            sf_close(file);

            // A fresh model for each width and source, so clipped and peak count only this file's
            // samples.
            ExactSteps exact { bits };
            std::size_t differ = 0;
            for (std::size_t i = 0; i < samples.size(); ++i)
                if (const int expected = exact(samples[i]); written[i] != expected && ++differ <= 10)
                    ADD_FAILURE() << "sample " << i << " (" << std::hexfloat << samples[i] << std::defaultfloat
                                  << ") became " << written[i] << ", not " << expected;

            EXPECT_EQ(differ, 0u);
            EXPECT_EQ(writer.clippedSamples(), exact.clipped);
            // The peak is compared as bit patterns, so it must match to the last bit.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(writer.peak()), std::bit_cast<std::uint32_t>(exact.peak));
        }
}

TEST(AudioFileWriter, PutsTheFileInPlaceOnlyOnCommitAndLeavesNothingBehindOnFailure)
{
    TemporaryFolder folder;
    AudioData audio;
    audio.sampleRate = 48000.0;
    audio.channels = { { 0.5f } };
    const float* channels[] = { audio.channels[0].data() };

    // A 3-byte file at the target path shows whether the writer replaces it.
    save(folder.file("out.wav"), Bytes { 'o', 'l', 'd' });

    {
        AudioFileWriter abandoned(folder.file("out.wav"), 48000.0, 1);
        abandoned.write(channels, 1);
        // finish without commit must leave the old file, and nothing else, in the folder.
        abandoned.finish();
    }

    // Only out.wav is listed, so the abandoned writer left no other file.
    EXPECT_THAT(folder.names(), testing::ElementsAre("out.wav"));
    EXPECT_EQ(std::filesystem::file_size(folder.file("out.wav")), 3u) << "the old file stays until a commit";

    // AudioFile::write does commit, so this time the old content is replaced.
    AudioFile::write(folder.file("out.wav"), audio);
    EXPECT_EQ(AudioFile::read(folder.file("out.wav")).channels, audio.channels);
    EXPECT_THAT(folder.names(), testing::ElementsAre("out.wav"));

    // A missing parent folder makes creation fail with a message instead of creating the folder.
    EXPECT_THAT([&] { AudioFile::write(folder.file("no-such-folder/out.wav"), audio); },
                testing::ThrowsMessage<HostError>(testing::HasSubstr("cannot create")));

    AudioData silent;
    silent.sampleRate = 48000.0;
    // An AudioData with no channels is refused, and the names check that follows shows no none.wav
    // was created.
    EXPECT_THAT([&] { AudioFile::write(folder.file("none.wav"), silent); },
                testing::ThrowsMessage<HostError>(testing::HasSubstr("cannot hold 0 channels")));
    EXPECT_THAT(folder.names(), testing::ElementsAre("out.wav"));
}

// A file that ends before its header says (here a WAV file whose header promises 2 s, cut after
// 0.52 s as an interrupted copy leaves it) renders what it holds, and zunhost tells how much that
// was; so it does when the file comes through a pipe. A writer that cannot seek back to its header
// leaves the sizes at all ones: through a pipe that promises no length, so its end is no cut.
TEST_F(ModuleTest, AnInputThatEndsBeforeItsHeaderSaysIsRenderedAndTold)
{
    // Frame counts at 48 kHz: 96000 is the 2 s promised and 24960 is the 0.52 s held; open is the
    // all-ones size.
    constexpr std::uint32_t promised = 96000, held = 24960, open = 0xFFFFFFFF;
    const auto cutWav = [](std::uint16_t channels, std::uint16_t bits, std::optional<std::uint32_t> riffSize,
                           std::optional<std::uint32_t> dataSize) {
        // Bytes per frame: 2 for 16-bit mono, 6 for 24-bit stereo.
        const std::size_t frameBytes = channels * bits / 8u;
        // Builds a full 2 s data chunk of zeros so that the header carries the promised sizes,
        // then drops the tail.
        WavLayout layout { 1, channels, 48000, bits, false, Bytes(promised * frameBytes, 0) };
        auto bytes = riff({ chunk("fmt ", fmtChunk(layout)), chunk("data", layout.data) });
        // Drops (96000 - 24960) frames from the end, which is 142080 bytes for 16-bit mono.
        bytes.resize(bytes.size() - (promised - held) * frameBytes);
        const std::string_view tag = "data";
        // The first "data" tag marks the data chunk, and its size field is the 4 bytes after the
        // tag.
        const auto dataAt =
            static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) - bytes.begin());

        // Each given size is written little-endian over the RIFF size at offset 4 or over the data
        // size; an empty optional keeps the size the header was built with.
        for (const auto& [size, at] : { std::pair(riffSize, std::size_t(4)), std::pair(dataSize, dataAt + 4) })
            for (std::size_t i = 0; size && i < 4; ++i)
                bytes[at + i] = static_cast<std::uint8_t>(*size >> (8 * i));

        return bytes;
    };
    const std::string cut = " ends after 24960 of the 96000 samples its header gives\n";

    struct Case
    {
        const char* name;
        Bytes bytes;
        bool piped;
        std::string warning; // after the input's name; empty for none
    };
    // Only an all-ones data size counts as open, which means no warning. A RIFF size left open on
    // its own still warns, both named and piped.
    const Case cases[] = {
        { "cut, named", cutWav(1, 16, {}, {}), false, cut },
        { "cut, through a pipe", cutWav(1, 16, {}, {}), true, cut },
        { "cut, RIFF size left open, through a pipe", cutWav(1, 16, open, {}), true, cut },
        { "sizes left open, through a pipe", cutWav(1, 16, open, open), true, "" },
        { "data size left open, 24-bit stereo, through a pipe", cutWav(2, 24, {}, open), true, "" },
        { "sizes left open, named", cutWav(1, 16, open, open), false, "" },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        save(file("in.wav"), each.bytes);
        // Piped cases pass the bytes on standard input with --in -; only the named cases read the
        // saved in.wav.
        const auto result = each.piped
                              ? zunhost({ "render", bundle(), "--in", "-", "--out", file("out.wav") },
                                        std::string(each.bytes.begin(), each.bytes.end()))
                              : zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file("out.wav") });
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string name = each.piped ? "standard input" : file("in.wav");
        // The notices on stderr must be exactly the one warning, which names the input, or nothing
        // at all.
        EXPECT_EQ(notices(result.err), each.warning.empty() ? "" : "zunhost: warning: " + name + each.warning);
        // In every case the output holds exactly the frames the file held, whether or not a
        // warning was given.
        EXPECT_EQ(AudioFile::read(file("out.wav")).numFrames(), held);
    }
}
