#include "processor/SettingsFile.h"

#include "processor/ProductIdentity.h"
#include "processor/UntrustedXml.h"
#include "processor/UserFile.h"

#include <cstdlib>
#include <cstring>

namespace
{
const juce::String unitsKey { "units" };
const juce::String imperialText { "imperial" };
const juce::String metricText { "metric" };
const juce::String makerFolder { juce::String(ProductIdentity::maker) + "/" + ProductIdentity::name };
const juce::String damagedSuffix { ".damaged" };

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
    return UserFile::kindOf(file) != UserFile::Kind::notOursToOpen;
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

// The document the framework's save writes for the entries: a value its XML reader reads as an
// element is stored as that element, any other as an attribute.
juce::XmlElement documentOf(const juce::StringPairArray& properties)
{
    juce::XmlElement document("PROPERTIES");
    for (int i = 0; i < properties.size(); ++i)
    {
        auto* entry = document.createNewChildElement("VALUE");
        entry->setAttribute("name", properties.getAllKeys()[i]);
        if (auto element = juce::parseXML(properties.getAllValues()[i]))
            entry->addChildElement(element.release());
        else
            entry->setAttribute("val", properties.getAllValues()[i]);
    }
    return document;
}

// What a save writes, and whether it had to leave out something the file held.
struct Rewrite
{
    std::string text;
    bool droppedAnEntry = false;
};

// The framework's save hands every stored value to its unchecked XML reader ("if the value seems
// to contain xml, store it as such"), and writes a character XML does not allow as a reference
// that no reader accepts. A value from a binary file, or one an XML file held escaped, can hang
// that reader or spoil the whole file. Such an entry is dropped and the rest kept, as is the
// unit system always: if even the good entries make a file too large for the next load, only
// the unit system is kept.
Rewrite rewriteWithUnits(juce::PropertiesFile& file, const juce::String& unitsText)
{
    const juce::ScopedLock lock(file.getLock());
    file.setValue(unitsKey, unitsText);

    Rewrite rewrite;
    auto& properties = file.getAllProperties();
    for (int i = properties.size(); --i >= 0;)
    {
        juce::StringPairArray alone;
        alone.set(properties.getAllKeys()[i], properties.getAllValues()[i]);
        if (UntrustedXml::isSafeToTry(properties.getAllValues()[i])
            && UntrustedXml::isSafe(documentOf(alone).toString(), settingsLimits))
            continue;
        properties.remove(i);
        rewrite.droppedAnEntry = true;
    }

    auto text = documentOf(properties).toString();
    if (!UntrustedXml::isSafe(text, settingsLimits))
    {
        properties.clear();
        file.setValue(unitsKey, unitsText);
        text = documentOf(properties).toString();
        rewrite.droppedAnEntry = true;
    }
    rewrite.text = text.toStdString();
    return rewrite;
}

bool holdsBytes(const juce::File& file)
{
    return file.getSize() > 0;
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
    // Older versions kept the file directly in the configuration folder; move it into ours. What
    // stands there is moved only when it is a regular file this process can read (or a link to
    // one), and only by renaming: the framework's move copies when the rename fails (while our
    // folder does not exist yet), and a copy opens the file, which blocks on a pipe.
    fillSettingsOptions(options, configurationFolderName, {});
    const auto olderFile = options.getDefaultFile();
    fillSettingsOptions(options, configurationFolderName, makerFolder);
    const auto settingsFile = options.getDefaultFile();
    leftAlone = !mayReadAndReplace(settingsFile);
    if (!leftAlone && olderFile.getFullPathName().isNotEmpty()
        && UserFile::kindOf(olderFile) == UserFile::Kind::regularReadable)
    {
        UserFile::move(olderFile, settingsFile);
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

    // Read (from a file the framework reads safely) and written here: the framework's own save
    // would replace a link with a plain file and give the file the default mode.
    auto reading = options;
    reading.doNotSave = true;
    reading.millisecondsBeforeSaving = -1;
    const auto target = UserFile::throughLinks(settingsFile);
    const bool readable = frameworkReadsSafely(target);
    juce::PropertiesFile current(readable ? target : juce::File(), reading);
    const auto rewrite = rewriteWithUnits(current, unitsText);

    // A file that cannot be read, or not without losing an entry, keeps its bytes beside the
    // fresh one, which takes its mode; with no name left for it, it stays as it is.
    std::optional<juce::File> keptAside;
    if ((!readable || !current.isValidFile() || rewrite.droppedAnEntry) && holdsBytes(target))
    {
        keptAside = UserFile::keepAside(target, damagedSuffix);
        if (!keptAside)
            return;
    }
    UserFile::replaceWith(target, rewrite.text, keptAside);
}