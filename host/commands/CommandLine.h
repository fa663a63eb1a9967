#pragma once

#include "HostCommand.h"

#include <string>
#include <vector>

// Reads zunhost's verbs and options. Every mistake is a HostError naming the offending argument.
class CommandLine
{
public:
    static constexpr int maxBlockSize = 16384;

    static HostCommand parse (const std::vector<std::string>& arguments);
    static std::string usage();
};
