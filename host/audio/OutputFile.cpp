#include "OutputFile.h"

#include "HostError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
std::string systemError (const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror (errno);
}

bool writeAll (int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= static_cast<std::size_t> (written);
    }

    return true;
}

// Creates a new file beside path under a name no other writer uses; the umask applies as for
// any newly created file.
int createTemporary (const std::string& path, std::string& tempPath)
{
    static std::atomic<unsigned> counter { 0 };

    for (;;)
    {
        tempPath = path + ".tmp-" + std::to_string (::getpid()) + "-" + std::to_string (counter++);
        const int fd = ::open (tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}
} // namespace

OutputFile::OutputFile (const std::string& path, const std::vector<std::uint8_t>& bytes) : target (path)
{
    if (path.empty())
        throw HostError ("no output file name given");

    const int fd = createTemporary (path, staged);

    if (fd < 0)
        throw HostError (systemError ("cannot create", path));

    const bool ok = writeAll (fd, bytes.data(), bytes.size()) && ::fsync (fd) == 0;
    const int savedErrno = errno;

    if (::close (fd) != 0 || ! ok)
    {
        if (! ok)
            errno = savedErrno;

        const auto message = systemError ("cannot write", path);
        ::unlink (staged.c_str());
        throw HostError (message);
    }
}

OutputFile::~OutputFile()
{
    if (! staged.empty())
        ::unlink (staged.c_str());
}

void OutputFile::commit()
{
    if (staged.empty())
        return;

    if (::rename (staged.c_str(), target.c_str()) != 0)
        throw HostError (systemError ("cannot write", target));

    staged.clear();
}

void OutputFile::write (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    OutputFile (path, bytes).commit();
}
