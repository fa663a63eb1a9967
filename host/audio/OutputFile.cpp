#include "OutputFile.h"

#include "HostError.h"
#include "InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// Creates a new file beside path under a name no other writer uses; the umask applies as for
// any newly created file. The name is left for an interruption to remove before the file exists:
// a file already under it can only be a leftover of an earlier process with this one's number.
int createTemporary(const std::string& path, std::string& tempPath, int& cleanupSlot)
{
    static std::atomic<unsigned> counter { 0 };

    for (;;)
    {
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        cleanupSlot = InterruptCleanup::remember(tempPath);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd >= 0)
            return fd;

        InterruptCleanup::forget(cleanupSlot);
        cleanupSlot = -1;

        if (errno != EEXIST)
            return fd;
    }
}

// A device or a pipe is written in place: renaming a file over it would replace the device.
bool isSpecialFile(const std::string& path)
{
    struct stat status
    {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
} // namespace

OutputFile::OutputFile(const std::string& path) : target(path)
{
    if (path.empty())
        throw HostError("no output file name given");

    if (isSpecialFile(path))
    {
        direct = true;
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    else
    {
        fd = createTemporary(path, staged, cleanupSlot);
    }

    if (fd < 0)
    {
        staged.clear();
        throw HostError("cannot create " + path + ": " + std::strerror(errno));
    }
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

void OutputFile::fail(const std::string& what)
{
    const auto message = what + " " + target + ": " + std::strerror(errno); // before close changes it

    if (fd >= 0)
        ::close(fd);

    fd = -1;
    if (!staged.empty())
        ::unlink(staged.c_str());
    staged.clear();
    InterruptCleanup::forget(std::exchange(cleanupSlot, -1));
    throw HostError(message);
}

void OutputFile::append(const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write(fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            if (written == 0)
                errno = EIO;

            fail("cannot write");
        }

        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::finish()
{
    if (fd < 0)
        return;

    // A device or pipe has nothing to flush to disk (and may refuse the request).
    if (!direct && ::fsync(fd) != 0)
        fail("cannot write");

    const int closed = ::close(fd);
    fd = -1;

    if (closed != 0)
        fail("cannot write");
}

void OutputFile::commit()
{
    finish();

    if (staged.empty())
        return;

    if (::rename(staged.c_str(), target.c_str()) != 0)
        fail("cannot write");

    staged.clear();
    InterruptCleanup::forget(std::exchange(cleanupSlot, -1));
}

void OutputFile::write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    OutputFile(path, bytes).commit();
}
