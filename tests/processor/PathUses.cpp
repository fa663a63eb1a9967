/*
 * Replaces the C library's open, rename, renameat2 and fsync in the test process. Each replacement
 * forwards to the library's own function while counting what happens to one watched path. A
 * PathUses object arms the watch: the constructor resets the shared Watch state under its mutex
 * and then sets the flag, and the destructor clears it. While armed, each open of the path or
 * rename away from it counts as a use, and the chosen use runs the change callback first. The
 * getters report the counts, and only one PathUses may exist at a time.
 */
#include "PathUses.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace
{
// All of this state is shared by the interposed calls and the PathUses getters, and every access
// holds mutex.
struct Watch
{
    std::mutex mutex;
    std::string path;
    // The 1-based use at which change runs. uses is incremented before the compare, so 0 never
    // matches.
    int changeAt = 0;
    std::function<void(const std::string&)> change;
    int uses = 0;
    bool changed = false;
    int openedNoRegularFile = 0; // of the watched path
    int waitedOnAPipe = 0;       // of any path
    int renamedIntoPlace = 0;
    int renamedIntoPlaceUnsynced = 0;
    // Set by a rename into the path and cleared by a sync of the path's folder. A rename that
    // finds it still set counts as unsynced.
    bool syncPending = false;
};

Watch& watch()
{
    // The state lives in a function-local static, so it exists on the first interposed call
    // whatever the order of global initialisation.
    static Watch instance;
    return instance;
}

// Set only while a PathUses lives; every other call passes straight on.
std::atomic<bool> watching { false };

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT finds the symbol in the libraries loaded after this one, so calls reach the
    // library's own function rather than these replacements.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Counts a use of the watched path, and makes the change first when it is the chosen one.
void beforeUse(const char* path)
{
    // The comparison is on the exact path text, so another spelling of the same file is not
    // counted.
    if (!watching.load() || path == nullptr)
        return;
    auto& state = watch();
    std::function<void(const std::string&)> change;
    {
        const std::lock_guard lock(state.mutex);
        if (state.path != path)
            return;
        // With changeAt 3, the third use runs change once, and later uses only count.
        if (++state.uses == state.changeAt)
        {
            change = state.change;
            state.changed = true;
        }
    }
    // Outside the lock: the change may itself open or rename files.
    if (change)
        change(path);
}

bool isWatched(const char* path)
{
    if (!watching.load() || path == nullptr)
        return false;
    const std::lock_guard lock(watch().mutex);
    return watch().path == path;
}

// A rename that put a file at the watched path waits for its folder's sync.
void afterRename(int result, const char* to)
{
    if (result != 0 || !isWatched(to))
        return;
    const std::lock_guard lock(watch().mutex);
    ++watch().renamedIntoPlace;
    // A second rename into place before the folder's sync counts as unsynced.
    watch().renamedIntoPlaceUnsynced += watch().syncPending ? 1 : 0;
    watch().syncPending = true;
}

// A sync of the watched path's folder.
bool isWatchedFolder(int fd)
{
    // The descriptor's device and inode are compared with those of the watched path's parent
    // folder, so it matches however the folder was opened. A watched path without a slash never
    // matches.
    struct stat synced
    {};
    struct stat folder
    {};
    if (!watching.load() || ::fstat(fd, &synced) != 0 || !S_ISDIR(synced.st_mode))
        return false;
    std::string path;
    {
        const std::lock_guard lock(watch().mutex);
        path = watch().path;
    }
    const auto slash = path.find_last_of('/');
    return slash != std::string::npos && ::stat(path.substr(0, slash).c_str(), &folder) == 0
        && folder.st_dev == synced.st_dev && folder.st_ino == synced.st_ino;
}
} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    // A mode argument is passed only with O_CREAT or O_TMPFILE. O_TMPFILE includes O_DIRECTORY's
    // bits, so the whole mask is compared.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    // Looked up once, on the first call.
    static const auto libraryOpen = next<int (*)(const char*, int, ...)>("open");
    if (!watching.load())
        return libraryOpen(path, flags, mode);

    beforeUse(path);
    // While a path is watched, no opening of any pipe waits: what it meets is looked at first,
    // through a final link unless it is asked not to follow one.
    struct stat met
    {};
    const bool follows = (flags & O_NOFOLLOW) == 0;
    const bool found = (follows ? ::stat(path, &met) : ::lstat(path, &met)) == 0;
    const bool waits = found && S_ISFIFO(met.st_mode) && (flags & O_NONBLOCK) == 0;
    // Opening a pipe without O_NONBLOCK blocks until its other end opens, so the flag is added.
    // Every such open counts in waitedOnAPipe, whatever the path.
    const int fd = libraryOpen(path, waits ? flags | O_NONBLOCK : flags, mode);

    struct stat opened
    {};
    // A successful open of the watched path that yields a folder, pipe or other non-regular file.
    const bool noRegularFile = fd >= 0 && isWatched(path) && ::fstat(fd, &opened) == 0 && !S_ISREG(opened.st_mode);
    const std::lock_guard lock(watch().mutex);
    watch().waitedOnAPipe += waits ? 1 : 0;
    watch().openedNoRegularFile += noRegularFile ? 1 : 0;
    return fd;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto libraryRename = next<int (*)(const char*, const char*)>("rename");
    // The source path counts as a use, so a change set for it runs before the move.
    beforeUse(from);
    const int result = libraryRename(from, to);
    afterRename(result, to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    static const auto libraryRename = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    // Only paths relative to the current folder are checked, because a path relative to another
    // folder's descriptor would not match the watched text.
    if (fromFolder == AT_FDCWD)
        beforeUse(from);
    const int result = libraryRename(fromFolder, from, toFolder, to, flags);
    if (toFolder == AT_FDCWD)
        afterRename(result, to);
    return result;
}

