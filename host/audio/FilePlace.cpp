/*
 * Resolves a name in two steps. linkTarget follows the last name through symbolic links itself, so
 * a link to a file not yet made still resolves. of then hands the containing folder to realpath,
 * which resolves every link above it.
 */
#include "FilePlace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int maxLinks = 40; // as many as the kernel follows in one name
} // namespace

std::string FilePlace::linkTarget(const std::string& path, std::error_code& error)
{
    std::filesystem::path current = path;
    error.clear();

    // A chain of more than maxLinks links ends with ELOOP and the last name reached.
    for (int link = 0; link <= maxLinks; ++link)
    {
        struct stat status
        {};

        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current.string();

        std::string next(PATH_MAX, '\0');
        const auto length = ::readlink(current.c_str(), next.data(), next.size());

        if (length < 0)
        {
            error.assign(errno, std::generic_category());
            return current.string();
        }

        next.resize(static_cast<std::size_t>(length));
        // A relative target is taken from the link's own folder, not the working one.
        current =
            std::filesystem::path(next).is_absolute() ? std::filesystem::path(next) : current.parent_path() / next;
    }

    error.assign(ELOOP, std::generic_category());
    return current.string();
}

std::string FilePlace::of(const std::string& path)
{
    std::error_code error;
    const auto target = std::filesystem::path(linkTarget(path, error));
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);

    // Where realpath fails, as for a missing folder, the name is only made absolute and normalised
    // lexically.
    if (real == nullptr)
        return std::filesystem::absolute(target, error).lexically_normal().string();

    return (std::filesystem::path(real.get()) / target.filename()).string();
}
