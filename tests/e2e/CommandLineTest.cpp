/*
 * Checks how the command-line parser turns argument lists into a HostCommand: the render options
 * and their order, the defaults and the other verbs, the HostError messages for each mistake, the
 * sample-format options, the version text and the help pages. Each test calls the local parse
 * wrapper and then either reads fields of the result or matches a substring of the thrown message.
 * Any change to the parser's wording must be mirrored here.
 */
#include "commands/CommandLine.h"
#include "HostError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// Takes the list by value so each test can pass a braced list of string literals.
HostCommand parse(std::vector<std::string> arguments)
{
    return CommandLine::parse(arguments);
}
} // namespace

TEST(CommandLine, ReadsEveryRenderOptionInOrder)
{
    // D is set twice, and both entries are kept as separate settings (indices 0 and 2) instead of
    // the later one replacing the earlier. --set and --set-text share one list in argument order,
    // told apart by isText. Each --at takes two arguments: a sample and an ID=VALUE.
    const auto command = parse({ "render",    "Zun.aaxplugin", "--in",       "a.wav",
                                 "--out",     "b.wav",         "--block",    "64",
                                 "--set",     "D=0.25",        "--set-text", "G=-6 dB",
                                 "--set",     "D=1",           "--at",       "96000",
                                 "DA=0.5",    "--at",          "0",          "MasterBypassID=1",
                                 "--offline", "--save-state",  "s1",         "--load-state",
                                 "s0" });

    EXPECT_EQ(command.verb, HostCommand::Verb::render);
    EXPECT_EQ(command.module, "Zun.aaxplugin");
    EXPECT_EQ(command.inputPath, "a.wav");
    EXPECT_EQ(command.outputPath, "b.wav");
    EXPECT_EQ(command.blockSize, 64);
    EXPECT_TRUE(command.offline);
    EXPECT_EQ(command.saveStatePath, "s1");
    EXPECT_EQ(command.loadStatePath, "s0");

    // Three settings in order: D=0.25, the text for G, then D=1.
    ASSERT_EQ(command.settings.size(), 3u);
    EXPECT_EQ(command.settings[0].id, "D");
    EXPECT_FALSE(command.settings[0].isText);
    EXPECT_EQ(command.settings[0].normalised, 0.25);
    EXPECT_EQ(command.settings[1].id, "G");
    EXPECT_TRUE(command.settings[1].isText);
    EXPECT_EQ(command.settings[1].text, "-6 dB");
    EXPECT_EQ(command.settings[2].normalised, 1.0);

    // Scheduled changes keep command-line order and are not sorted by sample, so 96000 stays
    // before 0.
    ASSERT_EQ(command.scheduled.size(), 2u);
    EXPECT_EQ(command.scheduled[0].sample, 96000u);
    EXPECT_EQ(command.scheduled[0].id, "DA");
    EXPECT_EQ(command.scheduled[0].normalised, 0.5);
    EXPECT_EQ(command.scheduled[1].id, "MasterBypassID");
}

TEST(CommandLine, DefaultsAndTheOtherVerbs)
{
    // Without --in the input path stays empty, and the block size defaults to 512.
    const auto render = parse({ "render", "m.so", "--out", "o.wav" });
    EXPECT_EQ(render.inputPath, "");
    EXPECT_EQ(render.blockSize, 512);
    // 16384 is accepted; 16385 is refused in the mistakes test, which makes 16384 the upper bound.
    EXPECT_EQ(parse({ "render", "m", "--out", "o", "--block", "16384" }).blockSize, 16384) << "the largest block";
    EXPECT_FALSE(render.offline);

    const auto describe = parse({ "describe", "m.so" });
    EXPECT_EQ(describe.verb, HostCommand::Verb::describe);

    // The editor verb needs --screenshot and stores its path.
    const auto editor = parse({ "editor", "m.so", "--screenshot", "shot.png" });
    EXPECT_EQ(editor.verb, HostCommand::Verb::editor);
    EXPECT_EQ(editor.screenshotPath, "shot.png");

    // A text value may itself hold '='.
    EXPECT_EQ(parse({ "render", "m", "--out", "o", "--set-text", "D=a=b" }).settings[0].text, "a=b");
}

