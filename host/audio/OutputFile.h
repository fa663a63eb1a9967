#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a file so that no reader ever sees it half written: the bytes go to a temporary file
// beside the target and are flushed to disk there; commit() then renames that file over the
// target. An output never committed leaves nothing behind, so a command with several outputs can
// stage them all and commit them only once each has been written.
//
// The output goes where its name leads: through symbolic links to the file they name in the end,
// which is the one replaced (the links stay). A replaced file keeps its permission bits, and its
// owner and group where this process may give them; a file this user may not write is refused.
// A device, a pipe or a socket (/dev/null, a named pipe) is written in place, and so is standard
// output, named "-". An interrupted command leaves no temporary file (see InterruptCleanup).
class OutputFile
{
public:
    // Creates the temporary file, open for writing until finish(). Throws HostError when the
    // output cannot be written (see check()).
    explicit OutputFile(const std::string& path);

    // Stages the whole file at once (created, written and finished).
    OutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Refuses an output that could not be written, so that a command can refuse it before any
    // work: an existing file (or device) this user may not write, a folder, a place where no new
    // file can be made, or standard output on a terminal. Throws HostError saying which.
    static void check(const std::string& path);

    // What the output is when it takes its bytes only in order, never going back, so that a format
    // whose header is completed at the end cannot be written there: "a pipe" (also a socket or a
    // terminal) or "a file opened for appending" (standard output after >>, where every write
    // lands at the end); empty for any other output.
    static std::string streamKind(const std::string& path);

    // Whether two outputs' names lead to one file (or both to standard output), so that the one
    // put in place last would replace the other. Call after check() has passed for both.
    static bool sameFile(const std::string& first, const std::string& second);

    const std::string& path() const noexcept { return target; }

    // The output as messages name it ("standard output" for "-").
    std::string name() const;

    // False for a stream (see streamKind).
    bool seekable() const noexcept { return canSeek; }

    // Byte access for a writer that moves about in its file, as libsndfile does; positions count
    // from the output's start. None of these throws: a write takes fewer bytes than given, a seek
    // gives -1, and failure() keeps the first reason. On a stream a write over bytes already sent
    // (a header completed at the end) cannot reach the reader and is dropped.
    std::int64_t put(const void* data, std::int64_t size) noexcept;
    std::int64_t seek(std::int64_t offset, int whence) noexcept;
    std::int64_t tell() const noexcept;
    std::int64_t size() const noexcept;

    // The errno value of the first failed write or seek, 0 when none failed.
    int failure() const noexcept { return firstError; }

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
    [[noreturn]] void fail(const std::string& what, int error);
    void remember(int error) noexcept;

    std::string target; // as the user named it
    std::string placed; // the file that commit() renames the staged one onto
    std::string staged; // empty when the output is written in place
    int fd = -1;
    bool direct = false;                 // a device, pipe, socket or standard output, written in place
    bool canSeek = true;                 // false: a stream (see streamKind)
    std::int64_t base = 0;               // where in a file written in place the output began
    std::int64_t position = 0, sent = 0; // on a stream: where the writer is, and how much was sent
    int firstError = 0;
    int cleanupSlot = -1; // see InterruptCleanup
};
