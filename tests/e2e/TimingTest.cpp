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

namespace
{
// A value changed with --at: set up before the render, then moved from `from` to `to` at output
// sample `at`.
struct Change
{
    const char* name;
    std::vector<std::pair<const char*, double>> before;
    const char* id;
    double to;
    std::size_t at;
    bool steadyInput; // a steady level, so the gain can be read off each sample; else noise
};

// A value applied after the filter (gain, at distance 0, where the filter is a pure delay), one that
// changes the filter (distance) and the bypass, each at a sample inside blocks of every size.
const Change changes[] = {
    { "gain", { { "D", 0.0 } }, "G", 0.3, 5003, true },
    { "distance", {}, "D", 0.7, 4099, false },
    { "bypass", {}, "MasterBypassID", 1.0, 7, false },
};

constexpr std::size_t changeFrames = 20000;

// The first sample at which two renders differ at all, or the length when they never do.
std::size_t firstDifference(const AudioData& a, const AudioData& b)
{
    std::size_t first = a.numFrames();
    for (std::size_t c = 0; c < a.channels.size(); ++c)
        for (std::size_t i = 0; i < first; ++i)
            if (a.channels[c][i] != b.channels[c][i])
                first = i;
    return first;
}
} // namespace

class ChangeTiming : public ModuleTest, public testing::WithParamInterface<double>
{
protected:
    static void SetUpTestSuite() { module = std::make_unique<PluginModule>(bundle()); }
    static void TearDownTestSuite() { module.reset(); }

    // A render with the change's value at its sample: the value it moves to, or the one it already
    // has (so both renders are cut into the same blocks, and differ only by the change).
    AudioData render(const Change& change, int blockSize, bool moved) const
    {
        PluginInstance instance(*module, { 2, GetParam(), false });
        for (const auto& [id, value] : change.before)
            instance.setNormalized(id, value);

        const auto input = change.steadyInput ? Signals::constant(2, GetParam(), changeFrames, 0.5f)
                                              : Signals::noise(2, GetParam(), changeFrames, 3);
        Renderer::Options options;
        options.blockSize = blockSize;
        options.scheduled = { { change.at, change.id, moved ? change.to : instance.normalizedValue(change.id) } };
        return renderInProcess(instance, input, options);
    }

    static inline std::unique_ptr<PluginModule> module;
};

// A change given for an output sample first shows at that very sample, whatever the block size, and
// ramps over its full 100 ms from there.
TEST_P(ChangeTiming, ChangesShowFromTheirOwnSampleAtEveryBlockSize)
{
    const auto rampLength = static_cast<std::size_t>(std::lround(GetParam() * 0.1));

    for (const auto& change : changes)
        for (const int blockSize : { 1, 64, 500, 512, 4096 })
        {
            SCOPED_TRACE(testing::Message() << change.name << ", blocks of " << blockSize);
            const auto unchanged = render(change, blockSize, false);
            const auto changed = render(change, blockSize, true);
            ASSERT_EQ(changed.numFrames(), changeFrames);
            EXPECT_EQ(firstDifference(unchanged, changed), change.at);

            if (!change.steadyInput)
                continue;

            // The gain's own ramp: where each sample stands between the old gain (0) and the new (1).
            const auto& left = changed.channels[0];
            const auto progress = [&](std::size_t i) {
                return (left[i] - left[change.at - 1]) / (left[changeFrames - 1] - left[change.at - 1]);
            };
            const auto block = static_cast<std::size_t>(blockSize);
            EXPECT_LT(progress(change.at + rampLength - block - 2), 1.0f - 1e-6f) << "still moving";
            EXPECT_NEAR(progress(change.at + rampLength + block), 1.0f, 1e-6f) << "arrived";
            if (block < rampLength / 4)
            {
                EXPECT_NEAR(progress(change.at + rampLength / 2), 0.5f, 0.01f) << "half way after 50 ms";
            }
        }
}

std::string rateName(const testing::TestParamInfo<double>& rate)
{
    return std::to_string(static_cast<int>(rate.param)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Rates, ChangeTiming, testing::Values(44100.0, 96000.0), rateName);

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
