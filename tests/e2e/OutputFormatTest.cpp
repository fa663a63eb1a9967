/*
 * Renders the built-in signal with zunhost into outputs of many names and options, then checks
 * with libsndfile what was written: format, channels, frames, speaker layout and tags, against a
 * float WAV reference render. factsOf gathers what libsndfile reports of a file, channelMaskOf
 * reads the WAV speaker mask from the raw bytes, and filesIn lists a folder so refused runs can be
 * shown to have left no output. Each test renders or writes its input first, then runs zunhost
 * once per case under SCOPED_TRACE, so a failure names its case.
 */
#include "ModuleTest.h"
#include "audio/AudioFile.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sndfile.h>

namespace
{
// What libsndfile reports of a written file; a file it cannot open leaves every field zero or
// empty, so the checks on it fail instead of crashing.
struct FileFacts
{
    int format = 0;
    int channels = 0;
    sf_count_t frames = 0;
    // Stays empty when the file carries no channel map.
    std::vector<int> channelMap;
    // Keyed by SF_STR_* kind, holding only the kinds the file has.
    std::map<int, std::string> texts;
};

FileFacts factsOf(const std::string& path)
{
    FileFacts facts;
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return facts;

    facts.format = info.format;
    facts.channels = info.channels;
    facts.frames = info.frames;
    std::vector<int> map(static_cast<std::size_t>(info.channels));
    // Kept only when libsndfile answers SF_TRUE, that is, when the file holds a map; otherwise
    // channelMap stays empty.
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int))) == SF_TRUE)
        facts.channelMap = map;
    // Asks for every string kind in turn; a null answer means the file has none of that kind.
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind)
        if (const char* text = sf_get_string(file, kind))
            facts.texts[kind] = text;
    sf_close(file);
    return facts;
}

// The speaker mask of a WAV file's extensible format chunk.
std::uint32_t channelMaskOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto fmt = bytes.find("fmt ");
    // The chunk body starts 8 bytes past the "fmt " id (four-byte id, four-byte size), and the
    // mask sits 20 bytes into the extensible body, so 24 body bytes must exist; a missing or short
    // chunk gives 0.
    if (fmt == std::string::npos || bytes.size() < fmt + 8 + 24)
        return 0;
    std::uint32_t mask = 0;
    std::memcpy(&mask, bytes.data() + fmt + 8 + 20, 4);
    return mask;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

