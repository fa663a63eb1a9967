#include "OutputFile.h"

#include "FilePlace.h"
#include "HostError.h"
#include "InterruptCleanup.h"
#include "StandardStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// Where an output's name leads, and what is there now.
struct Destination
{
    std::string file;     // the file to replace or create, the name's target through every link
    bool inPlace = false; // a device, pipe or socket, or a file only a link of the kernel's own reaches
    bool exists = false;
    struct stat status
    {};
};

std::string reason(int error)
{
    return std::strerror(error);
}

Destination destinationOf(const std::string& path)
{
    Destination destination;
    struct stat followed
    {};
    const bool reached = ::stat(path.c_str(), &followed) == 0;

    if (reached && S_ISDIR(followed.st_mode))
        throw HostError("cannot write " + path + ": " + reason(EISDIR));

    // A device or a pipe is written in place: renaming a file over it would replace the device.
    if (reached && !S_ISREG(followed.st_mode))
        return { path, true, true, followed };

    std::error_code error;
    destination.file = FilePlace::linkTarget(path, error);

    if (error)
        throw HostError("cannot write " + path + ": " + error.message());

    destination.exists = ::lstat(destination.file.c_str(), &destination.status) == 0;

    // A link of the kernel's own (/dev/stdout, /proc/self/fd/N) may lead to a file that its text
    // does not name, such as one already removed: that file can only be written in place.
    if (reached
        && (!destination.exists || destination.status.st_dev != followed.st_dev
            || destination.status.st_ino != followed.st_ino))
        return { path, true, true, followed };

    return destination;
}

// A file opened for appending takes every write at its end, wherever the writer has moved to.
bool isAppending(int fd)
{
    struct stat status
    {};
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) != 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

std::string folderOf(const std::string& file)
{
    const auto folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Creates a new file in folder under a short name that no other writer uses, so that a name as long
// as the system allows still has room beside it; the umask applies to mode as for any newly created
// file. The name is left for an interruption to remove before the file exists: a file already
// under it can only be a leftover of an earlier process with this one's number.
int createTemporary(const std::string& folder, mode_t mode, std::string& tempPath, int& cleanupSlot)
{
    static std::atomic<unsigned> counter { 0 };

    for (;;)
    {
        tempPath = folder + "/.zunhost-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        cleanupSlot = InterruptCleanup::remember(tempPath);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

        if (fd >= 0)
            return fd;

        InterruptCleanup::forget(cleanupSlot);
        cleanupSlot = -1;

        if (errno != EEXIST)
            return fd;
    }
}

// A replaced file keeps who may read and write it: its owner and group where this process may give
// them (its group alone where only that is allowed), and its permission bits.
bool keepOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    {
        // Neither may be given: the file is this user's, as any file the user writes anew.
    }

    return ::fchmod(fd, old.st_mode & 07777) == 0;
}
} // namespace

void OutputFile::check(const std::string& path)
{
    if (path.empty())
        throw HostError("no output file name given");

    if (StandardStream::isNamedBy(path))
    {
        if (::fcntl(STDOUT_FILENO, F_GETFL) < 0)
            throw HostError("cannot write standard output: " + reason(errno));

        // Audio shown on a terminal is noise at best, and its bytes may drive the terminal.
        if (::isatty(STDOUT_FILENO))
            throw HostError("cannot write standard output: a terminal; send the audio through a pipe or to a file");
        return;
    }

    const auto destination = destinationOf(path);

    if (destination.exists && ::faccessat(AT_FDCWD, destination.file.c_str(), W_OK, AT_EACCESS) != 0)
        throw HostError("cannot write " + path + ": " + reason(errno));

    if (!destination.inPlace && ::faccessat(AT_FDCWD, folderOf(destination.file).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw HostError(destination.exists
                            ? "cannot write " + path + ": no new file can be made beside it (" + reason(errno) + ")"
                            : "cannot create " + path + ": " + reason(errno));
}

bool OutputFile::sameFile(const std::string& first, const std::string& second)
{
    // A device or pipe takes each writer's bytes in turn; a file is replaced whole. Standard output
    // redirected to a file is written in place there, and a file put in place after it would take
    // its name.
    const auto one = destinationOf(StandardStream::openedFile(first, STDOUT_FILENO));
    const auto other = destinationOf(StandardStream::openedFile(second, STDOUT_FILENO));

    if (one.inPlace || other.inPlace)
        return StandardStream::isNamedBy(first) && StandardStream::isNamedBy(second);

    return FilePlace::of(one.file) == FilePlace::of(other.file);
}

std::string OutputFile::streamKind(const std::string& path)
{
    const std::string pipe = "a pipe";

    if (StandardStream::isNamedBy(path))
    {
        if (::lseek(STDOUT_FILENO, 0, SEEK_CUR) < 0 && errno == ESPIPE)
            return pipe;

        return isAppending(STDOUT_FILENO) ? "a file opened for appending" : "";
    }

    struct stat status
    {};

    if (::stat(path.c_str(), &status) != 0)
        return {};

    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return pipe;

    if (!S_ISCHR(status.st_mode))
        return {};

    // A terminal cannot go back; /dev/null and the like can.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return {};

    const bool stream = ::lseek(fd, 0, SEEK_CUR) < 0 && errno == ESPIPE;
    ::close(fd);
    return stream ? pipe : "";
}

OutputFile::OutputFile(const std::string& path) : target(path)
{
    check(path);

    if (StandardStream::isNamedBy(path))
    {
        direct = true;
        fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    }
    else if (const auto destination = destinationOf(path); destination.inPlace)
    {
        direct = true;
        fd =
            ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(destination.status.st_mode) ? O_TRUNC : 0));
    }
    else
    {
        // A file that replaces another is made private until it has the other's owner and mode.
        placed = destination.file;
        fd = createTemporary(folderOf(placed), destination.exists ? 0600 : 0666, staged, cleanupSlot);

        if (fd >= 0 && destination.exists && !keepOwnerAndMode(fd, destination.status))
            fail("cannot write", errno);
    }

    if (fd < 0)
    {
        const int error = errno;
        staged.clear();
        throw HostError((direct ? "cannot write " : "cannot create ") + name() + ": " + reason(error));
    }

    // Positions count from where the output begins, also in a file that was handed over part written.
    // A file opened for appending is written as a stream (see isAppending).
    base = ::lseek(fd, 0, SEEK_CUR);
    canSeek = base >= 0 && !isAppending(fd);
    base = std::max<std::int64_t>(base, 0);
}

