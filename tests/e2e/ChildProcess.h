#pragma once

#include <optional>
#include <string>
#include <vector>

// Runs a program to its end with HOME pointing at a given folder, capturing what it writes and,
// when input is given, feeding it that through a pipe on its standard input.
struct ChildProcess
{
    int exitCode = -1; // -1 when it did not exit normally (a crash)
    std::string out, err;

    static ChildProcess run(const std::vector<std::string>& arguments, const std::string& home,
                            const std::optional<std::string>& input = std::nullopt);
};