TEST(CommandLine, RefusesMistakesNamingTheArgument)
{
    // Each case pairs an argument list with a fragment of the expected message. The last entry of
    // each group shows that only the first mistake is reported.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        { {}, "no verb" },
        { { "play", "m" }, "unknown verb 'play'" },
        { { "--out", "o.wav" }, "give a verb (describe, render or editor) before --out" },
        { { "describe" }, "MODULE is required" },
        { { "render", "--out", "o.wav" }, "MODULE is required" },
        { { "render", "m" }, "--out is required" },
        { { "render", "m", "--out" }, "--out: 1 required OUT missing" },
        { { "render", "m", "--out", "o", "--block", "0" }, "--block must be at least 1" },
        { { "render", "m", "--out", "o", "--block", "-4" }, "whole number" },
        { { "render", "m", "--out", "o", "--block", "99999" }, "too large" },
        { { "render", "m", "--out", "o", "--block", "16385" }, "too large" },
        { { "render", "m", "--out", "o", "--set", "D" }, "--set D: expected ID=VALUE" },
        { { "render", "m", "--out", "o", "--set", "=0.5" }, "expected ID=VALUE" },
        { { "render", "m", "--out", "o", "--set", "D=1.5" },
          "'D=1.5': the normalised value must be a number from 0 to 1" },
        { { "render", "m", "--out", "o", "--set", "D=-0.1" }, "from 0 to 1" },
        { { "render", "m", "--out", "o", "--set", "D=0.5x" }, "from 0 to 1" },
        { { "render", "m", "--out", "o", "--set", "D=nan" }, "from 0 to 1" },
        { { "render", "m", "--out", "o", "--set", "D=" }, "from 0 to 1" },
        { { "render", "m", "--out", "o", "--set-text", "D" }, "--set-text D: expected ID=VALUE" },
        { { "render", "m", "--out", "o", "--at", "12", "D=2" }, "from 0 to 1" },
        { { "render", "m", "--out", "o", "--at", "1e3", "D=0" }, "--at 1e3: expected a whole number" },
        { { "render", "m", "--out", "o", "--at", "5" }, "--at: 2 required SAMPLE ID=NORMALISED missing" },
        { { "render", "m", "--out", "o", "--screenshot", "x" }, "render does not take --screenshot" },
        { { "describe", "m", "--out", "o" }, "describe does not take --out" },
        { { "describe", "m", "n" }, "describe does not take n" },
        { { "editor", "m" }, "--screenshot is required" },
        { { "render", "m", "--out", "o", "--set", "D=2", "--block", "0" }, "from 0 to 1" }, // the first mistake
        // An empty value (an unset variable in a script) is no file, type or encoding, not the default.
        { { "render", "m", "--out", "o", "--in", "" }, "--in: an empty value; give the input file" },
        { { "render", "m", "--out", "" }, "--out: an empty value; give the file to write" },
        { { "render", "m", "--out", "o", "-t", "" }, "--type: an empty value; give a type: wav, " },
        { { "render", "m", "--out", "o", "-e", "" }, "--encoding: an empty value; give signed-integer or" },
        { { "render", "m", "--out", "o", "--save-state", "" }, "--save-state: an empty value" },
        { { "render", "m", "--out", "o", "--load-state", "" }, "--load-state: an empty value" },
        { { "render", "", "--out", "o" }, "MODULE: an empty value; give the ZunMusic.aaxplugin bundle" },
        { { "describe", "" }, "MODULE: an empty value" },
        { { "editor", "m", "--screenshot", "" }, "--screenshot: an empty value" },
        { { "render", "m", "--out", "o", "--in", "", "--block", "0" }, "--in: an empty value" }, // the first mistake
    };

    // SCOPED_TRACE tags any failure with the expected message, so a failing case can be told
    // apart.
    for (const auto& [arguments, reason] : cases)
    {
        SCOPED_TRACE(reason);
        // ThrowsMessage checks both the exception type (HostError) and that its message contains
        // the fragment.
        EXPECT_THAT([&] { parse(arguments); }, testing::ThrowsMessage<HostError>(testing::HasSubstr(reason)));
    }
}

