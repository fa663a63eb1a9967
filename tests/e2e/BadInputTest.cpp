/*
 * Tests end to end that the host refuses bad input with a single error line and exit code 1. The
 * bad inputs include missing, non-audio or broken inputs, unknown parameters and values, bad state
 * files, modules that cannot load, unwritable outputs and empty option values. Each case renders
 * with --save-state as well, and must leave no output, no state file and no file whose name holds
 * .tmp-. The file also checks usage mistakes and the state file format's limits on name length and
 * trailing bytes.
 */
#include "HostError.h"
#include "ModuleTest.h"
#include "audio/AudioFile.h"
#include "commands/StateFile.h"
#include "module/SavedChunk.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace
{
// One refused render: the extra arguments, and the text its single error line must contain.
struct BadCase
{
    const char* reason;                 // what the one line must say
    std::vector<std::string> arguments; // after "render MODULE --out OUT"
    const char* module = nullptr;       // another module than the bundle
};
} // namespace

// Every bad input ends with one line on stderr and a non-zero exit: no crash, no output file.
TEST_F(ModuleTest, BadInputGetsOneLineAndNoOutput)
{
    // good.wav holds the 4800 samples the --at case counts from, so --at 4800 lies one past the
    // last.
    AudioFile::write(file("good.wav"), Signals::noise(2, 48000.0, 4800, 6));
    std::ofstream(file("bad.wav")) << "RIFF....AVI ";
    std::ofstream(file("garbage.state")) << "not a state";
    std::filesystem::create_directory(file("folder"));
    // foreign.state is well formed but holds a chunk under another ID, so the failure comes from
    // restoring the chunk, not from parsing the file.
    StateFile::write(file("foreign.state"), { SavedChunk { AAX_FourCC("xxxx"), 0, "foreign", { 1, 2, 3 } } });
    StateFile::write(file("short.state"), { SavedChunk { AAX_FourCC("juce"), 0, "x", std::vector<uint8_t>(50, 7) } });
    // Cutting 10 bytes from a valid 50-byte chunk leaves the reader short of the data its header
    // declares.
    std::filesystem::resize_file(file("short.state"), std::filesystem::file_size(file("short.state")) - 10);

    const BadCase cases[] = {
        { "cannot open", { "--in", file("missing.wav") } },
        { "not a regular file", { "--in", file("folder") } },
        { "bad.wav: not an audio file this host reads", { "--in", file("bad.wav") } },
        { "unknown parameter 'X' (the effect has D, DA, G, MasterBypassID)", { "--set", "X=0.5" } },
        { "unknown parameter 'Gain'", { "--in", file("good.wav"), "--at", "100", "Gain=0.5" } },
        { "'far' is not a value of parameter D", { "--set-text", "D=far" } },
        { "'nan' is not a value of parameter G", { "--set-text", "G=nan" } },
        { "lies beyond the end of the input (4800 samples)", { "--in", file("good.wav"), "--at", "4800", "D=0.5" } },
        { "cannot open", { "--load-state", file("missing.state") } },
        { "is not a state file of this host", { "--load-state", file("garbage.state") } },
        { "ends too soon", { "--load-state", file("short.state") } },
        { "failed to restore a saved chunk", { "--load-state", file("foreign.state") } },
        { "does not export ACFRegisterPlugin", {}, ZUN_NOT_A_MODULE_PATH },
        { "no plug-in module at", {}, "/nonexistent/Zun.aaxplugin" },
        { "cannot load", {}, "good.wav" },
        { "from 0 to 1", { "--set", "D=2" } },
        { "cannot create", { "--out", file("no-folder/out.wav") } }, // the state, ready by then, stays unwritten too
        { "--in: an empty value", { "--in", "" } },                  // not the built-in test signal
        { "--load-state: an empty value", { "--load-state", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // The good.wav entry is resolved inside the test folder, so it names a file that exists
        // but is not a module.
        const std::string module =
            c.module == nullptr ? bundle() : (std::string(c.module) == "good.wav" ? file("good.wav") : c.module);
        // --save-state is always given, so every case also checks that a refused render writes no
        // state file.
        std::vector<std::string> arguments { "render",        module,         "--out",
                                             file("out.wav"), "--save-state", file("out.state") };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

        const auto result = zunhost(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, testing::StartsWith("zunhost: error: "));
        EXPECT_THAT(result.err, testing::HasSubstr(c.reason));
        // Exactly one newline, so the whole reason has to fit on one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(file("out.wav")));
        EXPECT_FALSE(std::filesystem::exists(file("out.state")));
    }

    // None of the refused writes may leave a file whose name holds .tmp- in the home folder.
    for (const auto& name : home.names())
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(ModuleTest, UsageMistakesAreRefusedBeforeTheModuleLoads)
{
    // With no arguments the usage text goes to stderr with exit 2, which is distinct from the 1 of
    // a refused input.
    const auto none = zunhost({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_THAT(none.err, testing::HasSubstr("Usage: zunhost"));

    // /nonexistent is never loaded, because the --block check comes first and its message is the
    // only line.
    const auto wrong = zunhost({ "render", "/nonexistent", "--block", "0", "--out", file("out.wav") });
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "zunhost: error: --block must be at least 1\n");

    // --help succeeds with exit 0 and prints to stdout, even though the module path does not
    // exist.
    const auto help = zunhost({ "render", "/nonexistent", "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_THAT(help.out, testing::HasSubstr("Usage: zunhost render"));
}

// A state file holds names of at most 31 bytes, and nothing after its last chunk: a longer name
// is cut when saved and refused when read, and so are trailing bytes.
TEST_F(ModuleTest, StateFilesKeepNamesShortAndEndWithTheirLastChunk)
{
    const std::string longName(40, 'n');
    // A 40-byte name is cut to its first 31 bytes when written, and it reads back cut.
    StateFile::write(file("long.state"), { SavedChunk { AAX_FourCC("juce"), 3, longName, { 1, 2 } } });
    const auto chunks = StateFile::read(file("long.state"));
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].name, longName.substr(0, 31));

    const auto good = StateFile::encode({ SavedChunk { AAX_FourCC("juce"), 3, "n", { 1, 2 } } });
    // One zero byte past a valid encoding.
    auto trailing = good;
    trailing.push_back(0);
    auto name32 = StateFile::encode({ SavedChunk { AAX_FourCC("juce"), 3, std::string(31, 'n'), { 1, 2 } } });
    name32[8 + 4 + 4 + 4 + 4] = 32; // the name's length, past magic, version, count, ID and version
    // Inserting the 32nd 'n' right after the 4-byte length field makes the length agree with the
    // bytes, so only the length limit is broken.
    name32.insert(name32.begin() + 8 + 4 + 4 + 4 + 4 + 4, 'n');

    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        { trailing, "data after the last chunk" },
        { name32, "a chunk name is too long" },
    };

    for (const auto& [bytes, reason] : cases)
    {
        SCOPED_TRACE(reason);
        std::ofstream(file("bad.state"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_THAT([&] { StateFile::read(file("bad.state")); },
                    testing::ThrowsMessage<HostError>(testing::HasSubstr(reason)));
    }
}
