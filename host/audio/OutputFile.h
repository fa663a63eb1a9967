#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a file so that no reader ever sees it half written: the bytes go to a temporary file
// beside the target and are flushed to disk there; commit() then renames that file over the
// target. An output never committed leaves nothing behind, so a command with several outputs can
// stage them all and commit them only once each has been written. A device or a pipe (/dev/null,
// a named pipe) is written in place instead, and an interrupted command leaves no temporary file
// (see InterruptCleanup).
class OutputFile
{
public:
    // Creates the temporary file, open for writing through descriptor() until finish(). Throws
    // HostError when it cannot be created.
    explicit OutputFile(const std::string& path);

    // Stages the whole file at once (created, written and finished).
    OutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const noexcept { return target; }

    // The open temporary file, for a writer that writes (and seeks) in it itself.
    int descriptor() const noexcept { return fd; }

    // Throws HostError when the bytes cannot be written.
    void append(const std::uint8_t* data, std::size_t size);

    // Flushes the temporary file to disk and closes it; throws HostError when that fails.
    void finish();

    // Puts the file in place (finishing it first); throws HostError (and removes the temporary file)
    // when it cannot.
    void commit();

    // Stages and commits in one step.
    static void write(const std::string& path, const std::vector<std::uint8_t>& bytes);

private:
    [[noreturn]] void fail(const std::string& what);

    std::string target, staged; // staged is empty when the target is written in place
    int fd = -1;
    bool direct = false;  // the target is a device or a pipe, written in place
    int cleanupSlot = -1; // see InterruptCleanup
};
