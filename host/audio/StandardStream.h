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

    // A name of the file a stream was opened from, for telling where it leads (see FilePlace): the
    // system's own link to the descriptor for "-", so that standard input or output redirected from
    // or to a file is known as that file.
    static std::string openedFile(const std::string& path, int fd)
    {
        return isNamedBy(path) ? "/proc/self/fd/" + std::to_string(fd) : path;
    }
};
