/*
 * Reads a whole regular file into memory, sizing the buffer from the file's reported size and
 * looping on `read` until it is filled; any failure to open, stat or read throws HostError naming
 * the path and the reason.
 */
#include "InputFile.h"

#include "HostError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::uint8_t> InputFile::read(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        throw HostError("cannot open " + path + ": " + std::strerror(errno));

    struct stat info
    {};
    std::vector<std::uint8_t> bytes;
    // Only regular files are read, since the buffer size comes from st_size; a pipe or directory
    // is refused as "not a regular file".
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);

    if (ok)
    {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;

        while (ok && done < bytes.size())
        {
            const auto got = ::read(fd, bytes.data() + done, bytes.size() - done);
            // An interrupted read is retried; a read returning zero before the buffer is full
            // stops the loop as a failure.
            ok = got > 0 || (got < 0 && errno == EINTR);
            done += got > 0 ? static_cast<std::size_t>(got) : 0;
        }
    }

    // Kept before close, which may change errno, so the message gives the read's reason.
    const int savedErrno = errno;
    ::close(fd);

    if (!ok)
        throw HostError(
            "cannot read " + path
            + (S_ISREG(info.st_mode) ? ": " + std::string(std::strerror(savedErrno)) : ": not a regular file"));

    return bytes;
}
