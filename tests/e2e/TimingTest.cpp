#include "ModuleTest.h"
#include "audio/AudioFile.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
constexpr int32_t latency = 256;

// A sample rate and a block size.
using Timing = std::tuple<double, int>;

std::string nameOf(const testing::TestParamInfo<Timing>& info)
{
    return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz_blocks_of_"
         + std::to_string(std::get<1>(info.param));
}

// A steady 1 kHz sine at half of full scale.
AudioData sine(double rate, std::size_t frames)
{
    auto audio = Signals::constant(2, rate, frames, 0.0f);
    for (auto& channel : audio.channels)
        for (std::size_t i = 0; i < frames; ++i)
            channel[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / rate));
    return audio;
}

// The bypass switched on and off at samples that fall inside blocks of every size tested.
std::vector<ScheduledSetting> bypassToggles()
{
    std::vector<ScheduledSetting> toggles;
    for (const std::size_t at : { 777u, 3001u, 4444u, 7777u })
        toggles.push_back({ at, "MasterBypassID", toggles.size() % 2 == 0 ? 1.0 : 0.0 });
    return toggles;
}
} // namespace

class RenderTiming : public ModuleTest, public testing::WithParamInterface<Timing>
{
protected:
    static void SetUpTestSuite() { module = std::make_unique<PluginModule>(bundle()); }
    static void TearDownTestSuite() { module.reset(); }

    static double rate() { return std::get<0>(GetParam()); }
    static int blockSize() { return std::get<1>(GetParam()); }

    // An instance at the parameter's rate, at distance 0 (where the filter is a pure delay) or at the
    // default distance.
    std::unique_ptr<PluginInstance> instance(bool atDistanceZero) const
    {
        auto made = std::make_unique<PluginInstance>(*module, InstanceOptions { 2, rate(), false });
        if (atDistanceZero)
            made->setNormalized("D", 0.0);
        return made;
    }

    AudioData render(PluginInstance& through, const AudioData& input, std::vector<ScheduledSetting> scheduled = {})
    {
        Renderer::Options options;
        options.blockSize = blockSize();
        options.scheduled = std::move(scheduled);
        auto output = renderInProcess(through, input, options);
        EXPECT_EQ(through.controller().latency(), latency) << "what the effect reported to the controller";
        return output;
    }

    static inline std::unique_ptr<PluginModule> module;
};

// An impulse comes out at its own sample, one just before the end is kept whole, and the output is as
// long as the input.
TEST_P(RenderTiming, ImpulsesComeOutAtTheirOwnSamplesUpToTheLastOne)
{
    const std::size_t frames = 6000, first = 1000, last = frames - 3;
    auto input = Signals::constant(2, rate(), frames, 0.0f);
    for (auto& channel : input.channels)
        channel[first] = channel[last] = 1.0f;

    {
        SCOPED_TRACE("at distance 0");
        auto through = instance(true);
        const auto output = render(*through, input);
        ASSERT_EQ(output.numFrames(), frames);
        EXPECT_LT(largestDifference(output, input), 1e-6f);
    }

    {
        SCOPED_TRACE("at the default distance");
        auto through = instance(false);
        const auto output = render(*through, input);
        ASSERT_EQ(output.numFrames(), frames);
        const auto& left = output.channels[0];
        const auto peakNear = [&](std::size_t at) {
            const auto from = left.begin() + static_cast<std::ptrdiff_t>(at - 200);
            const auto to = left.begin() + static_cast<std::ptrdiff_t>(std::min(at + 200, frames));
            return static_cast<std::size_t>(
                std::max_element(from, to, [](float a, float b) { return std::abs(a) < std::abs(b); }) - left.begin());
        };
        EXPECT_EQ(peakNear(first), first);
        EXPECT_EQ(peakNear(last), last);
        EXPECT_GT(left[last], 0.1f) << "the last impulse is heard";
    }
}

// At distance 0 the processed sound is the input delayed by the latency, as the bypassed one is: so
// once compensated, switching bypass anywhere changes nothing.
TEST_P(RenderTiming, BypassIsInTimeWithTheProcessedSound)
{
    const auto input = Signals::noise(2, rate(), 9000, 11);
    auto through = instance(true);
    const auto output = render(*through, input, bypassToggles());
    ASSERT_EQ(output.numFrames(), input.numFrames());
    EXPECT_LT(largestDifference(output, input), 1e-6f);
}

TEST_P(RenderTiming, SwitchingBypassNeverStepsFurtherThanTheSignalDoes)
{
    const auto input = sine(rate(), 9000);
    auto through = instance(false);
    const auto output = render(*through, input, bypassToggles());

    float sineStep = 0.0f, largestStep = 0.0f;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 1; i < input.numFrames(); ++i)
        {
            sineStep = std::max(sineStep, std::abs(input.channels[c][i] - input.channels[c][i - 1]));
            largestStep = std::max(largestStep, std::abs(output.channels[c][i] - output.channels[c][i - 1]));
        }
    EXPECT_LE(largestStep, 1.5f * sineStep);
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, RenderTiming,
                         testing::Combine(testing::Values(44100.0, 48000.0, 96000.0),
                                          testing::Values(1, 64, 500, 512, 4096)),
                         nameOf);

TEST_F(ModuleTest, DescribeReportsWhatAnInstanceSaysOfItsTiming)
{
    const auto described = zunhost({ "describe", bundle() });
    ASSERT_EQ(described.exitCode, 0) << described.err;
    const auto instance = nlohmann::json::parse(described.out).at("instance");
    EXPECT_EQ(instance.at("latencySamples"), latency);
    EXPECT_EQ(instance.at("tailSamples"), 254);
}

// Values given before the render hold from its first sample: at distance 0 a sine comes out unchanged
// from the start, whichever way the value arrives.
TEST_F(ModuleTest, ValuesGivenBeforeTheRenderHoldFromTheFirstSample)
{
    AudioFile::write(file("in.wav"), sine(48000.0, 4800));
    const auto saved = zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file("x.wav"), "--set", "D=0",
                                 "--save-state", file("state") });
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    const std::vector<std::vector<std::string>> ways = {
        { "--set", "D=0" }, { "--set-text", "D=0" }, { "--load-state", file("state") }, { "--offline", "--set", "D=0" }
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.back());
        std::vector<std::string> arguments { "render", bundle(), "--in", file("in.wav"), "--out", file("out.wav") };
        arguments.insert(arguments.end(), way.begin(), way.end());
        const auto rendered = zunhost(arguments);
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        EXPECT_LT(largestDifference(AudioFile::read(file("out.wav")), AudioFile::read(file("in.wav"))), 1e-6f);
    }
}
