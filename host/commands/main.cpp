#include "CommandLine.h"
#include "HostVerbs.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);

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
            return 0;
        }

        switch (command.verb)
        {
            case HostCommand::Verb::describe: HostVerbs::describe(command); break;
            case HostCommand::Verb::render: HostVerbs::render(command); break;
            case HostCommand::Verb::editor: HostVerbs::editor(command); break;
        }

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
