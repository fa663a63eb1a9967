#include "ModuleTest.h"
#include "audio/AudioFile.h"
#include "commands/StateFile.h"
#include "tests/support/TypedValues.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

namespace
{
// A physical value the effect keeps in its state chunk, as written there.
double stateValue(const std::string& path, const std::string& attribute)
{
    for (const auto& chunk : StateFile::read(path))
    {
        if (chunk.id != AAX_FourCC("juce"))
            continue;

        const std::string data(chunk.data.begin(), chunk.data.end());
        const auto start = data.find(" " + attribute + "=\"");
        if (start != std::string::npos)
            return std::stod(data.substr(start + attribute.size() + 3));
    }
    throw std::runtime_error("no " + attribute + " in the state");
}
} // namespace

// zunhost's --set-text reads every text of the shared table as the effect's editor does (the
// editor's tests hold it to the same table): the same value, the end of the range with a notice,
// or, for a text the effect cannot read, one line that says what the parameter takes and no output.
TEST_F(ModuleTest, SetTextReadsEveryTypedTextAsTheEditorDoes)
{
    const auto input = Signals::noise(2, 48000.0, 256, 9);
    AudioFile::write(file("in.wav"), input);
    const std::map<std::string, std::string> attributes { { "D", "distance" },
                                                          { "DA", "distanceAtt" },
                                                          { "G", "gain" } };

    for (const auto& c : TypedValues::cases())
    {
        SCOPED_TRACE(testing::Message() << c.id << (c.metric ? " metric '" : " imperial '") << c.text << "'");
        useUnits(c.metric ? "metric" : "imperial");
        std::filesystem::remove(file("out.wav"));

        const auto result = zunhost({ "render", bundle(), "--in", file("in.wav"), "--out", file("out.wav"),
                                      "--set-text", std::string(c.id) + "=" + c.text, "--save-state", file("state") });

        if (c.outcome == TypedValues::Outcome::unreadable)
        {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err.rfind("zunhost: error: '" + std::string(c.text) + "' is not a value of parameter "
                                           + c.id + ": it takes ",
                                       0),
                      0u)
                << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_FALSE(std::filesystem::exists(file("out.wav")));
            continue;
        }

        ASSERT_EQ(result.exitCode, 0) << result.err;
        if (c.outcome == TypedValues::Outcome::clamped)
            EXPECT_THAT(notices(result.err), testing::MatchesRegex("zunhost: " + std::string(c.id)
                                                                   + ": .* is (below|beyond) the range; using .*\n"));
        else
            EXPECT_EQ(notices(result.err), "");

        if (const auto attribute = attributes.find(c.id); attribute != attributes.end())
        {
            EXPECT_NEAR(stateValue(file("state"), attribute->second), c.stored,
                        1e-5 * std::max(1.0, std::abs(c.stored)));
        }
        else
        {
            // Bypassed, the output is the input, sample for sample; processed, it is filtered.
            const bool bypassed = largestDifference(AudioFile::read(file("out.wav")), input) == 0.0f;
            EXPECT_EQ(bypassed, c.stored == 1.0);
        }
    }
}
