/*
 * Turns zunhost's arguments into a HostCommand. Parser declares the three verbs and their options
 * on a CLI11 app. Most options check and store their values as soon as they are read, so errors
 * come out in argument order. parse first has checkVerb look at the first word, then hands the
 * arguments to CLI11 in reverse. Help and version requests are turned into a command holding only
 * text, and CLI11's own errors become HostErrors. Last, it records which verb was parsed and
 * refuses any argument that verb did not claim. usage builds a throwaway Parser only for its help
 * text.
 */
#include "CommandLine.h"

#include "HostError.h"
#include "HostIdentity.h"
#include "audio/AudioFileReader.h"
#include "audio/OutputFormat.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr const char* moduleHelp = "the ZunMusic.aaxplugin bundle folder or the shared library inside it";

std::string versionText()
{
    return std::string("zunhost ") + HostIdentity::version + " (" + HostIdentity::productName + ")";
}

// The whole text must be a finite number within [0, 1]: "0.25" passes, while "1.5", "0.5x", "nan"
// and a value that underflows (errno set) are refused.
double parseNormalised(const std::string& assignment, const std::string& valueText)
{
    const char* begin = valueText.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);

    if (valueText.empty() || end != begin + valueText.size() || errno != 0 || !std::isfinite(value) || value < 0.0
        || value > 1.0)
        throw HostError("'" + assignment + "': the normalised value must be a number from 0 to 1");

    return value;
}

std::uint64_t parseUnsigned(const std::string& option, const std::string& text, std::uint64_t max)
{
    // Only digits are allowed, so "-1" and "+3" are refused here rather than wrapped by strtoull.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw HostError(option + " " + text + ": expected a whole number");

    errno = 0;
    const auto value = std::strtoull(text.c_str(), nullptr, 10);

    // The value is compared with max as a whole number, so "100" for -b (max 64) is reported as
    // too large and "8" passes on to the caller's own check.
    if (errno != 0 || value > max)
        throw HostError(option + " " + text + ": the number is too large");

    return value;
}

// Splits "ID=VALUE" at the first '='; the identifier must not be empty.
std::pair<std::string, std::string> splitAssignment(const std::string& option, const std::string& assignment)
{
    const auto equals = assignment.find('=');

    // "gain=0.5" gives ("gain", "0.5") and "a=b=c" gives ("a", "b=c"). "=0.5" and "gain" are
    // refused, while "gain=" yields an empty value that each caller judges for itself.
    if (equals == std::string::npos || equals == 0)
        throw HostError(option + " " + assignment + ": expected ID=VALUE");

    return { assignment.substr(0, equals), assignment.substr(equals + 1) };
}

// The verbs and their options, writing into command as they are read. Values are checked as they
// come (in the order given), so the first mistake is the one reported.
class Parser
{
public:
    explicit Parser(HostCommand& commandIn) : command(commandIn)
    {
        // Exactly one verb must be given.
        app.require_subcommand(1);
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast); // an option given again overrides
        app.get_formatter()->column_width(34);
        app.footer("Run 'zunhost VERB --help' for a verb's options.");
        app.set_version_flag("--version", versionText(), "Print zunhost's version and exit");

        verb("describe", HostCommand::Verb::describe,
             "Print the effect's description, as the module registers it, as JSON.")
            ->add_flag("--no-stem-format-answer{false}", command.stemFormatAnswer,
                       "describe as a host that does not say which channel formats it supports");

