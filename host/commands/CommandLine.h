#pragma once

#include "HostCommand.h"

#include <string>
#include <vector>

// Reads zunhost's verbs and options (with CLI11). Every mistake is a HostError of one line naming
// the offending argument; --help, for zunhost or for one verb, gives a command that holds only the
// help text.
class CommandLine
{
public:
    static constexpr int maxBlockSize = 16384;

    // The arguments after the program's name.
    static HostCommand parse(const std::vector<std::string>& arguments);

    // What zunhost shows when it is run without arguments: its verbs and how to ask about each.
    static std::string usage();
};
