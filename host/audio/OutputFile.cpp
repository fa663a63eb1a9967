#include "OutputFile.h"

#include "HostError.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Creates a new file beside path under a name no other writer uses; the umask applies as for
// any newly created file.
int createTemporary(const std::string& path, std::string& tempPath)
{
    static std::atomic<unsigned> counter { 0 };

    for (;;)
    {
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}
} // namespace

OutputFile::OutputFile(const std::string& path) : target(path)
{
    if (path.empty())
        throw HostError("no output file name given");

    fd = createTemporary(path, staged);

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
}

void OutputFile::fail(const std::string& what)
{
    const auto message = what + " " + target + ": " + std::strerror(errno); // before close changes it

    if (fd >= 0)
        ::close(fd);

    fd = -1;
    ::unlink(staged.c_str());
    staged.clear();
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

    if (::fsync(fd) != 0)
        fail("cannot write");

    const int closed = ::close(fd);
    fd = -1;

    if (closed != 0)
        fail("cannot write");
}

void OutputFile::commit()
{
    if (staged.empty())
        return;

    finish();

    if (::rename(staged.c_str(), target.c_str()) != 0)
        fail("cannot write");

    staged.clear();
}

void OutputFile::write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    OutputFile(path, bytes).commit();
}
