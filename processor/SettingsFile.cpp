#include "processor/SettingsFile.h"

#include "processor/ProductIdentity.h"
#include "processor/UntrustedXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
const juce::String unitsKey { "units" };
const juce::String imperialText { "imperial" };
const juce::String metricText { "metric" };
const juce::String makerFolder { juce::String(ProductIdentity::maker) + "/" + ProductIdentity::name };

void fillSettingsOptions(juce::PropertiesFile::Options& options, const juce::String& configurationFolder,
                         const juce::String& subFolder)
{
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.applicationName = ProductIdentity::name;
    options.filenameSuffix = ".settings";
    options.ignoreCaseOfKeyNames = true;
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = subFolder.isEmpty() ? configurationFolder : configurationFolder + "/" + subFolder;
}

// The framework reads the first 8 KiB of an XML settings file on its own before it reads the
// whole; within that size both readings see the same text. Ours holds one short value.
constexpr UntrustedXml::Limits settingsLimits { 8192, UntrustedXml::defaultLimits.maxDepth };

// The framework counts a binary file's values down from the signed count at its start, unchecked:
// the lowest count overflows. A negative count holds no value, so such a file counts as damaged.
bool binaryCountIsUsable(const juce::MemoryBlock& bytes, bool compressed)
{
    juce::MemoryInputStream body(static_cast<const char*>(bytes.getData()) + 4, bytes.getSize() - 4, false);
    if (!compressed)
        return body.readInt() >= 0;
    juce::GZIPDecompressorInputStream inflated(body);
    return inflated.readInt() >= 0;
}

// Whether the file at the path is the user's to rewrite: none there, or a regular file this process
// can read. Anything else (a file of another owner, a pipe, a device, a folder, a path that cannot
// be looked at) is left alone and never opened by the framework, whose reading would block on a
// pipe and whose save would rename a fresh file over the user's.
bool mayReadAndReplace(const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(status.st_mode))
        return false;

    // Not blocking, should the file have become a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The framework's properties reader trusts its file, and a damaged one can hang or crash it,
// leaving the plug-in impossible to open until the user finds the file. It is handed a file it
// would read as XML only when that passes the XML check; a file in the framework's binary format
// does not reach the XML reader and is read as before (its values are checked before a save).
bool frameworkReadsSafely(const juce::File& file)
{
    if (!file.existsAsFile())
        return true; // nothing, or a folder: the framework reads nothing either

    juce::FileInputStream stream(file);
    juce::MemoryBlock bytes;
    if (stream.failedToOpen()
        || stream.readIntoMemoryBlock(bytes, static_cast<ssize_t>(settingsLimits.maxBytes + 1)) == 0)
        return true; // the framework finds nothing to read either

    const auto* text = static_cast<const char*>(bytes.getData());
    auto size = bytes.getSize();

    if (size > settingsLimits.maxBytes)
        return false;
    if (size >= 4 && (std::memcmp(text, "PROP", 4) == 0 || std::memcmp(text, "CPRP", 4) == 0))
        return binaryCountIsUsable(bytes, text[0] == 'C');

    // As the framework reads a file: past a UTF-8 byte order mark, up to the first zero byte.
    if (size >= 3 && std::memcmp(text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }
    return UntrustedXml::isSafe(text, strnlen(text, size), settingsLimits);
}

// An entry alone in a document, as the framework's save writes it: a value its XML reader reads
// as an element is stored as that element, any other as an attribute.
juce::XmlElement savedAlone(const juce::String& key, const juce::String& value)
{
    juce::XmlElement document("PROPERTIES");
    auto* entry = document.createNewChildElement("VALUE");
    entry->setAttribute("name", key);
    if (auto element = juce::parseXML(value))
        entry->addChildElement(element.release());
    else
        entry->setAttribute("val", value);
    return document;
}

// The framework's save hands every stored value to its unchecked XML reader ("if the value seems
// to contain xml, store it as such"), and writes a character XML does not allow as a reference
// that no reader accepts. A value from a binary file, or one an XML file held escaped, can hang
// that reader or spoil the whole file. Such an entry is dropped and the rest kept, as is the
// unit system always: if even the good entries make a file too large for the next load, only
// the unit system is kept.
void storeUnits(juce::PropertiesFile& file, const juce::String& unitsText)
{
    const juce::ScopedLock lock(file.getLock());
    file.setValue(unitsKey, unitsText);

    auto& properties = file.getAllProperties();
    juce::XmlElement document("PROPERTIES");
    for (int i = properties.size(); --i >= 0;)
    {
        const auto key = properties.getAllKeys()[i];
        const auto value = properties.getAllValues()[i];
        if (UntrustedXml::isSafeToTry(value))
        {
            auto alone = savedAlone(key, value);
            if (UntrustedXml::isSafe(alone.toString(), settingsLimits))
            {
                document.prependChildElement(new juce::XmlElement(*alone.getFirstChildElement()));
                continue;
            }
        }
        properties.remove(i);
    }

    if (!UntrustedXml::isSafe(document.toString(), settingsLimits))
    {
        properties.clear();
        file.setValue(unitsKey, unitsText);
    }
}
} // namespace

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) stands where other systems
// keep per-user application data. The framework places the file at home + folder name and takes
// an absolute folder name as it is, so the configuration folder leads the folder name.
juce::String SettingsFile::userConfigurationFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr)
    {
        const auto path = juce::String::fromUTF8(configHome);
        if (path.startsWithChar('/')) // a relative value is to be ignored
            return path;
    }
    return ".config";
}

SettingsFile::SettingsFile(const juce::String& configurationFolderName)
{
    // Older versions kept the file directly in the configuration folder; move it into ours.
    fillSettingsOptions(options, configurationFolderName, {});
    const auto olderFile = options.getDefaultFile();
    fillSettingsOptions(options, configurationFolderName, makerFolder);
    const auto settingsFile = options.getDefaultFile();
    leftAlone = !mayReadAndReplace(settingsFile);
    if (!leftAlone && olderFile.getFullPathName().isNotEmpty() && olderFile.existsAsFile())
    {
        olderFile.moveFileTo(settingsFile);
        leftAlone = !mayReadAndReplace(settingsFile);
    }
}

UnitSystem SettingsFile::load() const
{
    // A file this process may not read and replace gives the default for this session.
    if (leftAlone || !mayReadAndReplace(options.getDefaultFile()))
        return UnitSystem::Imperial;

    // A file that fails the check is read as no file: the default.
    const auto units = frameworkReadsSafely(options.getDefaultFile())
                         ? juce::PropertiesFile(options).getValue(unitsKey, imperialText)
                         : imperialText;
    return units == imperialText ? UnitSystem::Imperial : UnitSystem::Metric;
}

void SettingsFile::save(UnitSystem units) const
{
    const auto unitsText = units == UnitSystem::Imperial ? imperialText : metricText;
    const auto settingsFile = options.getDefaultFile();

    if (leftAlone || !mayReadAndReplace(settingsFile))
        return;

    if (frameworkReadsSafely(settingsFile))
    {
        juce::PropertiesFile file(options);
        storeUnits(file, unitsText);
        file.save();
        return;
    }

    // Opening a damaged file would read it again: a fresh file is written beside it instead and
    // then takes its place.
    juce::TemporaryFile fresh(settingsFile);
    {
        juce::PropertiesFile file(fresh.getFile(), options);
        storeUnits(file, unitsText);
        if (!file.save())
            return;
    }
    fresh.overwriteTargetFileWithTemporary();
}