// Help for zunhost lists the verbs; help for a verb lists its options. Nothing else is done then.
TEST(CommandLine, ReadsTheOutputsSampleFormatAndGivesTheVersion)
{
    // -b and -e are the short forms of the bits and encoding options.
    const auto command = parse({ "render", "m", "--out", "o.wav", "-b", "16", "-e", "signed-integer" });
    EXPECT_EQ(command.bits, 16);
    EXPECT_EQ(command.encoding, "signed-integer");
    // bits stays 0 when -b is not given.
    EXPECT_EQ(parse({ "render", "m", "--out", "o.wav" }).bits, 0);
    // "-" stands for standard input or output; -t and --type both set the type.
    EXPECT_EQ(parse({ "render", "m", "--in", "-", "--out", "-", "-t", "flac" }).type, "flac");
    EXPECT_EQ(parse({ "render", "m", "--out", "-", "--type", "ogg" }).type, "ogg");
    // Only 16, 24 or 32 bits are accepted, so 8 is refused with the value named.
    EXPECT_THAT(
        [] {
            parse({ "render", "m", "--out", "o.wav", "-b", "8" });
        },
        testing::ThrowsMessage<HostError>(testing::HasSubstr("-b 8: the sample size is 16, 24 or 32 bits")));

    // --version needs no verb; its text is returned in the help field.
    EXPECT_EQ(parse({ "--version" }).help, std::string("zunhost ") + ZUN_PRODUCT_VERSION + " (ZunMusic)\n");
}

TEST(CommandLine, GivesHelpForZunhostAndForEachVerb)
{
    // Every fragment listed for a case must appear in that case's help text.
    const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
        { { "--help" }, { "Usage: zunhost", "describe", "render", "editor", "--version", "zunhost VERB --help" } },
        { { "-h" }, { "Usage: zunhost", "render" } },
        { { "describe", "--help" }, { "Usage: zunhost describe", "MODULE" } },
        { { "render", "-h" },
          { "Usage: zunhost render", "MODULE", "--in", "--out", "-b,--bits", "-e,--encoding", "--block",
            "--set ID=NORMALISED", "--set-text ID=TEXT", "--at SAMPLE ID=NORMALISED", "--offline", "--save-state",
            "--load-state", "changes the output from SAMPLE on, at any block size" } },
        { { "editor", "m", "--help" }, { "Usage: zunhost editor", "--screenshot" } },
    };

    for (const auto& [arguments, fragments] : cases)
    {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const auto command = parse(arguments);

        for (const char* fragment : fragments)
            EXPECT_THAT(command.help, testing::HasSubstr(fragment));

        // The module stays empty even when one is given, as in "editor m --help", since asking for
        // help does nothing else.
        EXPECT_EQ(command.module, "");
    }

    // The render help explains what "-" means for the input and the output with pipes.
    EXPECT_THAT(parse({ "render", "--help" }).help,
                testing::AllOf(testing::HasSubstr("-t,--type TYPE"),
                               testing::HasSubstr("- reads standard input, which as a pipe takes WAV, AIFF or AU"),
                               testing::HasSubstr("- writes standard output, which as a pipe takes FLAC (-t flac) or "
                                                  "Ogg Vorbis (-t ogg)")));
    // Each verb's help lists only its own options; describe takes no --out.
    EXPECT_THAT(parse({ "describe", "--help" }).help, testing::Not(testing::HasSubstr("--out")));
    // help stays empty unless help was asked for, which lets callers tell the two cases apart.
    EXPECT_EQ(parse({ "describe", "m" }).help, "");
}
