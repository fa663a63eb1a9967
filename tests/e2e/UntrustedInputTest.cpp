#include "ModuleTest.h"
#include "audio/AudioFile.h"
#include "commands/StateFile.h"
#include "module/SavedChunk.h"

#include "../support/HostileInputs.h"

#include <gmock/gmock.h>

namespace
{
struct Render
{
    const char* name;
    std::vector<std::string> options; // after "render MODULE --out OUT"
};
} // namespace

// Texts a host passes as the user typed them (UTF-8), through the module's text path: each
// renders exactly as the value it names. "-∞ dB", the gain's own text for its bottom, once gave
// unity gain, and an exponent too long for an int once put the distance at 10 ft or 0.
TEST_F(ModuleTest, TypedTextsRenderAsTheValuesTheyName)
{
    const Render pairs[][2] = {
        { { "-\xE2\x88\x9E dB", { "--set-text", "G=-\xE2\x88\x9E dB" } }, { "G=0", { "--set", "G=0" } } },
        { { "-\xE2\x88\x9E", { "--set-text", "G=-\xE2\x88\x9E" } }, { "G=0", { "--set", "G=0" } } },
        { { "-inf dB", { "--set-text", "G=-inf dB" } }, { "G=0", { "--set", "G=0" } } },
        { { "D=1e4294967297", { "--set-text", "D=1e4294967297" } }, { "D=1", { "--set", "D=1" } } },
        { { "D=1e2147483648", { "--set-text", "D=1e2147483648" } }, { "D=1", { "--set", "D=1" } } },
    };

    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(pair[0].name);
        std::vector<AudioData> renders;

        for (const auto& render : pair)
        {
            auto arguments = std::vector<std::string> { "render", bundle(), "--out", file("out.wav") };
            arguments.insert(arguments.end(), render.options.begin(), render.options.end());
            const auto result = zunhost(arguments);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            renders.push_back(AudioFile::read(file("out.wav")));
        }

        EXPECT_EQ(renders[0].channels, renders[1].channels);
    }
}

// A distance typed with its unit is that distance in either unit system, and a typeset minus is a
// minus: each render is sample for sample the one of the same value typed in the units shown.
// "100 m" once rendered 100 ft and "1 km" one foot while feet were shown.
TEST_F(ModuleTest, DistancesRenderInTheUnitTypedAndTheTypesetMinusIsAMinus)
{
    struct Typed
    {
        const char* units;
        const char* text;
    };
    struct Case
    {
        Typed typed, same;
        const char* different; // the same text without its unit, in the units of typed
    };
    const Case cases[] = {
        { { "imperial", "D=100 m" }, { "metric", "D=100" }, "D=100" },
        { { "imperial", "D=0,125 km" }, { "metric", "D=125" }, "D=0,125" },
        { { "metric", "D=100 ft" }, { "imperial", "D=100" }, "D=100" },
        { { "metric", "D=0.015625 miles" }, { "imperial", "D=82.5" }, "D=0.015625" },
        { { "metric", "G=\xE2\x88\x92"
                      "6 dB" },
          { "metric", "G=-6 dB" },
          "G=6 dB" },
    };

    const auto render = [&](const char* units, const char* text) {
        useUnits(units);
        const auto result = zunhost({ "render", bundle(), "--out", file("out.wav"), "--set-text", text });
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(notices(result.err), "") << "nothing here is beyond a range";
        return AudioFile::read(file("out.wav")).channels;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed.text);
        const auto typed = render(c.typed.units, c.typed.text);
        EXPECT_EQ(typed, render(c.same.units, c.same.text));
        EXPECT_NE(typed, render(c.typed.units, c.different));
    }
}

// A value beyond a parameter's range still renders, at the end of the range, and zunhost says so
// in the effect's own texts.
TEST_F(ModuleTest, ClampingATypedValueIsToldOnOneLine)
{
    struct Case
    {
        const char* units;
        const char* text;
        const char* notice;
    };
    const Case cases[] = {
        { "metric", "D=10000", "zunhost: D: 10000.0 m is beyond the range; using 152.4 m\n" },
        { "imperial", "D=1 km", "zunhost: D: 3280.8 ft is beyond the range; using 500.0 ft\n" },
        { "metric", "G=+100 dB", "zunhost: G: 100.0 dB is beyond the range; using 20.0 dB\n" },
        { "metric", "DA=18", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        useUnits(c.units);
        const auto result = zunhost({ "render", bundle(), "--out", file("out.wav"), "--set-text", c.text });
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(notices(result.err), c.notice);
    }
}

TEST_F(ModuleTest, MinusInfinityDecibelsRendersSilence)
{
    const auto result = zunhost({ "render", bundle(), "--out", file("out.wav"), "--set-text", "G=-\xE2\x88\x9E dB" });
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // After the gain's 100 ms ramp from where it stood, nothing but zeros.
    const auto rendered = AudioFile::read(file("out.wav"));
    const auto rampFrames = static_cast<std::size_t>(rendered.sampleRate * 0.1) + 8192;
    ASSERT_GT(rendered.numFrames(), rampFrames);

    for (const auto& channel : rendered.channels)
        for (auto sample = channel.begin() + static_cast<std::ptrdiff_t>(rampFrames); sample != channel.end(); ++sample)
            ASSERT_EQ(*sample, 0.0f);
}

// Saved states that once hung the session load or made the framework's XML reader read past the
// chunk: the render ends, the state changes nothing, and the output is the default render.
TEST_F(ModuleTest, HostileSavedStatesAreIgnored)
{
    const auto plain = zunhost({ "render", bundle(), "--out", file("plain.wav") });
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto expected = AudioFile::read(file("plain.wav"));

    const std::string blobs[] = {
        HostileInputs::stateProcessingInstructionThenText,
        HostileInputs::stateCharacterReferenceAtTheEnd,
        HostileInputs::stateQuoteThenLeadByte,
    };

    for (const auto& blob : blobs)
    {
        SCOPED_TRACE(blob.substr(8));
        StateFile::write(file("hostile.state"),
                         { SavedChunk { AAX_FourCC("juce"), 0, "", { blob.begin(), blob.end() } } });

        const auto result =
            zunhost({ "render", bundle(), "--out", file("out.wav"), "--load-state", file("hostile.state") });
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(AudioFile::read(file("out.wav")).channels, expected.channels);
    }
}
