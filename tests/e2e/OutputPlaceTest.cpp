#include "ModuleTest.h"
#include "audio/AudioFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr uid_t unprivileged = 65534; // nobody

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct stat statusOf(const std::string& path)
{
    struct stat status
    {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a file holds the audio of a render of the built-in signal.
bool holdsTheRender(const std::string& path)
{
    const auto audio = AudioFile::read(path);
    return audio.numChannels() == 2 && audio.numFrames() > 0;
}
} // namespace

// The output goes where the name leads: a link is written through, to the file it names in the
// end, in another folder, and stays a link; a link to nothing yet makes that file. Nothing is
// left beside either.
TEST_F(ModuleTest, AnOutputNamedThroughLinksIsWrittenWhereTheyLead)
{
    fs::create_directories(file("takes"));
    fs::create_directories(file("links"));
    std::ofstream(file("takes/take.wav")) << "old";
    fs::create_symlink("../takes/take.wav", file("links/final.wav"));
    fs::create_symlink("final.wav", file("links/chain.wav"));
    fs::create_symlink("../takes/new.wav", file("links/dangling.wav"));

    for (const auto* link : { "links/chain.wav", "links/dangling.wav" })
    {
        SCOPED_TRACE(link);
        const auto result = zunhost({ "render", bundle(), "--out", file(link) });
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_symlink(file(link)));
    }

    EXPECT_TRUE(holdsTheRender(file("takes/take.wav")));
    EXPECT_TRUE(holdsTheRender(file("takes/new.wav")));
    EXPECT_THAT(namesIn(file("takes")), testing::ElementsAre("new.wav", "take.wav"));
    EXPECT_THAT(namesIn(file("links")), testing::ElementsAre("chain.wav", "dangling.wav", "final.wav"));
}

// A replaced file keeps who may read it: its permission bits and, where zunhost may give it, its
// owner (as root, zunhost renders over another user's private file).
TEST_F(ModuleTest, AReplacedOutputKeepsItsModeAndOwner)
{
    const bool root = ::geteuid() == 0;

    for (const mode_t mode : { 0600, 0640 })
    {
        SCOPED_TRACE(mode);
        std::ofstream(file("private.wav")) << "old";
        ASSERT_EQ(::chmod(file("private.wav").c_str(), mode), 0);
        if (root)
        {
            ASSERT_EQ(::chown(file("private.wav").c_str(), unprivileged, unprivileged), 0);
        }

        const auto result = zunhost({ "render", bundle(), "--out", file("private.wav") });
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(holdsTheRender(file("private.wav")));

        const auto status = statusOf(file("private.wav"));
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(status.st_uid, root ? unprivileged : ::geteuid());
        EXPECT_EQ(status.st_gid, root ? unprivileged : ::getegid());
    }
}

// A name as long as the system allows is written: the temporary file beside it has a short name.
TEST_F(ModuleTest, AnOutputWithTheLongestLegalNameIsWritten)
{
    const auto name = std::string(246, 'n') + ".wav";
    fs::create_directories(file("long"));
    const auto result = zunhost({ "render", bundle(), "--out", file("long/" + name) });
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(holdsTheRender(file("long/" + name)));
    EXPECT_THAT(namesIn(file("long")), testing::ElementsAre(name));
}

// An ordinary user cannot write over a file that user may not write (mode 0444, in a folder the user
// may write): zunhost refuses it before reading any input, and leaves the file as it was. As root,
// the test drops to an unprivileged user for zunhost, with its own links to the program and module.
TEST_F(ModuleTest, AnOutputThisUserMayNotWriteIsRefusedBeforeAnyWork)
{
    const bool root = ::geteuid() == 0;
    auto zunhostPath = std::string(ZUNHOST_PATH), module = bundle();
    auto userHome = home.path;

    if (root)
    {
        // Everything the unprivileged user needs lies under this test's folder, open to it.
        ASSERT_EQ(::chmod(home.path.c_str(), 0755), 0);
        userHome = home.path / "user";
        fs::create_directories(userHome);
        ASSERT_EQ(::chown(userHome.c_str(), unprivileged, unprivileged), 0);
        const auto programs = home.path / "programs";
        fs::create_directories(programs);
        std::error_code linked;
        for (const auto& [from, to] : { std::pair<fs::path, fs::path> { zunhostPath, programs / "zunhost" },
                                        std::pair<fs::path, fs::path> { module, programs / "ZunMusic.aaxplugin" } })
        {
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
            if (linked)
                fs::copy(from, to, fs::copy_options::recursive); // another file system
        }
        zunhostPath = (programs / "zunhost").string();
        module = (programs / "ZunMusic.aaxplugin").string();
    }

    const auto output = (userHome / "kept.wav").string();
    std::ofstream(output) << "old";
    ASSERT_EQ(::chmod(output.c_str(), 0444), 0);
    if (root)
    {
        ASSERT_EQ(::chown(output.c_str(), unprivileged, unprivileged), 0);
    }

    std::vector<std::string> arguments { zunhostPath, "render", module, "--in", file("missing.wav"), "--out", output };
    if (root)
        arguments.insert(arguments.begin(), { "/usr/bin/setpriv", "--reuid=" + std::to_string(unprivileged),
                                              "--regid=" + std::to_string(unprivileged), "--clear-groups" });
    const auto result = ChildProcess::run(arguments, userHome.string());

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zunhost: error: cannot write " + output + ": Permission denied\n");
    EXPECT_EQ(contentsOf(output), "old");
    EXPECT_EQ(statusOf(output).st_mode & 07777, 0444u);
    EXPECT_THAT(namesIn(userHome.string()), testing::Not(testing::Contains(testing::StartsWith(".zunhost"))));
}

