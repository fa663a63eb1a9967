#include "ModuleTest.h"
#include "audio/AudioFile.h"
#include "audio/TestSignal.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{
struct RenderCase
{
    const char* name;
    AudioData input;                  // empty: the built-in test signal
    std::vector<std::string> options; // the same for the host and the reference
};
} // namespace

// The module, loaded and driven by the host, gives exactly what the processor gives when driven
// directly the way the framework's wrapper drives it, once shifted by the latency the module reports:
// the processor is fed the input and then the latency's worth of silence, as the host feeds it.
TEST_F(ModuleTest, RendersSampleForSampleWhatTheProcessorGivesDirectly)
{
    const auto latency = [](const AudioData& input) {
        PluginModule module(bundle());
        PluginInstance instance(module, { input.numChannels(), input.sampleRate, false });
        return static_cast<std::size_t>(instance.controller().latency());
    };

    const RenderCase cases[] = {
        { "default settings, built-in signal", {}, {} },
        { "mono 44.1 kHz, blocks of 100 and a short last one",
          Signals::noise(1, 44100.0, 30050, 1),
          { "--block", "100" } },
        { "six channels at 96 kHz, blocks longer than the prepared size",
          Signals::noise(6, 96000.0, 9000, 2),
          { "--block", "2048" } },
        { "values before the first block and at later blocks",
          {},
          { "--set", "D=0.2", "--set", "G=0.7", "--at", "4096", "D=0.6", "--at", "10000", "DA=0.9", "--at", "60000",
            "G=0.25" } },
        { "bypass switched on in the middle",
          Signals::noise(2, 48000.0, 48000, 3),
          { "--at", "24000", "MasterBypassID=1" } },
        { "a value due at a block's first sample, over noise",
          Signals::noise(1, 48000.0, 8192, 5),
          { "--block", "1024", "--at", "4096", "D=0.9" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto input = c.input.numChannels() > 0 ? c.input : TestSignal::make();
        const auto shift = latency(input);
        ASSERT_EQ(shift, 256u);
        auto padded = input;
        for (auto& channel : padded.channels)
            channel.resize(channel.size() + shift, 0.0f);
        AudioFile::write(file("in.wav"), input);
        AudioFile::write(file("padded.wav"), padded);

        auto hostArguments =
            std::vector<std::string> { "render", bundle(), "--in", file("in.wav"), "--out", file("host.wav") };
        hostArguments.insert(hostArguments.end(), c.options.begin(), c.options.end());
        auto referenceArguments =
            std::vector<std::string> { "--in", file("padded.wav"), "--out", file("reference.wav") };
        referenceArguments.insert(referenceArguments.end(), c.options.begin(), c.options.end());

        const auto host = zunhost(hostArguments);
        ASSERT_EQ(host.exitCode, 0) << host.err;
        EXPECT_THAT(host.err, testing::HasSubstr("wrote " + file("host.wav")));
        const auto direct = reference(referenceArguments);
        ASSERT_EQ(direct.exitCode, 0) << direct.err;

        const auto rendered = AudioFile::read(file("host.wav"));
        auto expected = AudioFile::read(file("reference.wav"));
        EXPECT_EQ(rendered.sampleRate, expected.sampleRate);
        ASSERT_EQ(rendered.numChannels(), expected.numChannels());
        EXPECT_EQ(rendered.numFrames(), input.numFrames());

        for (auto& channel : expected.channels)
            channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(shift));
        for (int channel = 0; channel < rendered.numChannels(); ++channel)
            EXPECT_EQ(rendered.channels[channel], expected.channels[channel]) << "channel " << channel;
    }
}

TEST_F(ModuleTest, BypassPassesTheAudioUnfiltered)
{
    const auto input = Signals::noise(2, 48000.0, 20000, 4);
    AudioFile::write(file("in.wav"), input);

    const auto bypassed =
        zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file("out.wav"), "--set", "MasterBypassID=1" });
    ASSERT_EQ(bypassed.exitCode, 0) << bypassed.err;
    EXPECT_EQ(AudioFile::read(file("out.wav")).channels, input.channels);

    const auto processed = zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file("out.wav") });
    ASSERT_EQ(processed.exitCode, 0) << processed.err;
    EXPECT_NE(AudioFile::read(file("out.wav")).channels, input.channels);
}

TEST_F(ModuleTest, SavedStateRestoresTheSameRender)
{
    const auto saved = zunhost({ "render", bundle(), "--out", file("a.wav"), "--set", "D=0.3", "--set-text", "G=-6 dB",
                                 "--set", "DA=0.8", "--save-state", file("state") });
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    const auto restored = zunhost({ "render", bundle(), "--out", file("b.wav"), "--load-state", file("state") });
    ASSERT_EQ(restored.exitCode, 0) << restored.err;

    const auto plain = zunhost({ "render", bundle(), "--out", file("c.wav") });
    ASSERT_EQ(plain.exitCode, 0) << plain.err;

    // The state blob keeps physical values, which map back to the normalised ones within a step of
    // single precision; so the restored render matches to far below audibility, not bit for bit.
    const auto first = AudioFile::read(file("a.wav"));
    EXPECT_LT(largestDifference(AudioFile::read(file("b.wav")), first), 1.0e-7f);
    EXPECT_GT(largestDifference(AudioFile::read(file("c.wav")), first), 1.0e-3f);
}

// Progress is for a person watching a long render: on a terminal one line is updated in place and
// cleared for the closing line; in a log file or a pipe there is none, only the closing line.
TEST_F(ModuleTest, ShowsProgressInPlaceOnATerminalOnly)
{
    AudioFile::write(file("long.wav"), Signals::noise(1, 8000.0, 8000 * 12, 5));
    const std::vector<std::string> longRender {
        "render", bundle(), "--in", file("long.wav"), "--out", file("out.wav")
    };
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };

    const auto watched = zunhostOnTerminal(longRender);
    ASSERT_EQ(watched.exitCode, 0) << watched.err;
    EXPECT_THAT(watched.err, testing::HasSubstr("\rzunhost: rendered 50% (6.0 of 12.0 s)\r"));
    // The last is blanked out for the closing line, which is the only one that ends.
    const std::string last = "zunhost: rendered 100% (12.0 of 12.0 s)";
    EXPECT_THAT(watched.err,
                testing::HasSubstr("\r" + last + "\r" + std::string(last.size(), ' ') + "\rzunhost: wrote "));
    EXPECT_EQ(lines(watched.err), 1) << watched.err;

    const auto piped = zunhost(longRender);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_THAT(piped.err, testing::StartsWith("zunhost: wrote "));
    EXPECT_EQ(lines(piped.err), 1) << piped.err;

    const auto logged = ChildProcess::run({ "/bin/sh", "-c", "exec \"$@\" 2> \"$0\"", file("log.txt"), ZUNHOST_PATH,
                                            "render", bundle(), "--in", file("long.wav"), "--out", file("out.wav") },
                                          home.path.string());
    ASSERT_EQ(logged.exitCode, 0);
    std::ifstream log(file("log.txt"));
    const std::string logText { std::istreambuf_iterator<char>(log), {} };
    EXPECT_THAT(logText, testing::StartsWith("zunhost: wrote "));
    EXPECT_EQ(lines(logText), 1) << logText;

    const auto shortRender = zunhostOnTerminal({ "render", bundle(), "--out", file("out.wav") });
    ASSERT_EQ(shortRender.exitCode, 0) << shortRender.err;
    EXPECT_THAT(shortRender.err, testing::StartsWith("zunhost: wrote "));
}
