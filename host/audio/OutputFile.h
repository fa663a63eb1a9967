#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a whole file so that no reader ever sees it half written: the bytes go to a temporary
// file beside the target and are flushed to disk there; commit() then renames that file over the
// target. An output never committed leaves nothing behind, so a command with several outputs can
// stage them all and commit them only once each has been written.
class OutputFile
{
public:
    // Throws HostError when the temporary file cannot be created or written.
    OutputFile (const std::string& path, const std::vector<std::uint8_t>& bytes);
    ~OutputFile();

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    // Puts the file in place; throws HostError (and removes the temporary file) when it cannot.
    void commit();

    // Stages and commits in one step.
    static void write (const std::string& path, const std::vector<std::uint8_t>& bytes);

private:
    std::string target, staged;
};
