#pragma once

#include "processor/UnitSystem.h"

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings file: the unit system in which distances are shown, in a folder named for
// the maker and the product inside the user's configuration folder. Whatever the file holds, a
// load gives a unit system and a save leaves a file the next load reads.
class SettingsFile
{
public:
    // The user's configuration folder as the framework's folder name: relative to home, or absolute.
    static juce::String userConfigurationFolder();

    // The file inside the given configuration folder (named as above); a file that an older
    // version kept directly in that folder is moved into place.
    explicit SettingsFile(const juce::String& configurationFolderName);

    // The stored unit system; imperial when there is no file or no good one.
    UnitSystem load() const;
    // Stores the unit system, keeping the file's other good entries, its mode and owner, and the
    // link it is reached through. A file that cannot be read whole, or not without dropping an
    // entry, is first renamed aside as <name>.damaged (then .damaged-2, -3 ...), so that none of
    // the user's bytes are lost; of those kept aside only the newest few stay. A file that cannot
    // be read, or is not a regular file, is never replaced or read: the unit system then lives
    // only as long as the session.
    void save(UnitSystem units) const;

private:
    juce::PropertiesFile::Options options;
    bool leftAlone = false; // the file found at construction is not ours to read or replace
};
