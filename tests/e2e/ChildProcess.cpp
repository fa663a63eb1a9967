/*
 * Spawns a program with the given arguments and HOME, connects its standard output and error (and
 * its input, when given) to this process, then pumps every stream through one poll loop until both
 * output ends close, and finally reaps the child. run builds the descriptors and the environment,
 * exchange moves the bytes, and makeTerminal supplies a raw pseudo-terminal in place of the error
 * pipe. Every descriptor is opened close-on-exec, so only the copies duplicated onto 0, 1 and 2
 * reach the child. The parent closes its copies of the child's ends before reading, because
 * otherwise the reads would never see end of file.
 */
#include "ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Feeds the input (when there is one) and reads both output pipes until both are closed, so that
// no pipe can fill up and stall the child. A child that stops reading ends the input.
void exchange(int inFd, const std::string& input, int outFd, int errFd, std::string& out, std::string& err)
{
    // Slot order matters: slots 0 and 1 line up with sinks, and slot 2 is the input writer. When
    // no input was given, inFd is -1; poll skips negative descriptors, so only the two readers
    // take part.
    std::array<pollfd, 3> fds { { { outFd, POLLIN, 0 }, { errFd, POLLIN, 0 }, { inFd, POLLOUT, 0 } } };
    std::array<std::string*, 2> sinks { &out, &err };
    std::size_t fed = 0;
    // Counts the output ends still open. The loop ends when both have closed, whether or not all
    // of the input was fed.
    int open = 2;

    while (open > 0)
    {
        // The timeout is infinite, so a child that never closes its outputs keeps this call
        // waiting.
        if (::poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;

            throw std::runtime_error("poll failed");
        }

        if (fds[2].fd >= 0 && fds[2].revents != 0)
        {
            // The write end is non-blocking, so a full pipe returns a short count or EAGAIN
            // instead of stalling the loop. With empty input, wrote is 0 and fed equals size (0),
            // so the end is closed at once and the child sees end of file immediately.
            const auto wrote = fed < input.size() ? ::write(fds[2].fd, input.data() + fed, input.size() - fed) : 0;
            fed += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;

            // Closing after the last byte gives the child end of file. A hard error, such as EPIPE
            // once the child closes its end (SIGPIPE being ignored), also closes it, so poll does
            // not keep reporting the same error.
            if (fed == input.size() || (wrote < 0 && errno != EINTR && errno != EAGAIN))
            {
                ::close(fds[2].fd);
                fds[2].fd = -1;
            }
        }

        for (std::size_t i = 0; i < sinks.size(); ++i)
        {
            // revents also reports POLLHUP; the read below then returns 0 and the stream is
            // closed.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;

            char buffer[4096];
            const auto got = ::read(fds[i].fd, buffer, sizeof(buffer));

            // A read of 0 is end of file, and a failure other than an interruption also ends that
            // stream. On Linux, a pseudo-terminal's master read fails with EIO once the child's
            // side is closed, so the terminal stream ends this way.
            if (got > 0)
            {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            }
            else if (got == 0 || errno != EINTR)
            {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }

    // The outputs can close before all of the input is written, for example when the child exits
    // early; the input end is closed here in that case.
    if (fds[2].fd >= 0)
        ::close(fds[2].fd);
}

// A terminal's two ends as a pipe's: [0] this process reads, [1] the child writes. Raw, so that
// what the child writes arrives as written.
bool makeTerminal(int ends[2])
{
    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
    ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);

    if (ends[0] < 0 || ::grantpt(ends[0]) != 0 || ::unlockpt(ends[0]) != 0)
        return false;

    // The second end is opened by the name the master reports; run hands it to the child as its
    // standard error.
    ends[1] = ::open(::ptsname(ends[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode {};

    if (ends[1] < 0 || ::tcgetattr(ends[1], &mode) != 0)
        return false;

    ::cfmakeraw(&mode);
    // cfmakeraw turns off output processing, so a "\n" the child writes is not turned into "\r\n".
    return ::tcsetattr(ends[1], TCSANOW, &mode) == 0;
}
} // namespace

ChildProcess ChildProcess::run(const std::vector<std::string>& arguments, const std::optional<std::string>& home,
                               const std::optional<std::string>& input, ErrorOutput errorOutput)
{
    // inPipe starts at -1 so that exchange is given no input descriptor when there is no input.
    int outPipe[2], errPipe[2], inPipe[2] = { -1, -1 };
    const bool errMade =
        errorOutput == ErrorOutput::terminal ? makeTerminal(errPipe) : ::pipe2(errPipe, O_CLOEXEC) == 0;

    if (::pipe2(outPipe, O_CLOEXEC) != 0 || !errMade || (input && ::pipe2(inPipe, O_CLOEXEC) != 0))
        throw std::runtime_error("cannot make pipes");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 in the child clears close-on-exec on descriptors 1 and 2, so these are the only pipe
    // ends the program keeps.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    if (input)
    {
        // The child reads the pipe as its standard input; the parent's write end is made
        // non-blocking for exchange.
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
        ::fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
    }

    std::vector<std::string> environment;

    // rfind with position 0 is a prefix test, so every inherited HOME entry is dropped and the
    // child sees only the given home, or none.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("HOME=", 0) != 0)
            environment.emplace_back(*entry);

    if (home)
        environment.push_back("HOME=" + *home);

    // The pointers refer to the strings in arguments and environment, which outlive the spawn
    // call.
    std::vector<char*> argv, envp;

    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));

    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));

    argv.push_back(nullptr);
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does not search PATH, so arguments[0] must be a path to the program.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The child's ends are closed here whether or not the spawn worked, so the parent holds only
    // its own ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    if (input)
        ::close(inPipe[0]);

    ChildProcess result;

    // On failure the parent's ends are closed too before throwing, so no descriptor leaks.
    if (spawned != 0)
    {
        ::close(outPipe[0]);
        ::close(errPipe[0]);

        if (input)
            ::close(inPipe[1]);

        throw std::runtime_error("cannot start " + arguments.front());
    }

    // A child that does not read all of its input must not end this process with SIGPIPE.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // exchange returns only after both outputs close, so out and err are complete before the wait.
    exchange(inPipe[1], input.value_or(""), outPipe[0], errPipe[0], result.out, result.err);
    std::signal(SIGPIPE, previous);

    int status = 0;

    // The wait is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }

    // A child ended by a signal did not exit normally, so it gets -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
