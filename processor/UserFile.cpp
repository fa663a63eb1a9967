#include "processor/UserFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int maxLinksFollowed = 40;

// Moved across file systems as a copy: a larger file is not one of ours and stays where it is.
constexpr std::size_t maxBytesCopied = std::size_t { 1 } << 20;

// Names kept aside carry at most this many digits; so many damaged files are never met.
constexpr std::size_t maxAsideDigits = 9;
// Names another process takes between our look and our rename are passed by a few times only.
constexpr int maxAsideAttempts = 100;

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// A descriptor, closed when it goes.
struct Descriptor
{
    Descriptor() = default;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }

    int fd = -1;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

// Opens the file at a name that is no link, for reading, once. What a look at the name shows to be
// anything but a regular file is not opened at all (opening a device can act on it). What has
// become something else since that look (a pipe, a link to one, renamed into its place) is opened
// without blocking and not through a link, and the descriptor's own status decides.
UserFile::Kind openRegular(const std::string& path, Descriptor& opened, struct stat& status)
{
    struct stat seen
    {};
    if (::lstat(path.c_str(), &seen) != 0)
        return errno == ENOENT || errno == ENOTDIR ? UserFile::Kind::none : UserFile::Kind::notOursToOpen;
    if (!S_ISREG(seen.st_mode))
        return UserFile::Kind::notOursToOpen;

    opened.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (opened.fd < 0)
        return errno == ENOENT ? UserFile::Kind::none : UserFile::Kind::notOursToOpen;
    if (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return UserFile::Kind::notOursToOpen;
    return UserFile::Kind::regularReadable;
}

// Reads at most maxBytes from the descriptor; true when that was all it held.
bool readFrom(int fd, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    for (char buffer[8192];;)
    {
        // One byte more than asked for tells whether there is more.
        const auto room = std::min(sizeof(buffer), maxBytes + 1 - bytes.size());
        const auto got = ::read(fd, buffer, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        const auto size = static_cast<std::size_t>(got);
        if (bytes.size() + size > maxBytes)
        {
            bytes.append(buffer, maxBytes - bytes.size());
            return false;
        }
        bytes.append(buffer, size);
    }
}

// A rename lasts through a power loss only once its folder is synced: the name is the folder's.
// Where the file system cannot sync a folder there is nothing more to do.
void syncFolder(const juce::File& folder)
{
    const Descriptor opened(::open(pathOf(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd >= 0)
    {
        [[maybe_unused]] const auto synced = ::fsync(opened.fd);
    }
}

void syncFolders(const juce::File& to, const juce::File& from)
{
    syncFolder(to.getParentDirectory());
    if (from.getParentDirectory() != to.getParentDirectory())
        syncFolder(from.getParentDirectory());
}

// Renames without replacing what has the new name (false, with EEXIST, then), also where the file
// system cannot refuse to replace by itself: the name is looked at first there.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat taken
    {};
    if (::lstat(to.c_str(), &taken) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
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

// The number a name kept aside carries: 1 for the file's name and the suffix alone, N for those
// followed by "-N" (N from 2, written without leading zeros); 0 for any other name.
long asideNumber(const std::string& name, const std::string& stem)
{
    if (name.compare(0, stem.size(), stem) != 0)
        return 0;
    const auto rest = name.substr(stem.size());
    if (rest.empty())
        return 1;
    if (rest.size() < 2 || rest.size() > maxAsideDigits + 1 || rest[0] != '-' || rest[1] == '0'
        || rest.find_first_not_of("0123456789", 1) != std::string::npos)
        return 0;
    const auto number = std::stol(rest.substr(1));
    return number >= 2 ? number : 0;
}

struct Aside
{
    long number;
    std::string path;
    bool regular; // only a regular file is one we kept aside; anything else by that name is left as it is
    std::uint64_t bytes;
};

// The names kept aside beside a file, the newest (the highest number) first.
std::vector<Aside> keptAside(const std::string& folder, const std::string& stem)
{
    std::vector<Aside> found;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return found;
    while (const auto* entry = ::readdir(listing))
    {
        const auto number = asideNumber(entry->d_name, stem);
        if (number == 0)
            continue;
        Aside aside { number, folder + "/" + entry->d_name, false, 0 };
        struct stat status
        {};
        if (::lstat(aside.path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        {
            aside.regular = true;
            aside.bytes = static_cast<std::uint64_t>(status.st_size);
        }
        found.push_back(aside);
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(), [](const Aside& a, const Aside& b) { return a.number > b.number; });
    return found;
}

// Keeps the newest file kept aside, and the ones before it as long as all kept stay within the
// limits; every older one goes.
void removeBeyond(const std::vector<Aside>& kept, UserFile::AsideLimits limits)
{
    int files = 0;
    std::uint64_t bytes = 0;
    bool full = false;
    for (const auto& aside : kept)
    {
        if (!aside.regular)
            continue;
        full = full || (files > 0 && (files + 1 > limits.files || bytes + aside.bytes > limits.bytes));
        if (full)
        {
            ::unlink(aside.path.c_str());
            continue;
        }
        ++files;
        bytes += aside.bytes;
    }
}
} // namespace

UserFile::Kind UserFile::kindOf(const juce::File& file)
{
    Descriptor opened;
    struct stat status
    {};
    return openRegular(pathOf(throughLinks(file)), opened, status);
}

UserFile::Contents UserFile::contentsOf(const juce::File& file, std::size_t maxBytes)
{
    Contents contents;
    contents.file = throughLinks(file);
    Descriptor opened;
    contents.kind = openRegular(pathOf(contents.file), opened, contents.status);
    if (contents.kind == Kind::regularReadable)
        contents.whole = readFrom(opened.fd, maxBytes, contents.bytes);
    return contents;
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

bool UserFile::replaceWith(const juce::File& target, const std::string& bytes, const struct stat* like)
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
    if (!written || ::rename(temporaryPath.c_str(), pathOf(target).c_str()) != 0)
        return false;
    syncFolder(target.getParentDirectory());
    return true;
}

bool UserFile::keepAside(const juce::File& file, const juce::String& suffix, AsideLimits limits)
{
    const auto path = pathOf(file);
    const auto folder = pathOf(file.getParentDirectory());
    const auto stem = (file.getFileName() + suffix).toStdString();

    // Numbered on from the newest, so that the numbers tell the oldest, which go first.
    const auto before = keptAside(folder, stem);
    auto number = before.empty() ? 1 : before.front().number + 1;
    for (int attempt = 0;; ++attempt, ++number)
    {
        if (attempt == maxAsideAttempts || std::to_string(number).size() > maxAsideDigits)
            return false;
        const auto name = stem + (number > 1 ? "-" + std::to_string(number) : "");
        if (renameWithoutReplacing(path, folder + "/" + name))
            break;
        if (errno != EEXIST)
            return false;
    }
    removeBeyond(keptAside(folder, stem), limits);
    return true;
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
        && sameFile(fromFile, toFile))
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
        syncFolders(to, from);
        return true;
    }

    // The file moved is the one checked on its descriptor: it goes to a free name beside the new
    // place first, and only when that is still the same file does it take the new place. Anything
    // renamed into the older place since (a pipe) is put back, and the current file is kept.
    Descriptor opened;
    struct stat checked
    {};
    if (openRegular(fromPath, opened, checked) != Kind::regularReadable)
        return false;
    const auto destination = throughLinks(to);
    const auto arriving = pathOf(juce::TemporaryFile(destination).getFile());
    if (renameWithoutReplacing(fromPath, arriving))
    {
        struct stat arrived
        {};
        if (::lstat(arriving.c_str(), &arrived) != 0 || !sameFile(arrived, checked)
            || ::rename(arriving.c_str(), pathOf(destination).c_str()) != 0)
        {
            [[maybe_unused]] const auto putBack = renameWithoutReplacing(arriving, fromPath);
            return false;
        }
        syncFolders(destination, from);
        return true;
    }
    if (errno != EXDEV)
        return false;

    // Another file system: the bytes and mode of the file checked, read from its descriptor; then
    // the original goes.
    std::string bytes;
    if (!readFrom(opened.fd, maxBytesCopied, bytes) || !replaceWith(destination, bytes, &checked))
        return false;
    ::unlink(fromPath.c_str());
    syncFolder(from.getParentDirectory());
    return true;
}