        auto* render = verb("render", HostCommand::Verb::render,
                            "Render audio through an instance of the effect into an audio file.");
        render->footer("A value given with --at changes the output from SAMPLE on, at any block size: the effect's "
                       "100 ms ramp starts there. The bypass parameter takes Off or On (or 0 or 1).");
        named(
            render->add_option("--in", command.inputPath,
                               "the input, any audio file libsndfile reads (default: a built-in test signal); - reads "
                               "standard input, which as a pipe takes "
                                   + AudioFileReader::streamingFormats()),
            "the input file (or - for standard input)")
            ->type_name("IN");
        named(render->add_option("--out", command.outputPath,
                                 "the file to write; its extension gives the format: .wav, .aif, .aiff, .caf, .w64 "
                                 "(32-bit float), .flac (24-bit), .ogg (Vorbis); - writes standard output, which as a "
                                 "pipe takes "
                                     + OutputFormat::streamingFormats()),
              "the file to write (or - for standard output)")
            ->type_name("OUT")
            ->required();
        named(render->add_option("-t,--type", command.type,
                                 "the output's format in place of its extension: " + OutputFormat::types()
                                     + " (needed for -)"),
              "a type: " + OutputFormat::types())
            ->type_name("TYPE");
        // trigger_on_parse runs the callback as the option is read, so a bad value is reported
        // before any later argument is looked at.
        render
            ->add_option_function<std::string>(
                "-b,--bits", [this](const std::string& text) { bits(text); },
                "the output's sample size: 16, 24 or 32 bits")
            ->type_name("BITS")
            ->trigger_on_parse();
        named(render->add_option("-e,--encoding", command.encoding,
                                 "the output's samples: signed-integer or floating-point"),
              "signed-integer or floating-point")
            ->type_name("ENCODING");
        render
            ->add_option_function<std::string>(
                "--block", [this](const std::string& text) { block(text); },
                "samples per block, 1 to " + std::to_string(CommandLine::maxBlockSize) + " (default 512)")
            ->type_name("N")
            ->trigger_on_parse();
        render
            ->add_option_function<std::string>(
                "--set", [this](const std::string& text) { set("--set", text, false); },
                "a parameter's normalised value before the first block (repeatable)")
            ->type_name("ID=NORMALISED")
            ->trigger_on_parse();
        render
            ->add_option_function<std::string>(
                "--set-text", [this](const std::string& text) { set("--set-text", text, true); },
                "a parameter's value as text the effect reads, such as \"-6 dB\" (repeatable)")
            ->type_name("ID=TEXT")
            ->trigger_on_parse();
        // A pair makes --at take two arguments: the sample, then the assignment.
        render
            ->add_option_function<std::pair<std::string, std::string>>(
                "--at", [this](const std::pair<std::string, std::string>& value) { at(value.first, value.second); },
                "a normalised value from output sample SAMPLE on (repeatable)")
            ->type_name("SAMPLE ID=NORMALISED")
            ->trigger_on_parse();
        render->add_flag("--offline", command.offline, "run the instance as an offline (AudioSuite) one");
        named(render->add_option("--save-state", command.saveStatePath,
                                 "write the instance's chunks to FILE after the render"),
              "the file to write the state to")
            ->type_name("FILE");
        named(render->add_option("--load-state", command.loadStatePath,
                                 "restore the instance's chunks from FILE before the render"),
              "the state file to read")
            ->type_name("FILE");

        auto* editor = verb("editor", HostCommand::Verb::editor,
                            "Open the editor in an X window and save a screenshot of it (needs an X display).");
        named(editor->add_option("--screenshot", command.screenshotPath, "the PNG file to write"),
              "the PNG file to write")
            ->type_name("OUT.png")
            ->required();
    }

    // Public because parse, checkVerb and usage read the app and the verb list directly.
    CLI::App app { "zunhost: our own host of the ZunMusic plug-in module.", "zunhost" };
    // Each verb's subcommand paired with the value written into command.verb when it is the one
    // parsed.
    std::vector<std::pair<CLI::App*, HostCommand::Verb>> verbs;