extern "C" int fsync(int fd)
{
    static const auto librarySync = next<int (*)(int)>("fsync");
    const int result = librarySync(fd);
    // Only a successful sync of the watched folder clears the pending rename.
    if (result == 0 && isWatchedFolder(fd))
    {
        const std::lock_guard lock(watch().mutex);
        watch().syncPending = false;
    }
    return result;
}

PathUses::PathUses(std::string path, int use, std::function<void(const std::string&)> change)
{
    auto& state = watch();
    const std::lock_guard lock(state.mutex);
    if (watching.load())
        throw std::logic_error("one path watched at a time");
    state.path = std::move(path);
    state.changeAt = use;
    state.change = std::move(change);
    state.uses = 0;
    state.changed = false;
    state.openedNoRegularFile = 0;
    state.waitedOnAPipe = 0;
    state.renamedIntoPlace = 0;
    state.renamedIntoPlaceUnsynced = 0;
    state.syncPending = false;
    // The watch is armed only after every field is reset, and still under the lock.
    watching = true;
}

PathUses::~PathUses()
{
    const std::lock_guard lock(watch().mutex);
    watching = false;
    // The callback is released here, so whatever it captured does not outlive this PathUses.
    watch().change = {};
}

bool PathUses::changed() const
{
    const std::lock_guard lock(watch().mutex);
    return watch().changed;
}

int PathUses::openedNoRegularFile() const
{
    const std::lock_guard lock(watch().mutex);
    return watch().openedNoRegularFile;
}

int PathUses::waitedOnAPipe() const
{
    const std::lock_guard lock(watch().mutex);
    return watch().waitedOnAPipe;
}

int PathUses::renamedIntoPlace() const
{
    const std::lock_guard lock(watch().mutex);
    return watch().renamedIntoPlace;
}

int PathUses::renamedIntoPlaceUnsynced() const
{
    const std::lock_guard lock(watch().mutex);
    // A rename still waiting for its sync when asked counts as unsynced as well.
    return watch().renamedIntoPlaceUnsynced + (watch().syncPending ? 1 : 0);
}
