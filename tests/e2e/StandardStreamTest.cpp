#include "ModuleTest.h"
#include "audio/AudioFile.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sndfile.h>

namespace
{
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void save(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every sample of a file libsndfile reads, to its end, whether or not its header gives a length
// (a FLAC stream written to a pipe does not).
std::vector<float> samplesOf(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> samples;
    if (file == nullptr)
        return samples;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    while (const auto got = sf_readf_float(file, block.data(), 4096))
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    return samples;
}
} // namespace

// Standard output carries only what was asked for: a render to a file prints nothing there, and
// says what it wrote on stderr.
TEST_F(ModuleTest, ARenderToAFileLeavesStandardOutputEmpty)
{
    const auto result = zunhost({ "render", bundle(), "--out", file("out.wav") });
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "zunhost: wrote " + file("out.wav") + " (32-bit float WAV, 4.00 s, 2 channels, 48000 Hz)\n");
}

// "-" writes standard output in a format that streams: through a pipe it holds the same samples as
// the same render to a file. A format whose header is completed at the end is refused there, with
// a line that names the formats a pipe takes, before any work.
TEST_F(ModuleTest, StandardOutputTakesTheFormatsThatStream)
{
    const auto toFile = zunhost({ "render", bundle(), "--out", file("file.flac") });
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;

    for (const auto* type : { "flac", "ogg" })
    {
        SCOPED_TRACE(type);
        const auto piped = zunhost({ "render", bundle(), "--out", "-", "-t", type });
        ASSERT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_THAT(piped.err, testing::HasSubstr("zunhost: wrote standard output"));
        save(file(std::string("piped.") + type), piped.out);
        EXPECT_EQ(samplesOf(file(std::string("piped.") + type)).size(), 2u * 4 * 48000);
    }
    EXPECT_EQ(samplesOf(file("piped.flac")), samplesOf(file("file.flac")));

    const std::pair<std::vector<std::string>, std::string> refused[] = {
        { { "-t", "wav" },
          "cannot write standard output: WAV cannot be written to a pipe, which takes only FLAC (-t flac) or Ogg "
          "Vorbis (-t ogg)" },
        { {}, "cannot write standard output: give its format with -t (wav, aif, aiff, caf, w64, flac or ogg)" },
        { { "-t", "mp3" }, "-t mp3: not a format zunhost writes" },
    };
    for (const auto& [options, message] : refused)
    {
        SCOPED_TRACE(message);
        auto arguments = std::vector<std::string> { "render", bundle(), "--in", file("missing.wav"), "--out", "-" };
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto result = zunhost(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, testing::StartsWith("zunhost: error: " + message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// "-" reads standard input as it streams, in the formats libsndfile reads whole from a pipe: the
// render equals that of the same file named. Others are refused with a line naming those formats.
TEST_F(ModuleTest, StandardInputTakesTheFormatsThatStream)
{
    const auto noise = Signals::noise(2, 44100.0, 30000, 5);
    AudioFile::write(file("in.wav"), noise);
    writeWithLibsndfile(file("in.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_24, noise);
    writeWithLibsndfile(file("in.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_24, noise);
    writeWithLibsndfile(file("in.caf"), SF_FORMAT_CAF | SF_FORMAT_FLOAT, noise);

    for (const auto* name : { "in.wav", "in.aiff" })
        for (const auto* input : { "-", "/dev/stdin" })
        {
            SCOPED_TRACE(std::string(name) + " as " + input);
            const auto named = zunhost({ "render", bundle(), "--in", file(name), "--out", file("named.wav") });
            ASSERT_EQ(named.exitCode, 0) << named.err;
            const auto piped =
                zunhost({ "render", bundle(), "--in", input, "--out", file("piped.wav") }, contentsOf(file(name)));
            ASSERT_EQ(piped.exitCode, 0) << piped.err;
            EXPECT_EQ(notices(piped.err), "");
            EXPECT_EQ(AudioFile::read(file("piped.wav")).channels, AudioFile::read(file("named.wav")).channels);
        }

    const std::pair<const char*, const char*> refused[] = {
        { "in.flac", "cannot read standard input: not audio that zunhost reads from a pipe, which takes only WAV, "
                     "AIFF or AU" },
        { "in.caf", "cannot read standard input: CAF cannot be read from a pipe, which takes only WAV, AIFF or AU" },
    };
    for (const auto& [name, message] : refused)
    {
        SCOPED_TRACE(name);
        const auto result =
            zunhost({ "render", bundle(), "--in", "-", "--out", file("refused.wav") }, contentsOf(file(name)));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, testing::StartsWith(std::string("zunhost: error: ") + message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(file("refused.wav")));
    }
}

// Standard output opened for appending (>>) takes every write at its end, so it is written as a
// pipe is: a format that streams comes out byte for byte as through a pipe, with nothing tacked on
// after it, and one whose header is completed at the end is refused before anything is written.
TEST_F(ModuleTest, StandardOutputOpenedForAppendingIsWrittenAsAStream)
{
    const auto appendedTo = [&](const std::string& path, const std::string& type) {
        return ChildProcess::run({ "/bin/sh", "-c", "out=$1; shift; exec \"$@\" >> \"$out\"", "sh", path, ZUNHOST_PATH,
                                   "render", bundle(), "--out", "-", "-t", type },
                                 home.path.string());
    };

    const auto piped = zunhost({ "render", bundle(), "--out", "-", "-t", "flac" });
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const auto appended = appendedTo(file("appended.flac"), "flac");
    ASSERT_EQ(appended.exitCode, 0) << appended.err;
    EXPECT_EQ(contentsOf(file("appended.flac")), piped.out);

    save(file("kept.wav"), "old");
    const auto refused = appendedTo(file("kept.wav"), "wav");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "zunhost: error: cannot write standard output: WAV cannot be written to a file opened for "
                           "appending, which takes only FLAC (-t flac) or Ogg Vorbis (-t ogg)\n");
    EXPECT_EQ(contentsOf(file("kept.wav")), "old");

    // A device appended to is no file: it takes what it takes anywhere.
    const auto discarded = appendedTo("/dev/null", "wav");
    EXPECT_EQ(discarded.exitCode, 0) << discarded.err;
}
