#include "CommandLine.h"

#include "HostError.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
double parseNormalised (const std::string& assignment, const std::string& valueText)
{
    const char* begin = valueText.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (begin, &end);

    if (valueText.empty() || end != begin + valueText.size() || errno != 0 || ! std::isfinite (value)
        || value < 0.0 || value > 1.0)
        throw HostError ("'" + assignment + "': the normalised value must be a number from 0 to 1");

    return value;
}

std::uint64_t parseUnsigned (const std::string& option, const std::string& text, std::uint64_t max)
{
    if (text.empty() || text.find_first_not_of ("0123456789") != std::string::npos)
        throw HostError (option + " " + text + ": expected a whole number");

    errno = 0;
    const auto value = std::strtoull (text.c_str(), nullptr, 10);

    if (errno != 0 || value > max)
        throw HostError (option + " " + text + ": the number is too large");

    return value;
}

// Splits "ID=VALUE" at the first '='; the identifier must not be empty.
std::pair<std::string, std::string> splitAssignment (const std::string& option, const std::string& assignment)
{
    const auto equals = assignment.find ('=');

    if (equals == std::string::npos || equals == 0)
        throw HostError (option + " " + assignment + ": expected ID=VALUE");

    return { assignment.substr (0, equals), assignment.substr (equals + 1) };
}

class ArgumentList
{
public:
    explicit ArgumentList (const std::vector<std::string>& argumentsIn) : arguments (argumentsIn) {}

    bool done() const noexcept  { return position >= arguments.size(); }
    const std::string& next()   { return arguments[position++]; }

    const std::string& valueOf (const std::string& option)
    {
        if (done())
            throw HostError (option + " needs a value");

        return next();
    }

private:
    const std::vector<std::string>& arguments;
    std::size_t position = 0;
};

void parseRenderOption (const std::string& option, ArgumentList& list, HostCommand& command)
{
    if (option == "--in")
        command.inputPath = list.valueOf (option);
    else if (option == "--out")
        command.outputPath = list.valueOf (option);
    else if (option == "--block")
        command.blockSize = static_cast<int> (parseUnsigned (option, list.valueOf (option), CommandLine::maxBlockSize));
    else if (option == "--offline")
        command.offline = true;
    else if (option == "--save-state")
        command.saveStatePath = list.valueOf (option);
    else if (option == "--load-state")
        command.loadStatePath = list.valueOf (option);
    else if (option == "--set" || option == "--set-text")
    {
        const auto& assignment = list.valueOf (option);
        auto [id, value] = splitAssignment (option, assignment);
        ParameterSetting setting;
        setting.id = id;
        setting.isText = option == "--set-text";

        if (setting.isText)
            setting.text = value;
        else
            setting.normalised = parseNormalised (assignment, value);

        command.settings.push_back (setting);
    }
    else if (option == "--at")
    {
        ScheduledSetting setting;
        setting.sample = parseUnsigned (option, list.valueOf (option), UINT64_MAX);
        const auto& assignment = list.valueOf (option);
        auto [id, value] = splitAssignment (option, assignment);
        setting.id = id;
        setting.normalised = parseNormalised (assignment, value);
        command.scheduled.push_back (setting);
    }
    else
        throw HostError ("render does not take " + option);
}
} // namespace

HostCommand CommandLine::parse (const std::vector<std::string>& arguments)
{
    ArgumentList list (arguments);

    if (list.done())
        throw HostError ("no verb given");

    HostCommand command;
    const auto verb = list.next();

    if (verb == "describe")
        command.verb = HostCommand::Verb::describe;
    else if (verb == "render")
        command.verb = HostCommand::Verb::render;
    else if (verb == "editor")
        command.verb = HostCommand::Verb::editor;
    else
        throw HostError ("unknown verb '" + verb + "'");

    command.module = list.done() ? std::string() : list.next();

    if (command.module.empty() || command.module.rfind ("--", 0) == 0)
        throw HostError (verb + " needs the module (the bundle folder or the shared library inside it)");

    while (! list.done())
    {
        const auto option = list.next();

        if (command.verb == HostCommand::Verb::render)
            parseRenderOption (option, list, command);
        else if (command.verb == HostCommand::Verb::editor && option == "--screenshot")
            command.screenshotPath = list.valueOf (option);
        else
            throw HostError (verb + " does not take " + option);
    }

    if (command.verb == HostCommand::Verb::render && command.outputPath.empty())
        throw HostError ("render needs --out OUT.wav");

    if (command.verb == HostCommand::Verb::render && command.blockSize < 1)
        throw HostError ("--block must be at least 1");

    if (command.verb == HostCommand::Verb::editor && command.screenshotPath.empty())
        throw HostError ("editor needs --screenshot OUT.png");

    return command;
}

std::string CommandLine::usage()
{
    return "usage:\n"
           "  zunhost describe MODULE\n"
           "  zunhost render MODULE [--in IN.wav] --out OUT.wav [--block N] [--set ID=NORMALISED ...]\n"
           "                 [--set-text ID=TEXT ...] [--at SAMPLE ID=NORMALISED ...] [--offline]\n"
           "                 [--save-state FILE] [--load-state FILE]\n"
           "  zunhost editor MODULE --screenshot OUT.png\n"
           "MODULE is the ZunMusic.aaxplugin bundle folder or the shared library inside it. A value given\n"
           "with --at applies from the start of the block that holds SAMPLE.\n";
}
