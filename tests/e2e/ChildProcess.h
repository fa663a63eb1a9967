#pragma once

#include <optional>
#include <string>
#include <vector>

// Runs a program to its end with HOME pointing at a given folder (or, without one, with no HOME at
// all), capturing what it writes and, when input is given, feeding it that through a pipe on its
// standard input. Its standard error is a pipe, or a terminal of its own (taking bytes as they
// come, no line breaks translated) for a program that writes differently to a person watching.
struct ChildProcess
{
    enum class ErrorOutput
    {
        pipe,
        terminal
    };

    int exitCode = -1; // -1 when it did not exit normally (a crash)
    std::string out, err;

    static ChildProcess run(const std::vector<std::string>& arguments, const std::optional<std::string>& home,
                            const std::optional<std::string>& input = std::nullopt,
                            ErrorOutput errorOutput = ErrorOutput::pipe);
};
