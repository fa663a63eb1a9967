#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

// A file of the user's that the program reads and rewrites, handled so that nothing of the user's
// is lost or hangs the program: it is opened only when it is a regular file this process can read
// (a pipe would block the reader); rewritten through its links, keeping its mode and owner; moved
// by renaming (a copy would open it), or across file systems as a copy of a regular file.
class UserFile
{
public:
    enum class Kind
    {
        none,            // nothing there (or a link to nothing)
        regularReadable, // a regular file this process can read
        notOursToOpen    // a pipe, a device, a folder, a file it cannot read, a path it cannot look at
    };

    static Kind kindOf(const juce::File& file);

    // The file a path names once every link on the way is followed; a link to nothing names
    // where its target would be. A path that is no link names itself.
    static juce::File throughLinks(const juce::File& file);

    // Writes the bytes to the file (through its links), creating its folder when missing: into a
    // new file beside it, given the old file's mode and owner where there was one (or those of
    // `like`, where the old file was moved), which then takes the old one's place. False when
    // anything fails; the old file is then untouched.
    static bool replaceWith(const juce::File& file, const std::string& bytes,
                            const std::optional<juce::File>& like = std::nullopt);

    // Renames the file to its name with the suffix, or with the suffix and -2, -3 ... when that is
    // taken (never over another file); the file it names is returned. None when the file could not
    // be moved, or every name is taken.
    static std::optional<juce::File> keepAside(const juce::File& file, const juce::String& suffix);

    // Moves a regular file, or a link, into the place of another (replacing what is there, through
    // its links): by renaming, or by a copy of the file's bytes and mode when the two are on
    // different file systems. A link moves as a link to the same file. False when it did not move,
    // or when the two already name the same file (both are then left as they are).
    static bool move(const juce::File& from, const juce::File& to);
};
