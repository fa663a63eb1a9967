#include "CommandLine.h"
#include "HostVerbs.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);

    if (arguments.empty() || arguments.front() == "--help" || arguments.front() == "-h")
    {
        std::fputs (CommandLine::usage().c_str(), arguments.empty() ? stderr : stdout);
        return arguments.empty() ? 2 : 0;
    }

    try
    {
        const auto command = CommandLine::parse (arguments);

        switch (command.verb)
        {
            case HostCommand::Verb::describe: HostVerbs::describe (command); break;
            case HostCommand::Verb::render:   HostVerbs::render (command); break;
            case HostCommand::Verb::editor:   HostVerbs::editor (command); break;
        }

        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "zunhost: error: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf (stderr, "zunhost: error: unexpected failure\n");
    }

    return 1;
}
