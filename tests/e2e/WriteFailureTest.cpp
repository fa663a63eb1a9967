#include "ModuleTest.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
// zunhost with its standard output on the given descriptor and its errors in errFile; its exit
// code, or -1 when a signal ended it.
class Started
{
public:
    Started(const std::vector<std::string>& arguments, const std::string& home, int outFd, const std::string& errFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        std::vector<std::string> environment { "HOME=" + home };
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::string(*entry).rfind("HOME=", 0) != 0)
                environment.emplace_back(*entry);

        std::vector<char*> argv, envp;
        argv.push_back(const_cast<char*>(ZUNHOST_PATH));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        for (const auto& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);

        if (::posix_spawn(&pid, ZUNHOST_PATH, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    int wait()
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
};

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A 16-bit mono WAV file of 18 hours of silence that takes no room: its data is a hole.
void writeLongSilence(const std::string& path)
{
    constexpr std::uint32_t dataBytes = 0x40000000;
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    out.close();
    std::filesystem::resize_file(path, 44 + dataBytes);
}

bool anyFileStartingWith(const std::string& folder, const std::string& prefix)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}
} // namespace

// Output that cannot be written is an error of one line and a failing exit, never a silent
// success: a full device and a reader that has gone away alike, for what zunhost prints and for
// audio written to standard output. A render to a file prints nothing there to fail.
TEST_F(ModuleTest, WriteErrorsOnStandardOutputFailLoudly)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const auto& arguments : { std::vector<std::string> { "describe", bundle() },
                                   std::vector<std::string> { "--help" }, std::vector<std::string> { "--version" } })
    {
        SCOPED_TRACE(arguments.front());
        Started zunhost(arguments, home.path.string(), full, file("err.txt"));
        EXPECT_EQ(zunhost.wait(), 1);
        EXPECT_EQ(contentsOf(file("err.txt")),
                  "zunhost: error: cannot write to standard output: No space left on device\n");
    }
    for (const auto* type : { "wav", "flac", "ogg" })
    {
        SCOPED_TRACE(type);
        Started zunhost({ "render", bundle(), "--out", "-", "-t", type }, home.path.string(), full, file("err.txt"));
        EXPECT_EQ(zunhost.wait(), 1);
        EXPECT_EQ(contentsOf(file("err.txt")),
                  "zunhost: error: cannot write standard output: No space left on device\n");
    }
    Started render({ "render", bundle(), "--out", file("out.wav") }, home.path.string(), full, file("err.txt"));
    EXPECT_EQ(render.wait(), 0) << contentsOf(file("err.txt"));
    ::close(full);

    for (const auto& arguments : { std::vector<std::string> { "describe", bundle() },
                                   std::vector<std::string> { "render", bundle(), "--out", "-", "-t", "ogg" } })
    {
        SCOPED_TRACE(arguments.front());
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        ::close(pipe[0]); // nobody reads
        Started zunhost(arguments, home.path.string(), pipe[1], file("err.txt"));
        ::close(pipe[1]);
        EXPECT_EQ(zunhost.wait(), 1);
        EXPECT_EQ(contentsOf(file("err.txt")), std::string("zunhost: error: cannot write ")
                                                   + (arguments.front() == "render" ? "" : "to ")
                                                   + "standard output: Broken pipe\n");
    }
}

// An output that names a device is written there, not replaced by a file renamed over it.
TEST_F(ModuleTest, AnOutputOnAFullDeviceFailsAndLeavesTheDevice)
{
    const auto devices = file("dev");
    std::filesystem::create_directory(devices);
    const auto device = devices + "/full.wav";
    ASSERT_EQ(::symlink("/dev/full", device.c_str()), 0);

    const auto result = zunhost({ "render", bundle(), "--out", device });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, testing::StartsWith("zunhost: error: cannot write " + device));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    EXPECT_FALSE(anyFileStartingWith(devices, ".zunhost"));
}