OutputFile::OutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes) : OutputFile(path)
{
    append(bytes.data(), bytes.size());
    finish();
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
        ::close(fd);

    if (!staged.empty())
        ::unlink(staged.c_str());

    InterruptCleanup::forget(cleanupSlot);
}

std::string OutputFile::name() const
{
    return StandardStream::outputName(target);
}

void OutputFile::remember(int error) noexcept
{
    if (firstError == 0)
        firstError = error;
}

void OutputFile::fail(const std::string& what, int error)
{
    const auto message = what + " " + name() + ": " + reason(error);

    if (fd >= 0)
        ::close(fd);

    fd = -1;
    if (!staged.empty())
        ::unlink(staged.c_str());
    staged.clear();
    InterruptCleanup::forget(std::exchange(cleanupSlot, -1));
    throw HostError(message);
}

std::int64_t OutputFile::put(const void* data, std::int64_t size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int64_t done = 0;

    if (!canSeek && position < sent)
    {
        done = std::min(size, sent - position);
        position += done;
    }

    while (done < size && fd >= 0)
    {
        const auto written = ::write(fd, bytes + done, static_cast<std::size_t>(size - done));

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            remember(written == 0 ? EIO : errno);
            break;
        }

        done += written;

        if (!canSeek)
            sent = position += written;
    }

    return done;
}

std::int64_t OutputFile::seek(std::int64_t offset, int whence) noexcept
{
    if (canSeek)
    {
        const auto moved = ::lseek(fd, whence == SEEK_SET ? base + offset : offset, whence);

        if (moved < 0)
            remember(errno);

        return moved < 0 ? -1 : moved - base;
    }

    const auto to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? position + offset : sent + offset;

    // A stream can go back over what it sent (later writes there are dropped), never beyond it.
    if (to < 0 || to > sent)
    {
        remember(ESPIPE);
        return -1;
    }

    position = to;
    return position;
}

std::int64_t OutputFile::tell() const noexcept
{
    if (!canSeek)
        return position;

    const auto at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 ? -1 : at - base;
}

std::int64_t OutputFile::size() const noexcept
{
    struct stat status
    {};

    if (!canSeek || ::fstat(fd, &status) != 0)
        return sent;

    return std::max<std::int64_t>(status.st_size - base, 0);
}

void OutputFile::append(const std::uint8_t* data, std::size_t size)
{
    if (put(data, static_cast<std::int64_t>(size)) != static_cast<std::int64_t>(size))
        fail("cannot write", failure());
}

void OutputFile::finish()
{
    if (fd < 0)
        return;

    // A device or pipe has nothing to flush to disk (and may refuse the request).
    if (!direct && ::fsync(fd) != 0)
        fail("cannot write", errno);

    const int closed = ::close(fd);
    fd = -1;

    if (closed != 0)
        fail("cannot write", errno);
}

void OutputFile::commit()
{
    finish();

    if (staged.empty())
        return;

    if (::rename(staged.c_str(), placed.c_str()) != 0)
        fail("cannot write", errno);

    staged.clear();
    InterruptCleanup::forget(std::exchange(cleanupSlot, -1));
}

void OutputFile::write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    OutputFile(path, bytes).commit();
}
