#include "processor/SettingsFile.h"

#include "processor/ProductIdentity.h"
#include "processor/UntrustedXml.h"
#include "processor/UserFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// Damaged files are kept aside so that nothing typed is lost, though not without end: a file
// damaged again and again, or a large one, would fill the folder and, once every name was taken,
// stop the unit system from being saved.
constexpr UserFile::AsideLimits damagedKept { 10, std::uint64_t { 1 } << 20 };

// The framework reads the first 8 KiB of an XML settings file on its own before it reads the
// whole; within that size both readings see the same text. Ours holds one short value, and a
// file larger than that, in either form, is not read at all.
constexpr UntrustedXml::Limits settingsLimits { 8192, UntrustedXml::defaultLimits.maxDepth };

// The framework's binary form, plain or compressed, begins with one of two magic numbers.
bool isBinary(const std::string& bytes)
{
    return bytes.compare(0, 4, "PROP") == 0 || bytes.compare(0, 4, "CPRP") == 0;
}

bool isCompressed(const std::string& bytes)
{
    return bytes.compare(0, 4, "CPRP") == 0;
}

// The text the framework's XML reader parses from a file's bytes: past a UTF-8 byte order mark,
// up to the first zero byte.
std::string_view xmlTextOf(const std::string& bytes)
{
    const auto* text = bytes.data();
    auto size = bytes.size();
    if (size >= 3 && std::memcmp(text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }
    return { text, strnlen(text, size) };
}

// The framework counts a binary file's values down from the signed count at its start, unchecked:
// the lowest count overflows. A negative count holds no value, so such a file counts as damaged.
bool binaryCountIsUsable(const std::string& bytes, bool compressed)
{
    juce::MemoryInputStream body(bytes.data() + 4, bytes.size() - 4, false);
    if (!compressed)
        return body.readInt() >= 0;
    juce::GZIPDecompressorInputStream inflated(body);
    return inflated.readInt() >= 0;
}

// The framework's properties reader trusts its file, and a damaged one can hang or crash it,
// leaving the plug-in impossible to open until the user finds the file. It is handed bytes it
// would read as XML only when they pass the XML check; a file in the framework's binary format
// does not reach the XML reader and is read as before (its values are checked before a save).
bool frameworkReadsSafely(const std::string& bytes)
{
    if (isBinary(bytes))
        return binaryCountIsUsable(bytes, isCompressed(bytes));
    const auto text = xmlTextOf(bytes);
    return bytes.empty() || UntrustedXml::isSafe(text.data(), text.size(), settingsLimits);
}

void readBinaryEntries(juce::InputStream& input, juce::PropertySet& entries)
{
    juce::BufferedInputStream in(input, 2048);
    for (int count = in.readInt(); --count >= 0 && !in.isExhausted();)
    {
        const auto key = in.readString();
        const auto value = in.readString();
        if (key.isNotEmpty())
            entries.getAllProperties().set(key, value);
    }
}

// The entries of a settings file holding these bytes, as the framework's properties reader takes
// them from a file, here from the bytes read once; false where it would find the file invalid.
// Only bytes that passed the check above come here: XML text is then UTF-8.
bool readEntries(const std::string& bytes, juce::PropertySet& entries)
{
    if (isBinary(bytes))
    {
        juce::MemoryInputStream file(bytes.data(), bytes.size(), false);
        juce::SubregionStream body(&file, 4, -1, false);
        if (isCompressed(bytes))
        {
            juce::GZIPDecompressorInputStream inflated(body);
            readBinaryEntries(inflated, entries);
        }
        else
        {
            readBinaryEntries(body, entries);
        }
        return true;
    }

    // The framework finds no document in fewer than three bytes.
    if (bytes.size() <= 2)
        return false;
    const auto text = xmlTextOf(bytes);
    const auto document =
        juce::parseXMLIfTagMatches(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), "PROPERTIES");
    if (document == nullptr)
        return false;
    for (const auto* entry : document->getChildWithTagNameIterator("VALUE"))
    {
        const auto name = entry->getStringAttribute("name");
        if (name.isEmpty())
            continue;
        const auto* element = entry->getFirstChildElement();
        entries.getAllProperties().set(
            name, element != nullptr ? element->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                     : entry->getStringAttribute("val"));
    }
    return true;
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
Rewrite rewriteWithUnits(juce::PropertySet& entries, const juce::String& unitsText)
{
    const juce::ScopedLock lock(entries.getLock());
    entries.setValue(unitsKey, unitsText);

    Rewrite rewrite;
    auto& properties = entries.getAllProperties();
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
        entries.setValue(unitsKey, unitsText);
        text = documentOf(properties).toString();
        rewrite.droppedAnEntry = true;
    }
    rewrite.text = text.toStdString();
    return rewrite;
}

// The settings file, opened once and read up to the most a settings file can hold.
UserFile::Contents settingsIn(const juce::PropertiesFile::Options& options)
{
    return UserFile::contentsOf(options.getDefaultFile(), settingsLimits.maxBytes);
}

// Whether the file at the path is the user's to rewrite: none there, or a regular file this process
// can read. Anything else (a file of another owner, a pipe, a device, a folder, a path that cannot
// be looked at) is left alone: never read (a pipe would block the reading), nor replaced.
bool mayReadAndReplace(const juce::File& file)
{
    return UserFile::kindOf(file) != UserFile::Kind::notOursToOpen;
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
    juce::PropertySet entries(options.ignoreCaseOfKeyNames);
    // A file this process may not read and replace gives the default for this session, and one
    // that fails the check is read as no file: the default.
    if (!leftAlone)
    {
        const auto current = settingsIn(options);
        if (current.kind == UserFile::Kind::regularReadable && current.whole && frameworkReadsSafely(current.bytes))
            readEntries(current.bytes, entries);
    }
    const auto units = entries.getValue(unitsKey, imperialText);
    return units == imperialText ? UnitSystem::Imperial : UnitSystem::Metric;
}

void SettingsFile::save(UnitSystem units) const
{
    if (leftAlone)
        return;
    const auto current = settingsIn(options);
    if (current.kind == UserFile::Kind::notOursToOpen)
        return;

    // Read from the bytes read once and written here, in place of the file they came from (through
    // the settings file's links): the framework's own save would replace a link with a plain file
    // and give the file the default mode.
    const bool existed = current.kind == UserFile::Kind::regularReadable;
    juce::PropertySet entries(options.ignoreCaseOfKeyNames);
    const bool readWhole =
        !existed || (current.whole && frameworkReadsSafely(current.bytes) && readEntries(current.bytes, entries));
    const auto rewrite = rewriteWithUnits(entries, units == UnitSystem::Imperial ? imperialText : metricText);

    // A file that cannot be read, or not without losing an entry, keeps its bytes beside the
    // fresh one, which takes its mode; when it cannot be moved aside, it stays as it is.
    if ((!readWhole || rewrite.droppedAnEntry) && !current.bytes.empty())
    {
        if (!UserFile::keepAside(current.file, damagedSuffix, damagedKept))
            return;
    }
    UserFile::replaceWith(current.file, rewrite.text, existed ? &current.status : nullptr);
}