// The name says the format, and the file is that format; float formats hold the very samples of
// the WAV render. (libsndfile writes WAV files in their extensible form, which says the speakers.)
TEST_F(ModuleTest, WritesTheFormatTheOutputsNameSays)
{
    // The float WAV reference: its frame count and samples are what every case is measured
    // against.
    const auto reference = zunhost({ "render", bundle(), "--out", file("reference.wav") });
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const auto expected = AudioFile::read(file("reference.wav"));

    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        int format;
        bool exact;
    };
    // exact is true only for 32-bit float outputs, which must hold the reference's samples
    // unchanged; integer and Vorbis outputs are checked more loosely.
    const Case cases[] = {
        { "out.wav", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, true },
        { "OUT.WAV", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, true },
        { "out.aif", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, true },
        { "out.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, true },
        { "out.caf", {}, SF_FORMAT_CAF | SF_FORMAT_FLOAT, true },
        { "out.w64", {}, SF_FORMAT_W64 | SF_FORMAT_FLOAT, true },
        { "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, false },
        { "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, false },
        { "out16.wav", { "-b", "16" }, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, false },
        { "int.wav", { "-e", "signed-integer" }, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, false },
        { "int32.wav", { "-b", "32", "-e", "signed-integer" }, SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, false },
        { "out16.flac", { "-b", "16" }, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false },
        { "out24.aiff", { "--bits", "24", "--encoding", "signed-integer" }, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto arguments = std::vector<std::string> { "render", bundle(), "--out", file(c.name) };
        // Options go after --out, as a user would type them.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = zunhost(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;

        const auto facts = factsOf(file(c.name));
        // Printed in hex so a mismatch shows the container and sample-format bits apart.
        EXPECT_EQ(facts.format, c.format) << std::hex << facts.format;
        EXPECT_EQ(facts.channels, 2);
        EXPECT_EQ(facts.frames, static_cast<sf_count_t>(expected.numFrames()));

        const auto written = AudioFile::read(file(c.name));
        if (c.exact)
        {
            // Equal channel vectors: every float sample identical to the WAV render's.
            EXPECT_EQ(written.channels, expected.channels);
        }
        else if ((c.format & SF_FORMAT_SUBMASK) != SF_FORMAT_VORBIS)
        {
            // One 16-bit step is 1/32768, so the bound allows two steps; Vorbis is lossy and gets
            // only the format, channel and frame checks.
            EXPECT_LT(largestDifference(written, expected), 1.0f / 16384); // within 16-bit steps
        }
    }
}

// What zunhost cannot write, or what the name does not say, is refused before anything is read,
// loaded or written: one line, no file.
TEST_F(ModuleTest, RefusesAnOutputItCannotWriteAsNamedBeforeAnyWork)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* reason;
    };
    // Each reason needs only to be a substring of zunhost's error line.
    const Case cases[] = {
        { { "--out", file("out.mp3") },
          "'.mp3' is not a format zunhost writes (.wav, .aif, .aiff, .caf, .w64, .flac, .ogg)" },
        { { "--out", file("out") }, "the name has no extension to tell the format" },
        { { "--out", file("out.flac"), "-e", "floating-point" },
          "a FLAC file cannot hold 32-bit floating-point samples" },
        { { "--out", file("out.flac"), "-b", "32" }, "a FLAC file cannot hold 32-bit integer samples" },
        { { "--out", file("out.ogg"), "-b", "16" }, "Ogg Vorbis has no sample format to choose" },
        { { "--out", file("out.wav"), "-b", "16", "-e", "floating-point" }, "floating-point samples have 32 bits" },
        { { "--out", file("out.wav"), "-e", "unsigned-integer" }, "-e unsigned-integer: the encoding is" },
        { { "--out", file("out.wav"), "-b", "12" }, "-b 12: the sample size is 16, 24 or 32 bits" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // The input does not exist: the output's name is checked first.
        auto arguments = std::vector<std::string> { "render", bundle(), "--in", file("missing.wav") };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = zunhost(arguments);

        // Exit code 1, the reason, exactly one newline on stderr, and no name starting with "out"
        // in the test's home folder.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, testing::HasSubstr(c.reason));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_THAT(filesIn(home.path.string()), testing::Not(testing::Contains(testing::StartsWith("out"))));
    }
}

// A 7.1 input with side speakers and text tags: the output keeps which speaker each channel
// feeds and the tags wherever its format holds them (libsndfile writes a layout only into WAV).
TEST_F(ModuleTest, CarriesTheInputsChannelLayoutAndTagsOver)
{
    // The eight-speaker layout written into the input, which the WAV output must carry over in
    // this order.
    const std::vector<int> sevenOneSides { SF_CHANNEL_MAP_LEFT,      SF_CHANNEL_MAP_RIGHT,
                                           SF_CHANNEL_MAP_CENTER,    SF_CHANNEL_MAP_LFE,
                                           SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                                           SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT };
    {
        SF_INFO info {};
        info.samplerate = 48000;
        info.channels = 8;
        info.format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
        SNDFILE* in = sf_open(file("in.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(in, nullptr);
        sf_command(in, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(sevenOneSides.data()), 8 * sizeof(int));
        sf_set_string(in, SF_STR_TITLE, "A Title");
        sf_set_string(in, SF_STR_ARTIST, "An Artist");
        sf_set_string(in, SF_STR_COMMENT, "A comment");
        const auto noise = Signals::noise(8, 48000.0, 4800, 7);
        std::vector<float> interleaved;
        // libsndfile takes frames interleaved: frame f of channel c lands at index f * 8 + c.
        for (std::size_t f = 0; f < noise.numFrames(); ++f)
            for (const auto& channel : noise.channels)
                interleaved.push_back(channel[f]);
        sf_writef_float(in, interleaved.data(), static_cast<sf_count_t>(noise.numFrames()));
        sf_close(in);
    }
    // Checks the input itself carries the mask, so a later mismatch points at zunhost and not at
    // how the input was written.
    ASSERT_EQ(channelMaskOf(file("in.wav")), 0x63fu);

    // Tags are checked in every format, the layout only in WAV.
    for (const char* name : { "out.wav", "out.flac", "out.ogg", "out.aiff", "out.caf" })
    {
        SCOPED_TRACE(name);
        const auto result = zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file(name) });
        ASSERT_EQ(result.exitCode, 0) << result.err;

        auto facts = factsOf(file(name));
        EXPECT_EQ(facts.texts[SF_STR_TITLE], "A Title");
        EXPECT_EQ(facts.texts[SF_STR_ARTIST], "An Artist");
        EXPECT_EQ(facts.texts[SF_STR_COMMENT], "A comment");

        if (std::string(name) == "out.wav")
        {
            EXPECT_EQ(facts.channelMap, sevenOneSides);
            EXPECT_EQ(channelMaskOf(file(name)), 0x63fu);
        }
    }
}

// Integer outputs round each sample to the nearest step: against the float render of the same
// audio, every error lies within half a step and they average out, at 16 and at 24 bits.
TEST_F(ModuleTest, IntegerOutputsRoundToTheNearestStep)
{
    const auto reference = zunhost({ "render", bundle(), "--out", file("float.wav") });
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const auto exact = AudioFile::read(file("float.wav"));

    for (const int bits : { 16, 24 })
    {
        SCOPED_TRACE(bits);
        const auto name = file("int" + std::to_string(bits) + ".wav");
        const auto result = zunhost({ "render", bundle(), "--out", name, "-b", std::to_string(bits) });
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // No clipping notice: the default gain keeps the signal within full scale, so every sample
        // is rounded and none clipped.
        EXPECT_EQ(notices(result.err), "") << "nothing is clipped";

        const auto rounded = AudioFile::read(name);
        ASSERT_EQ(rounded.numFrames(), exact.numFrames());
        // One step of a signed integer sample: 16 bits give 2^-15 = 1/32768, 24 bits give 2^-23.
        const double step = std::ldexp(1.0, -(bits - 1));
        double largest = 0.0, sum = 0.0;
        std::size_t count = 0;
        for (std::size_t c = 0; c < exact.channels.size(); ++c)
            for (std::size_t i = 0; i < exact.numFrames(); ++i)
            {
                // The error measured in steps, so one bound serves both sizes.
                const double error = (static_cast<double>(rounded.channels[c][i]) - exact.channels[c][i]) / step;
                largest = std::max(largest, std::abs(error));
                sum += error;
                ++count;
            }
        // Rounding to nearest keeps each error within half a step; always rounding down would also
        // pass that, but would pull the mean to about -0.5 step, which the second check catches.
        EXPECT_LE(largest, 0.5);
        EXPECT_LT(std::abs(sum / static_cast<double>(count)), 0.01) << "the mean error, in steps";
    }
}

// Samples beyond full scale are clipped, and zunhost counts them and tells the peak on stderr once,
// at the end; the render still succeeds. A float output keeps them and says nothing.
TEST_F(ModuleTest, ClippedSamplesAreCountedAndTold)
{
    // Drives the gain parameter high enough that the float render passes full scale.
    const auto loud = std::vector<std::string> { "--set-text", "G=+20 dB" };
    auto floatArguments = std::vector<std::string> { "render", bundle(), "--out", file("float.wav") };
    floatArguments.insert(floatArguments.end(), loud.begin(), loud.end());
    const auto reference = zunhost(floatArguments);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    // A float output keeps the overs and gives no notice.
    EXPECT_EQ(notices(reference.err), "");

    const auto exact = AudioFile::read(file("float.wav"));
    std::size_t beyond = 0;
    float peak = 0.0f;
    for (const auto& channel : exact.channels)
        for (const float sample : channel)
        {
            peak = std::max(peak, std::abs(sample));
            // Counts what a 16-bit output must clip: scaled by 32768, a sample at 32767.5 or above
            // would round past 32767, one below -32768.5 past -32768. For example 0.99999 scales
            // to about 32767.67 and is counted.
            beyond += sample * 32768.0 >= 32767.5 || sample * 32768.0 < -32768.5 ? 1 : 0;
        }
    // More than 100 overs ensures the integer render really clips.
    ASSERT_GT(beyond, 100u) << "the gain drives the signal beyond full scale";

    auto arguments = std::vector<std::string> { "render", bundle(), "--out", file("int16.wav"), "-b", "16" };
    arguments.insert(arguments.end(), loud.begin(), loud.end());
    const auto result = zunhost(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    char expected[100];
    // The notice as zunhost should print it: the count above, and the float render's peak in dBFS,
    // e.g. a peak of 2.0 gives +6.0.
    std::snprintf(expected, sizeof(expected), "zunhost: %zu samples clipped (peak %+.1f dBFS)\n", beyond,
                  20.0 * std::log10(peak));
    EXPECT_EQ(notices(result.err), expected);

    float loudest = 0.0f;
    for (const auto& channel : AudioFile::read(file("int16.wav")).channels)
        loudest = std::max(loudest, *std::max_element(channel.begin(), channel.end()));
    // The loudest sample read back is the top 16-bit value; a wrapped sample would come back
    // negative instead.
    EXPECT_EQ(loudest, 32767.0f / 32768.0f) << "clipped at full scale, not wrapped";
}
