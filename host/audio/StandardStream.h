#pragma once

#include <string>

// "-" as a file name: standard input where zunhost reads, standard output where it writes, as
// command-line audio tools take it. Messages name the stream in words.
class StandardStream
{
public:
    static bool isNamedBy(const std::string& path) noexcept { return path == "-"; }

    static std::string inputName(const std::string& path)
    {
        return isNamedBy(path) ? std::string("standard input") : path;
    }

    static std::string outputName(const std::string& path)
    {
        return isNamedBy(path) ? std::string("standard output") : path;
    }
};
