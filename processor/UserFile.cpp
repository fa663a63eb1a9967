#include "processor/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int maxLinksFollowed = 40;

// Moved across file systems as a copy: a larger file is not one of ours and stays where it is.
constexpr off_t maxBytesCopied = off_t { 1 } << 20;

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// The absolute path with every link and ".." in its folders resolved by the system, as far as the
// folders exist; what follows the last existing one is kept as written. A path without ".." reads
// the same either way and is kept as the user wrote it.
std::string withFoldersResolved(const std::string& path)
{
    if (path.find("/../") == std::string::npos)
        return path;

    std::string folder = path;
    std::string rest;
    for (auto slash = folder.find_last_of('/'); slash != std::string::npos && slash > 0;
         slash = folder.find_last_of('/'))
    {
        rest = folder.substr(slash) + rest;
        folder.resize(slash);
        char resolved[PATH_MAX];
        if (::realpath(folder.c_str(), resolved) != nullptr)
            return (std::strcmp(resolved, "/") == 0 ? std::string() : std::string(resolved)) + rest;
    }
    return path;
}

bool writeAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();)
    {
        const auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes the bytes into a new file beside the target, with the mode and owner of `like` when
// given, and renames it over the target.
bool writeInPlaceOf(const juce::File& target, const std::string& bytes, const struct stat* like)
{
    if (!target.getParentDirectory().createDirectory())
        return false;

    // A free name beside the target; the temporary file is removed again unless it took its place.
    const juce::TemporaryFile temporary(target);
    const auto temporaryPath = pathOf(temporary.getFile());
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;

    bool written = true;
    if (like != nullptr)
    {
        // Only a privileged process can give a file away; the mode is kept either way.
        if (like->st_uid != ::geteuid() || like->st_gid != ::getegid())
        {
            [[maybe_unused]] const auto given = ::fchown(fd, like->st_uid, like->st_gid);
        }
        written = ::fchmod(fd, like->st_mode & 07777) == 0;
    }
    written = written && writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    return written && ::rename(temporaryPath.c_str(), pathOf(target).c_str()) == 0;
}

// A regular file's bytes and status, read without ever blocking on what is not one.
bool readRegular(const juce::File& file, std::string& bytes, struct stat& status)
{
    const int fd = ::open(pathOf(file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool read = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytesCopied;
    bytes.clear();
    for (char buffer[8192]; read;)
    {
        const auto got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || static_cast<off_t>(bytes.size()) + got > maxBytesCopied)
        {
            read = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return read;
}
} // namespace

UserFile::Kind UserFile::kindOf(const juce::File& file)
{
    const auto path = pathOf(file);
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::none : Kind::notOursToOpen;
    if (!S_ISREG(status.st_mode))
        return Kind::notOursToOpen;

    // Not blocking, should the file have become a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Kind::notOursToOpen;
    ::close(fd);
    return Kind::regularReadable;
}

juce::File UserFile::throughLinks(const juce::File& file)
{
    // Kept as the system reads a path until the folders are resolved: the framework reads ".." by
    // dropping the name before it, which leads elsewhere when that name is a link to a folder.
    auto path = pathOf(file);
    for (int hop = 0; hop < maxLinksFollowed; ++hop)
    {
        char target[PATH_MAX];
        const auto length = ::readlink(path.c_str(), target, sizeof(target) - 1);
        if (length <= 0)
            break;
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : path.substr(0, path.find_last_of('/') + 1) + link;
    }
    return juce::File(juce::String::fromUTF8(withFoldersResolved(path).c_str()));
}

bool UserFile::replaceWith(const juce::File& file, const std::string& bytes, const std::optional<juce::File>& like)
{
    const auto target = throughLinks(file);
    struct stat existing
    {};
    const bool hadOne = ::stat(pathOf(like ? *like : target).c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    return writeInPlaceOf(target, bytes, hadOne ? &existing : nullptr);
}

std::optional<juce::File> UserFile::keepAside(const juce::File& file, const juce::String& suffix)
{
    const auto path = pathOf(file);
    for (int number = 1; number < 100; ++number)
    {
        const auto aside =
            file.getSiblingFile(file.getFileName() + suffix + (number > 1 ? "-" + juce::String(number) : ""));
        const auto asidePath = pathOf(aside);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, asidePath.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;

        // A file system that cannot refuse to replace: the name is looked at first.
        struct stat taken
        {};
        if (::lstat(asidePath.c_str(), &taken) == 0)
            continue;
        return ::rename(path.c_str(), asidePath.c_str()) == 0 ? std::optional(aside) : std::nullopt;
    }
    return std::nullopt;
}

bool UserFile::move(const juce::File& from, const juce::File& to)
{
    const auto fromPath = pathOf(from);
    struct stat status
    {};
    if (::lstat(fromPath.c_str(), &status) != 0)
        return false;

    // Another name of the file already in place (a link to it, or a second hard link) is nothing to
    // move: a link moved into its place would name itself, and the file be gone.
    struct stat fromFile
    {};
    struct stat toFile
    {};
    if (::stat(fromPath.c_str(), &fromFile) == 0 && ::stat(pathOf(to).c_str(), &toFile) == 0
        && fromFile.st_dev == toFile.st_dev && fromFile.st_ino == toFile.st_ino)
        return false;

    // A link moves as a link to the same file, wherever the new one stands.
    if (S_ISLNK(status.st_mode))
    {
        const juce::TemporaryFile temporary(to);
        const auto temporaryPath = pathOf(temporary.getFile());
        if (::symlink(pathOf(throughLinks(from)).c_str(), temporaryPath.c_str()) != 0
            || ::rename(temporaryPath.c_str(), pathOf(to).c_str()) != 0)
            return false;
        ::unlink(fromPath.c_str());
        return true;
    }

    const auto destination = throughLinks(to);
    if (::rename(fromPath.c_str(), pathOf(destination).c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;

    // Another file system: the bytes and mode of a regular file, then the original goes.
    std::string bytes;
    if (!readRegular(from, bytes, status) || !writeInPlaceOf(destination, bytes, &status))
        return false;
    ::unlink(fromPath.c_str());
    return true;
}
