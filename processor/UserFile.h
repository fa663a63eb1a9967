#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A file of the user's that the program reads and rewrites, handled so that nothing of the user's
// is lost or hangs the program: it is opened once, only when it is a regular file this process can
// read, without blocking and not through a link put in its place since its links were followed (a
// pipe would block the reader), checked and read on that one descriptor; rewritten through its
// links, keeping its mode and owner, and its folder synced; moved by renaming (a copy would open
// it), or across file systems as a copy of a regular file.
class UserFile
{
public:
    enum class Kind
    {
        none,            // nothing there (or a link to nothing)
        regularReadable, // a regular file this process can read
        notOursToOpen    // a pipe, a device, a folder, a file it cannot read, a path it cannot look at
    };

    // What one opening of a file found: the name opened (the path once its links are followed),
    // and for a regular file the status of the file opened, its first bytes (as many as were asked
    // for) and whether they are all it holds.
    struct Contents
    {
        Kind kind = Kind::none;
        juce::File file;
        struct stat status
        {};
        std::string bytes;
        bool whole = false;
    };

    // The files kept aside beside one: the newest is always kept, older ones only as long as the
    // kept ones stay within both numbers.
    struct AsideLimits
    {
        int files;
        std::uint64_t bytes;
    };

    static Kind kindOf(const juce::File& file);

    // Opens the file the path names (its links followed first) once, and reads at most `maxBytes`
    // of a regular one from that descriptor.
    static Contents contentsOf(const juce::File& file, std::size_t maxBytes);

    // The file a path names once every link on the way is followed; a link to nothing names
    // where its target would be. A path that is no link names itself.
    static juce::File throughLinks(const juce::File& file);

    // Writes the bytes in place of the file at this name (the name contentsOf found; a link there
    // is replaced, not followed), creating its folder when missing: into a new file beside it,
    // given the mode and owner of `like` where given, which then takes the old one's place; then
    // the folder is synced. False when anything fails; the old file is then untouched.
    static bool replaceWith(const juce::File& file, const std::string& bytes, const struct stat* like);

    // Renames the file to its name with the suffix, or with the suffix and -2, -3 ... after the
    // highest number kept so far (never over another file), then removes the oldest files kept so
    // beyond the limits. False when the file could not be moved.
    static bool keepAside(const juce::File& file, const juce::String& suffix, AsideLimits limits);

    // Moves a regular file, or a link, into the place of another (replacing what is there, through
    // its links): by renaming, or by a copy of the file's bytes and mode when the two are on
    // different file systems. A link moves as a link to the same file. False when it did not move,
    // or when the two already name the same file (both are then left as they are).
    static bool move(const juce::File& from, const juce::File& to);
};