private:
    // A verb takes the module first; what it does not know is reported after the parse, in the
    // order given.
    CLI::App* verb(const char* name, HostCommand::Verb which, const char* description)
    {
        auto* added = app.add_subcommand(name, description);
        // The module is each verb's required first positional argument. The empty type name keeps
        // a type label out of the help line.
        named(added->add_option("MODULE", command.module, moduleHelp), moduleHelp)->type_name("")->required();
        // Unknown arguments are kept rather than failing inside CLI11, so parse can name the first
        // one itself.
        added->allow_extras();
        added->footer("");
        verbs.emplace_back(added, which);
        return added;
    }

    // An option that takes a file, a type or an encoding. Its value is checked as it comes: an empty
    // one (an unset variable in a script, say) is refused rather than taken as no value at all.
    static CLI::Option* named(CLI::Option* option, const std::string& what)
    {
        return option
            ->check(CLI::Validator(
                [what](const std::string& value) {
                    // A non-empty return is CLI11's rejection message; an empty string accepts the
                    // value.
                    return value.empty() ? "an empty value; give " + what : std::string();
                },
                "", "not empty"))
            ->trigger_on_parse();
    }

    void bits(const std::string& text)
    {
        // parseUnsigned bounds the value at 64, so the cast to int cannot overflow before the size
        // is checked against 16, 24 and 32.
        command.bits = static_cast<int>(parseUnsigned("-b", text, 64));

        if (command.bits != 16 && command.bits != 24 && command.bits != 32)
            throw HostError("-b " + text + ": the sample size is 16, 24 or 32 bits");
    }

    void block(const std::string& text)
    {
        // The bound of maxBlockSize keeps the cast in range; "0" still passes parseUnsigned and is
        // refused just below.
        command.blockSize = static_cast<int>(parseUnsigned("--block", text, CommandLine::maxBlockSize));

        if (command.blockSize < 1)
            throw HostError("--block must be at least 1");
    }

    void set(const std::string& option, const std::string& assignment, bool isText)
    {
        auto [id, value] = splitAssignment(option, assignment);
        ParameterSetting setting;
        setting.id = id;
        setting.isText = isText;

        // Text is stored as given, even empty, for the effect to read. A normalised value must
        // parse and lie within [0, 1].
        if (isText)
            setting.text = value;
        else
            setting.normalised = parseNormalised(assignment, value);

        command.settings.push_back(setting);
    }

    void at(const std::string& sample, const std::string& assignment)
    {
        ScheduledSetting setting;
        // The sample is checked before the assignment, so "--at x gain=2" reports the sample
        // first.
        setting.sample = parseUnsigned("--at", sample, UINT64_MAX);
        auto [id, value] = splitAssignment("--at", assignment);
        setting.id = id;
        setting.normalised = parseNormalised(assignment, value);
        command.scheduled.push_back(setting);
    }

    HostCommand& command;
};

// The first word must be a verb (or a request for help); CLI11 would only say that a "subcommand"
// is missing.
void checkVerb(const std::vector<std::string>& arguments, const Parser& parser)
{
    // An empty argument list is caught here, before CLI11 could report a missing subcommand.
    if (arguments.empty())
        throw HostError("no verb given");

    const auto& first = arguments.front();
    const auto isVerb = std::any_of(parser.verbs.begin(), parser.verbs.end(),
                                    [&](const auto& verb) { return verb.first->get_name() == first; });

    if (isVerb || first == "--help" || first == "-h" || first == "--version")
        return;

    // An option before any verb, such as "--out x", gets a message asking for the verb first.
    if (first.rfind("-", 0) == 0)
        throw HostError("give a verb (describe, render or editor) before " + first);

    throw HostError("unknown verb '" + first + "'");
}
} // namespace

HostCommand CommandLine::parse(const std::vector<std::string>& arguments)
{
    HostCommand command;
    Parser parser(command);
    checkVerb(arguments, parser);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());

    try
    {
        parser.app.parse(reversed);
    }
    catch (const CLI::CallForVersion&)
    {
        // Anything stored by options read before the request is discarded, so the command carries
        // only the text.
        command = {};
        command.help = versionText() + "\n";
        return command;
    }
    catch (const CLI::CallForHelp&)
    {
        command = {};
        command.help = parser.app.help(); // the chosen verb's help when one was given
        return command;
    }
    catch (const CLI::ParseError& error)
    {
        // CLI11's message becomes the one-line HostError that every caller of parse expects.
        throw HostError(error.what());
    }

    // Only the verb CLI11 actually parsed sets command.verb and has its leftover arguments
    // checked.
    for (const auto& [app, verb] : parser.verbs)
    {
        if (!app->parsed())
            continue;

        command.verb = verb;

        // The first unclaimed argument is named, in the order it was given.
        if (const auto extra = app->remaining(); !extra.empty())
            throw HostError(app->get_name() + " does not take " + extra.front());
    }

    return command;
}

std::string CommandLine::usage()
{
    HostCommand command;
    // The Parser writes into a scratch command; only the top-level help text is kept.
    return Parser(command).app.help();
}
