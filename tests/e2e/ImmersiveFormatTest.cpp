#include "ModuleTest.h"
#include "audio/MemoryAudioSource.h"
#include "module/PluginModule.h"
#include "module/Renderer.h"

#include <gmock/gmock.h>

#include <AAX_Errors.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr std::size_t frames = 4800; // longer than the filter and the latency

// Keeps every channel of what a render gives.
class RecordedAudio : public AudioSink
{
public:
    explicit RecordedAudio(int numChannels) { audio.channels.resize(static_cast<std::size_t>(numChannels)); }

    void write(const float* const* channels, std::size_t numFrames) override
    {
        for (std::size_t c = 0; c < audio.channels.size(); ++c)
            audio.channels[c].insert(audio.channels[c].end(), channels[c], channels[c] + numFrames);
    }

    AudioData audio;
};

AudioData render(PluginInstance& instance, const AudioData& input)
{
    MemoryAudioSource source(input);
    RecordedAudio output(input.numChannels());
    Renderer::render(instance, source, output, {});
    return output.audio;
}

AudioData channelOf(const AudioData& audio, std::size_t channel)
{
    return { audio.sampleRate, { audio.channels[channel] } };
}

// A mono instance's render of one channel of the input, with the instance's state restored from
// chunks first when there are any.
std::vector<float> monoRender(PluginModule& module, const AudioData& input, std::size_t channel,
                              const std::vector<SavedChunk>& chunks = {})
{
    PluginInstance mono(module, { 1, rate, false });

    if (!chunks.empty())
        mono.loadChunks(chunks);

    return render(mono, channelOf(input, channel)).channels[0];
}

struct ImmersiveFormat
{
    const char* name;
    int32_t stemFormat;
    int channels;
};

// The formats the installed framework does not know, from 7 to 64 channels.
const ImmersiveFormat immersiveFormats[] = {
    { "Surround5_0_2", 0x00150007, 7 },  { "Surround5_1_2", 0x00160008, 8 },  { "Surround5_0_4", 0x00170009, 9 },
    { "Surround5_1_4", 0x0018000A, 10 }, { "Surround7_0_4", 0x0019000B, 11 }, { "Surround7_1_4", 0x001A000C, 12 },
    { "Surround7_0_6", 0x0023000D, 13 }, { "Surround7_1_6", 0x0024000E, 14 }, { "Surround9_0_4", 0x001B000D, 13 },
    { "Surround9_1_4", 0x001C000E, 14 }, { "Surround9_0_6", 0x001D000F, 15 }, { "Surround9_1_6", 0x001E0010, 16 },
    { "Ambisonics4", 0x001F0019, 25 },   { "Ambisonics5", 0x00200024, 36 },   { "Ambisonics6", 0x00210031, 49 },
    { "Ambisonics7", 0x00220040, 64 },
};

class ImmersiveFormatTest : public ModuleTest, public testing::WithParamInterface<ImmersiveFormat>
{};
} // namespace

// The effect treats every channel alike: in any layout, each output channel is what a mono
// instance makes of the same input channel, and a state saved in the layout comes back in it.
TEST_P(ImmersiveFormatTest, EveryChannelIsTheMonoRenderAndTheStateRoundTrips)
{
    const auto& format = GetParam();
    PluginModule module(bundle());
    const auto input = Signals::noise(format.channels, rate, frames, 2101);
    const auto lastChannel = static_cast<std::size_t>(format.channels - 1);

    InstanceOptions options;
    options.numChannels = format.channels;
    options.sampleRate = rate;
    options.stemFormat = format.stemFormat;
    std::vector<SavedChunk> chunks;

    {
        PluginInstance instance(module, options);
        ASSERT_EQ(instance.numOutputs(), format.channels);
        AAX_EStemFormat given = AAX_eStemFormat_None;
        ASSERT_EQ(instance.controller().GetOutputStemFormat(&given), AAX_SUCCESS);
        EXPECT_EQ(given, format.stemFormat);

        const auto output = render(instance, input);
        ASSERT_EQ(output.numChannels(), format.channels);

        for (std::size_t c = 0; c <= lastChannel; ++c)
            ASSERT_EQ(output.channels[c], monoRender(module, input, c)) << "channel " << c;

        instance.setNormalized("D", 0.6);
        instance.setNormalized("G", 0.3);
        chunks = instance.saveChunks();
    }

    PluginInstance restored(module, options);
    restored.loadChunks(chunks);
    EXPECT_FLOAT_EQ(restored.normalizedValue("D"), 0.6);
    EXPECT_FLOAT_EQ(restored.normalizedValue("G"), 0.3);

    // The restored values reach the last channel as they reach a mono instance.
    const auto output = render(restored, input);
    const auto mono = monoRender(module, input, lastChannel, chunks);
    EXPECT_EQ(output.channels[lastChannel], mono);
    EXPECT_NE(output.channels[lastChannel], monoRender(module, input, lastChannel)) << "the state made no difference";
}

INSTANTIATE_TEST_SUITE_P(Formats, ImmersiveFormatTest, testing::ValuesIn(immersiveFormats),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