// Every format zunhost writes says, on a full device, what failed on which file in its own words,
// whatever its encoder makes of the failure.
TEST_F(ModuleTest, EveryFormatTellsAFullDeviceInItsOwnWords)
{
    for (const auto* extension : { "wav", "aif", "aiff", "caf", "w64", "flac", "ogg" })
        for (const auto& options : { std::vector<std::string> {}, std::vector<std::string> { "-b", "16" } })
        {
            if (std::string(extension) == "ogg" && !options.empty())
                continue; // Vorbis has no sample size to choose
            const auto device = file(std::string("full.") + extension);
            std::filesystem::remove(device);
            ASSERT_EQ(::symlink("/dev/full", device.c_str()), 0);
            SCOPED_TRACE(device + (options.empty() ? "" : " -b 16"));

            auto arguments = std::vector<std::string> { "render", bundle(), "--out", device };
            arguments.insert(arguments.end(), options.begin(), options.end());
            const auto result = zunhost(arguments);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, "zunhost: error: cannot write " + device + ": No space left on device\n");
        }
}

// Each way of stopping zunhost from outside leaves no partial file and exits with 128 + the signal.
// A signal zunhost was started to ignore, as nohup and a shell's background jobs start it, does not
// stop it: only the next one, which it was not told to ignore, does.
TEST_F(ModuleTest, AnInterruptedRenderLeavesNoFileBehind)
{
    writeLongSilence(file("long.wav"));
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(null, 0);

    const std::pair<int, int> ignoredThenSent[] = {
        { 0, SIGINT }, { 0, SIGTERM }, { 0, SIGHUP }, { SIGHUP, SIGTERM }, { SIGINT, SIGTERM },
    };
    for (const auto& [ignored, signal] : ignoredThenSent)
    {
        SCOPED_TRACE(std::string(ignored != 0 ? strsignal(ignored) + std::string(" ignored, then ") : "")
                     + strsignal(signal));
        const auto folder = file("renders");
        std::filesystem::create_directory(folder);

        // zunhost inherits an ignored signal, as from nohup.
        struct sigaction ignore
        {
        }, kept {};
        ignore.sa_handler = SIG_IGN;
        if (ignored != 0)
        {
            ASSERT_EQ(::sigaction(ignored, &ignore, &kept), 0);
        }
        Started render({ "render", bundle(), "--in", file("long.wav"), "--out", folder + "/out.wav" },
                       home.path.string(), null, file("err.txt"));
        if (ignored != 0)
            ::sigaction(ignored, &kept, nullptr);
        ASSERT_GT(render.pid, 0);

        // The render has begun once its output is staged; it would take hours to end.
        for (int i = 0; i < 60000 && !anyFileStartingWith(folder, ".zunhost"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(anyFileStartingWith(folder, ".zunhost"));

        // Were the ignored signal heeded, it would end zunhost before the next arrives.
        if (ignored != 0)
            ::kill(render.pid, ignored);
        ::kill(render.pid, signal);
        EXPECT_EQ(render.wait(), 128 + signal);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        std::filesystem::remove_all(folder);
    }
    ::close(null);
}

// Audio is not written to a terminal: "-" there is refused before any work, and nothing reaches it.
TEST_F(ModuleTest, StandardOutputOnATerminalIsRefused)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int screen = ::open(::ptsname(terminal), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(screen, 0);

    // What reaches the terminal is read off, so that a write there cannot stall zunhost; the read
    // ends once no one holds the terminal's other side.
    std::string shown;
    std::thread screenReader([&] {
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(terminal, buffer, sizeof(buffer))) > 0;)
            shown.append(buffer, static_cast<std::size_t>(got));
    });

    Started render({ "render", bundle(), "--out", "-", "-t", "flac" }, home.path.string(), screen, file("err.txt"));
    ::close(screen);
    EXPECT_EQ(render.wait(), 1);
    screenReader.join();
    ::close(terminal);
    EXPECT_EQ(contentsOf(file("err.txt")), "zunhost: error: cannot write standard output: a terminal; send the audio "
                                           "through a pipe or to a file\n");
    EXPECT_EQ(shown, "");
}