// The audio and the saved state cannot go to one file, however it is named and whether it exists
// yet or not: the one put in place last would replace the other after the render was told as
// written. Nor can the state go where the input comes from: the input is never written. Each is
// refused before any work, run from the home folder so that names may be relative.
TEST_F(ModuleTest, TheAudioAndTheStateAreNotWrittenToOneFile)
{
    fs::create_directories(file("takes"));
    std::ofstream(file("takes/take.wav")) << "old";
    fs::create_symlink("takes/take.wav", file("link.wav"));
    AudioFile::write(file("in.wav"), Signals::noise(1, 8000.0, 800, 3));
    fs::create_symlink("in.wav", file("in-link.wav"));
    const auto input = contentsOf(file("in.wav"));

    // zunhost in the home folder, its standard input from stdinFile when one is given.
    const auto zunhostAtHome = [&](const std::vector<std::string>& arguments, const std::string& stdinFile = "") {
        std::vector<std::string> command { "/bin/sh",
                                           "-c",
                                           "cd \"$1\" && from=$2 && shift 2 && exec \"$@\" < \"${from:-/dev/null}\"",
                                           "sh",
                                           home.path.string(),
                                           stdinFile,
                                           ZUNHOST_PATH };
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ChildProcess::run(command, home.path.string());
    };

    struct SameFile
    {
        std::string out, state;
    };
    const SameFile outputs[] = {
        { file("takes/take.wav"), file("takes/take.wav") },
        { file("takes/take.wav"), file("takes/../takes/./take.wav") },
        { file("link.wav"), file("takes/take.wav") },
        { file("takes/new.wav"), file("takes/../takes/new.wav") },
        { "o.wav", "./o.wav" },
        { "o.wav", file("o.wav") },
        { "o.wav", "takes/../o.wav" },
        { "-", "-" },
    };
    for (const auto& [out, state] : outputs)
    {
        SCOPED_TRACE(out + " and " + state);
        const auto result = zunhostAtHome(
            { "render", bundle(), "--in", file("missing.wav"), "--out", out, "-t", "flac", "--save-state", state });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "zunhost: error: cannot write " + (state == "-" ? std::string("standard output") : state)
                                  + ": --out and --save-state name the same file\n");
        EXPECT_EQ(result.out, "");
    }

    // Standard output redirected to the file the state names would lose the audio the same way.
    const auto redirected =
        ChildProcess::run({ "/bin/sh", "-c", "exec \"$@\" > \"$0\"", file("o.flac"), ZUNHOST_PATH, "render", bundle(),
                            "--out", "-", "-t", "flac", "--save-state", file("o.flac") },
                          home.path.string());
    EXPECT_EQ(redirected.exitCode, 1);
    EXPECT_THAT(redirected.err, testing::HasSubstr("--out and --save-state name the same file"));

    struct FromInput
    {
        std::string in, state, stdinFile = "";
    };
    const FromInput inputs[] = {
        { "in.wav", "in.wav" },      { "in.wav", "./in.wav" },    { "in.wav", file("takes/../in.wav") },
        { "in-link.wav", "in.wav" }, { "in.wav", "in-link.wav" }, { "-", "in.wav", "in.wav" },
    };
    for (const auto& [in, state, stdinFile] : inputs)
    {
        SCOPED_TRACE(in + " and " + state);
        const auto result =
            zunhostAtHome({ "render", bundle(), "--in", in, "--out", "out.wav", "--save-state", state }, stdinFile);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "zunhost: error: cannot write " + state
                                  + ": --in and --save-state name the same file, and the input is never written\n");
        EXPECT_EQ(contentsOf(file("in.wav")), input);
    }

    EXPECT_EQ(contentsOf(file("takes/take.wav")), "old");
    EXPECT_THAT(namesIn(file("takes")), testing::ElementsAre("take.wav"));
    EXPECT_THAT(namesIn(home.path.string()), testing::Not(testing::Contains(testing::AnyOf("o.wav", "out.wav"))));

    // --out may name the input: the render reads on from the file it opened.
    const auto inPlace = zunhostAtHome({ "render", bundle(), "--in", "in.wav", "--out", "./in.wav" });
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err;
    EXPECT_NE(contentsOf(file("in.wav")), input);
    EXPECT_EQ(AudioFile::read(file("in.wav")).numFrames(), 800u);

    // Two names of one file by a hard link are two places: each is replaced on its own.
    fs::create_hard_link(file("takes/take.wav"), file("takes/other.wav"));
    const auto linked =
        zunhost({ "render", bundle(), "--out", file("takes/take.wav"), "--save-state", file("takes/other.wav") });
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_TRUE(holdsTheRender(file("takes/take.wav")));
    EXPECT_THAT(contentsOf(file("takes/other.wav")), testing::StartsWith("ZUNSTATE"));
}
