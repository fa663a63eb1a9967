#include "CommandLine.h"
#include "HostError.h"
#include "HostVerbs.h"
#include "audio/InterruptCleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace
{
// What was printed must have arrived: a full disk or a closed pipe is a failure like any other.
void flushStandardOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw HostError(std::string("cannot write to standard output: ") + std::strerror(errno));
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // A reader that goes away is reported as a write error instead of ending zunhost silently.
    std::signal(SIGPIPE, SIG_IGN);
    InterruptCleanup::install();

    if (arguments.empty())
    {
        std::fputs(CommandLine::usage().c_str(), stderr);
        return 2;
    }

    try
    {
        const auto command = CommandLine::parse(arguments);

        if (!command.help.empty())
        {
            std::fputs(command.help.c_str(), stdout);
            flushStandardOutput();
            return 0;
        }

        switch (command.verb)
        {
            case HostCommand::Verb::describe: HostVerbs::describe(command); break;
            case HostCommand::Verb::render: HostVerbs::render(command); break;
            case HostCommand::Verb::editor: HostVerbs::editor(command); break;
        }

        flushStandardOutput();
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "zunhost: error: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "zunhost: error: unexpected failure\n");
    }

    return 1;
}
