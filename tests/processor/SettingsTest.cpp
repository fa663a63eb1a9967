#include "PathUses.h"
#include "processor/CvZunMusicAudioProcessor.h"
#include "processor/SettingsFile.h"
#include "processor/UntrustedXml.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/ListenerRecorder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The settings file in the framework's XML properties format, with one value.
void writeSettings(const juce::File& file, const juce::String& key, const juce::String& value)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    juce::XmlElement root("PROPERTIES");
    auto* entry = root.createNewChildElement("VALUE");
    entry->setAttribute("name", key);
    entry->setAttribute("val", value);
    ASSERT_TRUE(root.writeTo(file));
}

// The "units" value the file holds, read as the framework reads it; empty when there is none.
juce::String unitsIn(const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.ignoreCaseOfKeyNames = true;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    if (!file.existsAsFile())
        return {};
    // The framework's reader can hang on a damaged file, and a damaged file holds no value.
    if (!UntrustedXml::isSafe(file.loadFileAsString()))
        return {};
    return juce::PropertiesFile(file, options).getValue("units");
}

// A settings file in the framework's binary format: its magic, the number of entries, then each
// key and value ending in a zero byte.
std::string binarySettings(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string bytes = "PROP";
    const auto count = static_cast<std::uint32_t>(entries.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((count >> shift) & 0xff);
    for (const auto& [key, value] : entries)
    {
        bytes += key;
        bytes += '\0';
        bytes += value;
        bytes += '\0';
    }
    return bytes;
}

// An input the settings fuzzer found, as it is kept in its seed corpus.
std::string fuzzerFinding(const char* name)
{
    juce::MemoryBlock bytes;
    const auto file = juce::File(ZUN_SETTINGS_CORPUS).getChildFile(name);
    EXPECT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
    return bytes.toString().isEmpty() ? std::string()
                                      : std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}

// The unit systems of two processors made as the plug-in makes them, the second while the first
// still lives, so that it reads the file the first one's construction left. The work runs on a
// thread of its own with a generous ceiling, so that a hang ends the run naming the case instead
// of stalling it: the hung thread cannot be stopped.
std::pair<UnitSystem, UnitSystem> unitsOfTwoProcessors(const juce::File& configFolder, const std::string& caseName)
{
    auto started = std::make_shared<std::promise<std::pair<UnitSystem, UnitSystem>>>();
    auto result = started->get_future();
    std::thread([started, configFolder] {
        std::pair<UnitSystem, UnitSystem> units;
        {
            CvZunMusicAudioProcessor first(configFolder);
            CvZunMusicAudioProcessor second(configFolder);
            units = { first.unitSystem.load(), second.unitSystem.load() };
        }
        started->set_value(units);
    }).detach();

    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
    {
        std::fprintf(stderr, "building a processor hung with the settings file: %s\n", caseName.c_str());
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

// A file's bytes as they stand; empty when it cannot be read.
std::string bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes) || bytes.getSize() == 0)
        return {};
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}

juce::File keptAside(const juce::File& file, const char* suffix = ".damaged")
{
    return file.getSiblingFile(file.getFileName() + suffix);
}

mode_t modeOf(const juce::File& file)
{
    struct stat status
    {};
    return ::stat(file.getFullPathName().toRawUTF8(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool usesImperial(const CvZunMusicAudioProcessor& processor)
{
    return processor.distanceParameter.useImperial && processor.distanceAttParameter.useImperial
        && processor.gainParameter.useImperial;
}
} // namespace

// Where a processor made as the plug-in makes it keeps its file: the user's configuration folder,
// found from the environment (a temporary HOME here).
class SettingsLocation : public testing::Test
{
protected:
    juce::File homeFolder() const { return juce::File(home.path.string()); }
    juce::File configFolder() const { return homeFolder().getChildFile(".config"); }
    juce::File currentFile() const { return configFolder().getChildFile("Corvath/ZunMusic/ZunMusic.settings"); }
    juce::File olderFile() const { return configFolder().getChildFile("ZunMusic.settings"); }

    TemporaryHome home;
};

// The file itself, for processors given a folder of the test's own that stands for the user's
// configuration folder.
class SettingsOnDisk : public testing::Test
{
protected:
    juce::File configFolder() const { return juce::File(configuration.path.string()); }
    juce::File currentFile() const { return configFolder().getChildFile("Corvath/ZunMusic/ZunMusic.settings"); }
    juce::File olderFile() const { return configFolder().getChildFile("ZunMusic.settings"); }

    TemporaryFolder configuration;
};

TEST_F(SettingsLocation, WithNoFileAnywhereStartsImperialAndWritesTheFile)
{
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
    EXPECT_TRUE(usesImperial(processor));
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
    EXPECT_FALSE(olderFile().exists());
}

TEST_F(SettingsLocation, LivesInTheConfigurationFolderNamedByTheEnvironment)
{
    const auto configHome = homeFolder().getChildFile("elsewhere/config");
    TemporaryHome::setConfigHome(configHome.getFullPathName().toStdString());
    writeSettings(configHome.getChildFile("ZunMusic.settings"), "units", "metric");
    ASSERT_TRUE(configHome.getChildFile("Corvath/ZunMusic").createDirectory());

    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_EQ(unitsIn(configHome.getChildFile("Corvath/ZunMusic/ZunMusic.settings")), "metric");
    EXPECT_FALSE(configHome.getChildFile("ZunMusic.settings").exists());
    EXPECT_FALSE(configFolder().exists());
}

TEST_F(SettingsLocation, IgnoresARelativeConfigurationFolder)
{
    TemporaryHome::setConfigHome("relative/config");
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

// A processor given a folder keeps its file there and leaves the user's alone, whatever the
// environment names.
TEST_F(SettingsLocation, AGivenFolderTakesThePlaceOfTheUsersConfigurationFolder)
{
    const auto configHome = homeFolder().getChildFile("elsewhere/config");
    for (const auto& environment :
         { std::optional<std::string>(), std::optional(configHome.getFullPathName().toStdString()) })
    {
        TemporaryHome::setConfigHome(environment);
        TemporaryFolder given;
        const auto givenFile = juce::File(given.path.string()).getChildFile("Corvath/ZunMusic/ZunMusic.settings");
        writeSettings(givenFile, "units", "metric");

        {
            CvZunMusicAudioProcessor processor(juce::File(given.path.string()));
            EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
            processor.setUnitSystem(UnitSystem::Imperial);
        }

        EXPECT_EQ(unitsIn(givenFile), "imperial");
        EXPECT_FALSE(configFolder().exists());
        EXPECT_FALSE(configHome.exists());
    }
}

TEST_F(SettingsOnDisk, MovesAFileFromTheOlderPlaceIntoAnExistingFolder)
{
    writeSettings(olderFile(), "units", "metric");
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());

    CvZunMusicAudioProcessor processor(configFolder());
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(usesImperial(processor));
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsOnDisk, TheOlderFileReplacesTheCurrentOne)
{
    writeSettings(olderFile(), "units", "metric");
    writeSettings(currentFile(), "units", "imperial");

    CvZunMusicAudioProcessor processor(configFolder());
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsOnDisk, WithoutTheNewFolderTheMoveHappensOnTheSecondConstruction)
{
    writeSettings(olderFile(), "units", "metric");

    {
        CvZunMusicAudioProcessor first(configFolder());
        EXPECT_EQ(first.unitSystem.load(), UnitSystem::Imperial);
        EXPECT_TRUE(olderFile().existsAsFile());
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
    }

    CvZunMusicAudioProcessor second(configFolder());
    EXPECT_EQ(second.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsOnDisk, KeysIgnoreCaseAndValuesAreComparedExactly)
{
    struct Case
    {
        const char* key;
        const char* value;
        UnitSystem expected;
    };
    const Case cases[] = {
        { "units", "metric", UnitSystem::Metric },   { "units", "imperial", UnitSystem::Imperial },
        { "UNITS", "metric", UnitSystem::Metric },   { "Units", "imperial", UnitSystem::Imperial },
        { "units", "Imperial", UnitSystem::Metric }, { "units", "", UnitSystem::Metric },
        { "units", "feet", UnitSystem::Metric },     { "other", "metric", UnitSystem::Imperial },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        writeSettings(currentFile(), c.key, c.value);
        CvZunMusicAudioProcessor processor(configFolder());
        EXPECT_EQ(processor.unitSystem.load(), c.expected);
        EXPECT_EQ(usesImperial(processor), c.expected == UnitSystem::Imperial);
    }
}

TEST_F(SettingsOnDisk, AMalformedFileGivesTheDefaultAndIsRewritten)
{
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(currentFile().replaceWithText("<PROPERTIES><VALUE name=\"units\" val=\"metric\""));
    CvZunMusicAudioProcessor processor(configFolder());
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
    EXPECT_EQ(bytesOf(keptAside(currentFile())), "<PROPERTIES><VALUE name=\"units\" val=\"metric\"");
}

// A damaged or hostile file once hung every construction of the plug-in, or made the framework's
// reader read past its buffer: the plug-in could not be opened until the user found the file. And
// a file it could not read (hand-edited, half-written) was replaced by a fresh one: the user's
// bytes were gone. The file is kept aside, byte for byte, and a good one takes its place.
TEST_F(SettingsOnDisk, ADamagedOrHostileFileIsKeptAsideAndAGoodOneTakesItsPlace)
{
    const std::string padding(9000, ' ');
    const std::string metric = "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/></PROPERTIES>";
    const std::string utf16Metric = [&metric] {
        std::string bytes = "\xff\xfe";
        for (char c : metric)
            bytes += std::string { c, '\0' };
        return bytes;
    }();

    // The framework's binary form, plain and compressed, counting its values down from the lowest int.
    const auto binaryFromTheLowestCount = [](bool compressed) {
        const auto write = [](juce::OutputStream& out) {
            out.writeInt(std::numeric_limits<int>::min());
            out.writeString("units");
            out.writeString("metric");
        };
        juce::MemoryOutputStream values;
        if (compressed)
        {
            juce::GZIPCompressorOutputStream zipped(values);
            write(zipped);
        }
        else
        {
            write(values);
        }
        return std::string(compressed ? "CPRP" : "PROP")
             + std::string(static_cast<const char*>(values.getData()), values.getDataSize());
    };

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "hand-edited as a line of text", "units=metric\n" },
        { "half-written", metric.substr(0, 30) },
        { "another root element", "<settings units=\"metric\"/>" },
        { "a processing instruction then text", HostileInputs::settingsProcessingInstructionThenText },
        { "a binary file counting from the lowest int", binaryFromTheLowestCount(false) },
        { "a compressed one counting from the lowest int", binaryFromTheLowestCount(true) },
        { "bytes that are not UTF-8", HostileInputs::settingsMostlyFF },
        { "an element inside one after text", HostileInputs::settingsElementInsideOneAfterText },
        { "a self-referencing entity",
          "<!DOCTYPE PROPERTIES [<!ENTITY a \"&a;\">]><PROPERTIES><VALUE name=\"units\" val=\"&a;\"/></PROPERTIES>" },
        { "elements nested 40,000 deep", HostileInputs::nested(40000, "PROPERTIES") },
        { "longer than a settings file can be", metric + "<!--" + padding + "-->" },
        { "in the binary form, one byte longer than a settings file can be",
          [] {
              auto bytes = binarySettings({ { "units", "metric" } });
              return bytes + std::string(8193 - bytes.size(), 'x');
          }() },
        { "UTF-16", utf16Metric },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(currentFile().getParentDirectory().deleteRecursively());
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(currentFile().replaceWithData(c.bytes.data(), c.bytes.size()));

        {
            CvZunMusicAudioProcessor processor(configFolder());
            EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
            EXPECT_TRUE(usesImperial(processor));
        }

        // Rewritten by the construction, in place, with the user's bytes beside it.
        const auto rewritten = bytesOf(currentFile());
        ASSERT_TRUE(UntrustedXml::isSafe(rewritten.data(), rewritten.size()));
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
        EXPECT_TRUE(bytesOf(keptAside(currentFile())) == c.bytes);
        EXPECT_EQ(currentFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
    }
}

// Each damaged file keeps its own name beside the settings: an earlier one is never overwritten.
TEST_F(SettingsOnDisk, EveryDamagedFileIsKeptUnderANameOfItsOwn)
{
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    for (const char* bytes : { "first=1", "second=2", "third=3" })
    {
        ASSERT_TRUE(currentFile().replaceWithText(bytes));
        CvZunMusicAudioProcessor processor(configFolder());
    }

    EXPECT_EQ(bytesOf(keptAside(currentFile())), "first=1");
    EXPECT_EQ(bytesOf(keptAside(currentFile(), ".damaged-2")), "second=2");
    EXPECT_EQ(bytesOf(keptAside(currentFile(), ".damaged-3")), "third=3");
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

// Another instance may keep a damaged file aside at the same moment: a file kept aside never
// replaces one that took its name meanwhile, whichever use of the settings file that came before.
TEST_F(SettingsOnDisk, AFileKeptAsideNeverReplacesOneThatTookItsNameMeanwhile)
{
    for (int use = 1;; ++use)
    {
        SCOPED_TRACE(testing::Message() << "before use " << use);
        ASSERT_TRUE(configFolder().deleteRecursively());
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(currentFile().replaceWithText("units=metric"));
        bool took = false;
        const auto takeTheName = [this, &took](const std::string&) {
            if (keptAside(currentFile()).exists())
                return;
            took = keptAside(currentFile()).replaceWithText("kept by another");
            EXPECT_TRUE(took);
        };

        bool changed = false;
        {
            const PathUses uses(currentFile().getFullPathName().toStdString(), use, takeTheName);
            {
                CvZunMusicAudioProcessor processor(configFolder());
            }
            changed = uses.changed();
        }
        if (!changed)
            break;

        EXPECT_EQ(bytesOf(keptAside(currentFile())), took ? "kept by another" : "units=metric");
        EXPECT_EQ(bytesOf(keptAside(currentFile(), ".damaged-2")), took ? "units=metric" : "");
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
    }
}

// After 99 files kept aside no name was left, and the unit system was never saved again; and every
// damaged file was kept whole, however large, however many. Only the newest ten stay, and older
// ones only within 1 MiB in all; the newest, just kept, stays whole whatever its size, and what
// else bears such a name is not ours to count or remove. The unit system is saved every time.
TEST_F(SettingsOnDisk, TheDamagedFilesKeptAsideAreBoundedAndTheUnitSystemStillSaved)
{
    const auto aside = [this](int number) {
        return keptAside(currentFile(), number == 1 ? ".damaged" : (".damaged-" + std::to_string(number)).c_str());
    };
    constexpr std::size_t kibibyte = 1024;

    struct Case
    {
        const char* name;
        std::vector<std::pair<int, std::size_t>> keptBefore; // number and size of each
        std::size_t damagedSize;
        int keptAs;
        std::vector<int> left; // the numbers kept afterwards, regular files all
    };
    const Case cases[] = {
        { "99 kept already", {}, 20, 100, { 91, 92, 93, 94, 95, 96, 97, 98, 99, 100 } },
        { "older ones past the bytes",
          { { 1, 300 * kibibyte }, { 2, 600 * kibibyte }, { 3, 600 * kibibyte } },
          20,
          4,
          { 3, 4 } },
        { "a damaged file larger than all", { { 1, 20 }, { 2, 20 } }, 2048 * kibibyte, 3, { 3 } },
        { "none kept yet", {}, 20, 1, { 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(configFolder().deleteRecursively());
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        auto keptBefore = c.keptBefore;
        if (c.keptAs == 100)
            for (int number = 1; number <= 99; ++number)
                keptBefore.emplace_back(number, 3);
        for (const auto& [number, size] : keptBefore)
        {
            ASSERT_TRUE(aside(number).replaceWithText(juce::String::repeatedString("k", static_cast<int>(size))));
        }
        std::string damaged(c.damagedSize, '=');
        damaged.replace(0, 12, "units=metric");
        ASSERT_TRUE(currentFile().replaceWithData(damaged.data(), damaged.size()));

        {
            CvZunMusicAudioProcessor processor(configFolder());
            EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
            processor.setUnitSystem(UnitSystem::Metric);
        }

        EXPECT_EQ(unitsIn(currentFile()), "metric");
        EXPECT_TRUE(bytesOf(aside(c.keptAs)) == damaged);
        std::vector<int> left;
        for (int number = 1; number <= 100; ++number)
            if (aside(number).existsAsFile())
                left.push_back(number);
        EXPECT_EQ(left, c.left);
    }

    // A folder or a link of such a name counts for the numbering only.
    ASSERT_TRUE(configFolder().deleteRecursively());
    ASSERT_TRUE(aside(5).createDirectory());
    ASSERT_EQ(::symlink("elsewhere", aside(6).getFullPathName().toRawUTF8()), 0);
    for (int number : { 1, 2 })
    {
        ASSERT_TRUE(aside(number).replaceWithText(juce::String::repeatedString("k", 600 * 1024)));
    }
    ASSERT_TRUE(currentFile().replaceWithText("units=metric"));
    {
        CvZunMusicAudioProcessor processor(configFolder());
    }
    EXPECT_EQ(bytesOf(aside(7)), "units=metric");
    EXPECT_TRUE(aside(5).isDirectory());
    EXPECT_TRUE(aside(6).isSymbolicLink());
    EXPECT_TRUE(aside(2).existsAsFile());
    EXPECT_FALSE(aside(1).exists());
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

// The folder was not synced after the file was renamed into place: after a power loss the old file
// could come back, or none at all. Every rename into place, a save's and a move's, is followed by
// a sync of the folder.
TEST_F(SettingsOnDisk, TheFolderIsSyncedAfterEveryRenameIntoPlace)
{
    enum class Before
    {
        nothing,
        aGoodFile,
        aDamagedFile,
        anOlderFile
    };
    for (const auto before : { Before::nothing, Before::aGoodFile, Before::aDamagedFile, Before::anOlderFile })
    {
        SCOPED_TRACE(static_cast<int>(before));
        ASSERT_TRUE(configFolder().deleteRecursively());
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        if (before == Before::aGoodFile)
            writeSettings(currentFile(), "units", "metric");
        if (before == Before::aDamagedFile)
        {
            ASSERT_TRUE(currentFile().replaceWithText("units=metric"));
        }
        if (before == Before::anOlderFile)
            writeSettings(olderFile(), "units", "metric");

        const PathUses uses(currentFile().getFullPathName().toStdString());
        {
            CvZunMusicAudioProcessor processor(configFolder());
            processor.setUnitSystem(UnitSystem::Metric);
        }
        // The construction, the change and the destruction each save; a move comes before.
        EXPECT_EQ(uses.renamedIntoPlace(), before == Before::anOlderFile ? 4 : 3);
        EXPECT_EQ(uses.renamedIntoPlaceUnsynced(), 0);
        EXPECT_EQ(unitsIn(currentFile()), "metric");
    }
}

// A file that goes bad while an instance runs is not read again by the next save either.
TEST_F(SettingsOnDisk, ASaveReplacesAFileThatWentBadMeanwhile)
{
    CvZunMusicAudioProcessor processor(configFolder());
    const auto& bytes = HostileInputs::settingsProcessingInstructionThenText;
    ASSERT_TRUE(currentFile().replaceWithData(bytes.data(), bytes.size()));

    processor.setUnitSystem(UnitSystem::Metric);

    EXPECT_EQ(unitsIn(currentFile()), "metric");
    EXPECT_TRUE(bytesOf(keptAside(currentFile())) == std::string(bytes.data(), bytes.size()));
}

// A pipe at the older place (or a link to one) once hung every construction of the plug-in, and so
// a host's scan of its plug-ins, while the new folder did not exist: the framework's move copies when
// the rename fails, and the copy waited for a writer. What is not a regular file there is left as
// it is, whether the new folder exists or not, and nothing is moved.
TEST_F(SettingsOnDisk, WhatIsNotARegularFileAtTheOlderPlaceIsLeftAlone)
{
    struct Case
    {
        const char* name;
        bool (*make)(const juce::File& older, const juce::File& elsewhere);
        bool (*stillThere)(mode_t mode); // of the older path, its links followed
    };
    const auto isPipe = [](mode_t mode) { return S_ISFIFO(mode); };
    const Case cases[] = {
        { "a pipe",
          [](const juce::File& older, const juce::File&) {
              return ::mkfifo(older.getFullPathName().toRawUTF8(), 0600) == 0;
          },
          isPipe },
        { "a link to a pipe",
          [](const juce::File& older, const juce::File& elsewhere) {
              return ::mkfifo(elsewhere.getFullPathName().toRawUTF8(), 0600) == 0
                  && older.getParentDirectory().createDirectory()
                  && ::symlink(elsewhere.getFullPathName().toRawUTF8(), older.getFullPathName().toRawUTF8()) == 0;
          },
          isPipe },
        { "a folder", [](const juce::File& older, const juce::File&) { return older.createDirectory().wasOk(); },
          [](mode_t mode) { return S_ISDIR(mode); } },
    };

    for (const bool newFolderExists : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (newFolderExists ? ", new folder there" : ", no new folder"));
            ASSERT_TRUE(configFolder().deleteRecursively());
            ASSERT_TRUE(configFolder().createDirectory());
            if (newFolderExists)
            {
                ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
            }
            ASSERT_TRUE(c.make(olderFile(), configFolder().getChildFile("elsewhere")));

            EXPECT_EQ(unitsOfTwoProcessors(configFolder(), c.name),
                      std::make_pair(UnitSystem::Imperial, UnitSystem::Imperial));

            struct stat status
            {};
            ASSERT_EQ(::stat(olderFile().getFullPathName().toRawUTF8(), &status), 0);
            EXPECT_TRUE(c.stillThere(status.st_mode));
            EXPECT_EQ(unitsIn(currentFile()), "imperial");
        }
}

// A link at the older place moves as a link to the same file (a relative one would point elsewhere
// from the new folder): the user's file stays where it is and is read.
TEST_F(SettingsOnDisk, ALinkAtTheOlderPlaceMovesAsALinkToTheSameFile)
{
    const auto usersFile = configFolder().getChildFile("dotfiles/zun.settings");
    writeSettings(usersFile, "units", "metric");
    ASSERT_EQ(::symlink("dotfiles/zun.settings", olderFile().getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());

    {
        CvZunMusicAudioProcessor processor(configFolder());
        EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
        processor.setUnitSystem(UnitSystem::Imperial);
    }

    EXPECT_FALSE(olderFile().existsAsFile() || olderFile().isSymbolicLink());
    EXPECT_TRUE(currentFile().isSymbolicLink());
    EXPECT_EQ(currentFile().getLinkedTarget(), usersFile);
    EXPECT_EQ(unitsIn(usersFile), "imperial");
}

// A user who runs an older version beside this one may point the older place at the current file. That
// is no older file to move: a link made in its place would name itself, and the user's file be gone.
TEST_F(SettingsOnDisk, AnOlderPlaceNamingTheCurrentFileLeavesBothAsTheyAre)
{
    enum class Name
    {
        relativeLink,
        absoluteLink,
        hardLink
    };
    for (const auto name : { Name::relativeLink, Name::absoluteLink, Name::hardLink })
    {
        SCOPED_TRACE(static_cast<int>(name));
        ASSERT_TRUE(configFolder().deleteRecursively());
        writeSettings(currentFile(), "units", "metric");
        const auto current = currentFile().getFullPathName();
        const auto older = olderFile().getFullPathName();
        if (name == Name::hardLink)
            ASSERT_EQ(::link(current.toRawUTF8(), older.toRawUTF8()), 0);
        else
            ASSERT_EQ(::symlink(name == Name::absoluteLink ? current.toRawUTF8() : "Corvath/ZunMusic/ZunMusic.settings",
                                older.toRawUTF8()),
                      0);

        {
            CvZunMusicAudioProcessor processor(configFolder());
            EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
            processor.setUnitSystem(UnitSystem::Imperial);
        }

        EXPECT_FALSE(currentFile().isSymbolicLink());
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
        EXPECT_EQ(unitsIn(olderFile()), name == Name::hardLink ? "metric" : "imperial");
    }
}

// The framework's save renames a fresh file over the path: a settings file the user keeps as a link
// (to a file among their own) became a plain file, and the file linked to kept its old value. The
// file is written through its link, relative, absolute or to a file not there yet.
TEST_F(SettingsOnDisk, ALinkedSettingsFileIsWrittenThroughItsLink)
{
    struct Case
    {
        const char* name;
        const char* target; // relative to the settings folder
        bool absolute;
        bool targetExists;
        bool folderLinked; // the maker's folder is itself a link, to a folder further down
    };
    const Case cases[] = {
        { "a relative link", "../../dotfiles/zun.settings", false, true, false },
        { "an absolute link", "../../dotfiles/zun.settings", true, true, false },
        { "a link to a file not there yet", "../../dotfiles/new.settings", false, false, false },
        // Read as the system reads it: ".." leaves the folder the link stands in, not the link to it.
        { "a relative link in a linked folder", "../../dotfiles/zun.settings", false, true, true },
        { "a relative link in a linked folder, to a file not there yet", "../../dotfiles/new.settings", false, false,
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(configFolder().deleteRecursively());
        const auto makersFolder = currentFile().getParentDirectory().getParentDirectory();
        const auto realMakersFolder =
            configFolder().getChildFile("synced/config").getChildFile(makersFolder.getFileName());
        if (c.folderLinked)
        {
            ASSERT_TRUE(realMakersFolder.createDirectory());
            ASSERT_EQ(
                ::symlink(realMakersFolder.getFullPathName().toRawUTF8(), makersFolder.getFullPathName().toRawUTF8()),
                0);
        }
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        const auto settingsFolder = c.folderLinked
                                      ? realMakersFolder.getChildFile(currentFile().getParentDirectory().getFileName())
                                      : currentFile().getParentDirectory();
        const auto target = settingsFolder.getChildFile(c.target);
        ASSERT_TRUE(target.getParentDirectory().createDirectory());
        if (c.targetExists)
            writeSettings(target, "units", "metric");
        const auto linkText = c.absolute ? target.getFullPathName() : juce::String(c.target);
        ASSERT_EQ(::symlink(linkText.toRawUTF8(), currentFile().getFullPathName().toRawUTF8()), 0);

        {
            CvZunMusicAudioProcessor processor(configFolder());
            EXPECT_EQ(processor.unitSystem.load(), c.targetExists ? UnitSystem::Metric : UnitSystem::Imperial);
            processor.setUnitSystem(c.targetExists ? UnitSystem::Imperial : UnitSystem::Metric);
        }

        char written[4096] {};
        ASSERT_GT(::readlink(currentFile().getFullPathName().toRawUTF8(), written, sizeof(written) - 1), 0);
        EXPECT_EQ(juce::String(written), linkText);
        EXPECT_EQ(unitsIn(target), c.targetExists ? "imperial" : "metric");
        EXPECT_EQ(currentFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
        // Nothing was written where the link does not lead.
        EXPECT_FALSE(configFolder().getChildFile("dotfiles").exists() && c.folderLinked);
    }
}

// The framework's save gave a rewritten file the default mode: a file the user had made private
// (0600) became readable by everyone. Its mode is kept, and a damaged one's passes to the fresh file.
TEST_F(SettingsOnDisk, ARewrittenFileKeepsItsMode)
{
    for (const mode_t mode : { mode_t { 0600 }, mode_t { 0640 }, mode_t { 0664 } })
        for (const bool damaged : { false, true })
        {
            SCOPED_TRACE(testing::Message() << std::oct << mode << (damaged ? ", damaged" : ""));
            ASSERT_TRUE(currentFile().getParentDirectory().deleteRecursively());
            writeSettings(currentFile(), "units", "metric");
            if (damaged)
            {
                ASSERT_TRUE(currentFile().replaceWithText("units=metric"));
            }
            ASSERT_EQ(::chmod(currentFile().getFullPathName().toRawUTF8(), mode), 0);

            {
                CvZunMusicAudioProcessor processor(configFolder());
                processor.setUnitSystem(UnitSystem::Metric);
            }

            EXPECT_EQ(unitsIn(currentFile()), "metric");
            EXPECT_EQ(modeOf(currentFile()), mode);
        }
}

// Moved from the older place onto another file system (where renaming fails), a regular file is
// copied with its mode and then removed. Run where the system's shared memory lies on another file
// system than the temporary folder; elsewhere the rename itself does the move.
TEST_F(SettingsOnDisk, AFileMovedAcrossFileSystemsIsCopiedWithItsMode)
{
    struct SharedMemoryFolder
    {
        const juce::File folder = juce::File("/dev/shm").getNonexistentChildFile("zunmusic-settings", "");
        ~SharedMemoryFolder() { folder.deleteRecursively(); }
    } sharedMemory;
    ASSERT_TRUE(sharedMemory.folder.createDirectory());
    ASSERT_EQ(::symlink(sharedMemory.folder.getFullPathName().toRawUTF8(),
                        configFolder().getChildFile("Corvath").getFullPathName().toRawUTF8()),
              0);
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    writeSettings(olderFile(), "units", "metric");
    ASSERT_EQ(::chmod(olderFile().getFullPathName().toRawUTF8(), 0600), 0);

    CvZunMusicAudioProcessor processor(configFolder());

    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
    EXPECT_EQ(modeOf(currentFile()), mode_t { 0600 });
}

// The framework's save hands every stored value to its XML reader and writes what it cannot hold
// as references no reader accepts. A value from a binary file, or one an XML file held escaped,
// once hung every construction of the plug-in, made the reader read past the value or left a
// file the next load refused. Such a value is dropped; the rest of the file is kept.
TEST_F(SettingsOnDisk, AValueTheSaveCannotHandleIsDroppedAndTheRestKept)
{
    // Three bytes in the file, eight as the reference the framework writes.
    const auto cjk = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\xe4\xb8\xad";
        return text;
    };

    struct Case
    {
        std::string name;
        std::string bytes;
        UnitSystem expected;
        std::vector<std::pair<std::string, std::string>> kept;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        { "XML: an escaped value the save reads as XML",
          "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/>"
          "<VALUE name=\"other\" val=\"&lt;a&gt;&lt;??&gt;x\"/>"
          "<VALUE name=\"text\" val=\"a &lt; b\"/>"
          "<VALUE name=\"layout\"><window w=\"3\"/></VALUE></PROPERTIES>",
          UnitSystem::Metric,
          { { "text", "a < b" }, { "layout", "<window w=\"3\"/>" } },
          { "other" } },
        { "binary: a value that hangs the save (binary_value_hang)",
          fuzzerFinding("binary_value_hang"),
          UnitSystem::Metric,
          {},
          { "x" } },
        { "binary: a quote then a lead byte (binary_value_quote_lead)",
          fuzzerFinding("binary_value_quote_lead"),
          UnitSystem::Imperial,
          {},
          { "x" } },
        { "binary: a damaged file (binary_value_overread_found_by_fuzzing)",
          fuzzerFinding("binary_value_overread_found_by_fuzzing"),
          UnitSystem::Imperial,
          { { "ROP", "" }, { "u", "" } },
          { "nits", "\x01" } },
        { "binary: a cut-short lead byte the reader takes for white space",
          binarySettings({ { "units", "metric" }, { "x", "\xc9" }, { "text", "plain" } }),
          UnitSystem::Metric,
          { { "text", "plain" } },
          { "x" } },
        { "binary: control characters, written as references no reader accepts",
          binarySettings({ { "units", "metric" }, { "note", "a\x01z" }, { "\x02", "v" }, { "text", "plain" } }),
          UnitSystem::Metric,
          { { "text", "plain" } },
          { "note", "\x02" } },
        { "binary: a value that grows past a settings file's size when written",
          binarySettings({ { "units", "metric" }, { "big", cjk(2700) }, { "text", "plain" } }),
          UnitSystem::Metric,
          { { "text", "plain" } },
          { "big" } },
        { "XML: values that together grow past a settings file's size when written",
          "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/><VALUE name=\"a\" val=\"" + cjk(700)
              + "\"/><VALUE name=\"b\" val=\"" + cjk(700) + "\"/><VALUE name=\"c\" val=\"" + cjk(700)
              + "\"/></PROPERTIES>",
          UnitSystem::Metric,
          {},
          { "a", "b", "c" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(currentFile().replaceWithData(c.bytes.data(), c.bytes.size()));

        const auto [first, second] = unitsOfTwoProcessors(configFolder(), c.name);
        EXPECT_EQ(first, c.expected);
        EXPECT_EQ(second, c.expected);

        // The file as it was is kept aside, once, and the file left behind is one the next load
        // reads whole, with every good value kept.
        EXPECT_TRUE(bytesOf(keptAside(currentFile())) == c.bytes);
        EXPECT_FALSE(keptAside(currentFile(), ".damaged-2").exists());
        ASSERT_TRUE(keptAside(currentFile()).deleteFile());
        juce::MemoryBlock rewritten;
        ASSERT_TRUE(currentFile().loadFileAsData(rewritten));
        EXPECT_TRUE(
            UntrustedXml::isSafe(static_cast<const char*>(rewritten.getData()), rewritten.getSize(), { 8192, 64 }));
        juce::PropertiesFile::Options options;
        options.ignoreCaseOfKeyNames = true;
        const juce::PropertiesFile left(currentFile(), options);
        EXPECT_EQ(left.getValue("units"), c.expected == UnitSystem::Imperial ? "imperial" : "metric");
        for (const auto& [key, value] : c.kept)
        {
            EXPECT_TRUE(left.containsKey(key)) << key;
            EXPECT_EQ(left.getValue(key), juce::String::fromUTF8(value.data(), static_cast<int>(value.size()))) << key;
        }
        for (const auto& key : c.dropped)
            EXPECT_FALSE(left.containsKey(juce::String::fromUTF8(key.data(), static_cast<int>(key.size())))) << key;
    }
}

// Files the framework reads safely are read as they always were, in all the forms it accepts.
TEST_F(SettingsOnDisk, EveryFormTheFrameworkWritesOrReadsSafelyIsStillRead)
{
    const std::string metric = "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/></PROPERTIES>";

    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    for (const auto& bytes : { "\xef\xbb\xbf" + metric, metric + std::string(3, '\0') + "junk" })
    {
        ASSERT_TRUE(currentFile().replaceWithData(bytes.data(), bytes.size()));
        CvZunMusicAudioProcessor processor(configFolder());
        EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    }

    // The framework's binary format.
    ASSERT_TRUE(currentFile().deleteFile());
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsBinary;
        juce::PropertiesFile binary(currentFile(), options);
        binary.setValue("units", "metric");
        ASSERT_TRUE(binary.save());
    }
    CvZunMusicAudioProcessor processor(configFolder());
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
}

TEST_F(SettingsOnDisk, SetUnitSystemSavesAtOnceAndTheLastInstanceDestroyedWins)
{
    auto first = std::make_unique<CvZunMusicAudioProcessor>(configFolder());
    auto second = std::make_unique<CvZunMusicAudioProcessor>(configFolder());

    first->setUnitSystem(UnitSystem::Metric);
    EXPECT_EQ(unitsIn(currentFile()), "metric");
    EXPECT_FALSE(usesImperial(*first));
    EXPECT_TRUE(usesImperial(*second));

    first.reset();
    EXPECT_EQ(unitsIn(currentFile()), "metric");
    second.reset();
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

namespace
{
// An editor that records how the processor tells it of a unit change.
struct RecordingEditor : juce::AudioProcessorEditor, ListenerRecorder
{
    explicit RecordingEditor(juce::AudioProcessor& owner) : juce::AudioProcessorEditor(owner) {}
};

struct ProcessorWithRecordingEditor : CvZunMusicAudioProcessor
{
    using CvZunMusicAudioProcessor::CvZunMusicAudioProcessor;

    juce::AudioProcessorEditor* createEditor() override { return new RecordingEditor(*this); }
};
} // namespace

TEST_F(SettingsOnDisk, SetUnitSystemTellsTheOpenEditorOnly)
{
    ProcessorWithRecordingEditor processor(configFolder());
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    auto& recording = dynamic_cast<RecordingEditor&>(*editor);

    processor.setUnitSystem(UnitSystem::Metric);

    ASSERT_EQ(recording.changes.size(), 1u);
    EXPECT_EQ(recording.changes[0].processor, &processor);
    const auto& details = recording.changes[0].details;
    EXPECT_TRUE(details.parameterInfoChanged);
    EXPECT_FALSE(details.latencyChanged);
    EXPECT_FALSE(details.programChanged);
    EXPECT_FALSE(details.nonParameterStateChanged);
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

// A pipe at the settings path once hung every construction of the plug-in (the framework's reader
// waits for a writer), and a folder there is no file either: neither is opened (opening a device
// can act on it) or replaced, and the processors run with the default.
TEST_F(SettingsOnDisk, WhatIsNotARegularFileIsLeftAlone)
{
    struct Case
    {
        const char* name;
        int (*make)(const char* path);
        bool (*stillThere)(mode_t mode);
    };
    const Case cases[] = {
        { "a pipe", [](const char* path) { return ::mkfifo(path, 0600); }, [](mode_t mode) { return S_ISFIFO(mode); } },
        { "a folder", [](const char* path) { return ::mkdir(path, 0700); }, [](mode_t mode) { return S_ISDIR(mode); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(currentFile().deleteRecursively());
        const auto path = currentFile().getFullPathName().toStdString();
        ASSERT_EQ(c.make(path.c_str()), 0);

        const PathUses uses(path);
        EXPECT_EQ(unitsOfTwoProcessors(configFolder(), c.name),
                  std::make_pair(UnitSystem::Imperial, UnitSystem::Imperial));
        {
            CvZunMusicAudioProcessor processor(configFolder());
            processor.setUnitSystem(UnitSystem::Metric);
        }
        EXPECT_EQ(uses.openedNoRegularFile(), 0);

        struct stat status
        {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_TRUE(c.stillThere(status.st_mode));
    }
}

// A pipe renamed into the settings file's place between the look at it and its reading once hung
// the processor's construction or destruction for ever, a host's scan of its plug-ins with it; one
// renamed into the older place between the look and the move was moved over the current file. A
// pipe, or a link to one, that another program renames into the place of the settings file, of
// the file it links to or of the older file just before any one use of it (each in turn) is
// neither waited on nor moved, and the current file stays the user's.
TEST_F(SettingsOnDisk, APipeRenamedIntoAFilesPlaceBeforeAnyUseIsNeitherWaitedOnNorMoved)
{
    enum class Place
    {
        settingsFile,
        linkedFile,
        olderFile
    };
    const auto linkedFile = configFolder().getChildFile("dotfiles/zun.settings");
    const auto pipe = configFolder().getChildFile("pipe");

    for (const auto place : { Place::settingsFile, Place::linkedFile, Place::olderFile })
        for (const bool throughALink : { false, true })
            for (int use = 1;; ++use)
            {
                SCOPED_TRACE(testing::Message()
                             << "place " << static_cast<int>(place)
                             << (throughALink ? ", a link to a pipe" : ", a pipe") << ", before use " << use);
                ASSERT_TRUE(configFolder().deleteRecursively());
                ASSERT_TRUE(configFolder().createDirectory());
                ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
                if (place == Place::linkedFile)
                {
                    writeSettings(linkedFile, "units", "metric");
                    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
                    ASSERT_EQ(::symlink("../../dotfiles/zun.settings", currentFile().getFullPathName().toRawUTF8()), 0);
                }
                else
                {
                    writeSettings(currentFile(), "units", place == Place::olderFile ? "imperial" : "metric");
                }
                if (place == Place::olderFile)
                    writeSettings(olderFile(), "units", "metric");

                const auto watched = place == Place::settingsFile ? currentFile()
                                   : place == Place::linkedFile   ? linkedFile
                                                                  : olderFile();
                const auto renameAPipeThere = [&](const std::string& path) {
                    const auto fresh = path + ".fresh";
                    const bool made = throughALink ? ::symlink(pipe.getFullPathName().toRawUTF8(), fresh.c_str()) == 0
                                                   : ::mkfifo(fresh.c_str(), 0600) == 0;
                    if (!made || ::rename(fresh.c_str(), path.c_str()) != 0)
                        ADD_FAILURE() << "could not rename a pipe into place";
                };

                bool changed = false;
                int waited = 0;
                {
                    const PathUses uses(watched.getFullPathName().toStdString(), use, renameAPipeThere);
                    {
                        CvZunMusicAudioProcessor processor(configFolder());
                    }
                    changed = uses.changed();
                    waited = uses.waitedOnAPipe();
                }
                if (!changed)
                {
                    EXPECT_GT(use, 1) << "the file was never used";
                    break;
                }

                EXPECT_EQ(waited, 0);
                struct stat there
                {};
                ASSERT_EQ(::lstat(watched.getFullPathName().toRawUTF8(), &there), 0);
                EXPECT_TRUE(throughALink ? S_ISLNK(there.st_mode) : S_ISFIFO(there.st_mode));
                if (place == Place::linkedFile)
                {
                    EXPECT_TRUE(currentFile().isSymbolicLink());
                }
                if (place == Place::olderFile)
                {
                    // Looked at before it is read: a pipe there would hang the reading.
                    ASSERT_EQ(::lstat(currentFile().getFullPathName().toRawUTF8(), &there), 0);
                    ASSERT_TRUE(S_ISREG(there.st_mode));
                    EXPECT_EQ(unitsIn(currentFile()), "imperial");
                }
            }
}

// A settings file this process may not read (another user's, mode 0600) once counted as no file:
// the construction renamed a fresh imperial file over it, and the user's choice and the file's
// owner were lost. It is left as it is; the session runs with the default. Run as an unprivileged
// user where the test runs as root (root reads every file).
TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsLeftAlone)
{
    writeSettings(currentFile(), "units", "metric");
    const auto before = currentFile().loadFileAsString();
    const auto path = currentFile().getFullPathName().toStdString();
    struct stat original
    {};
    ASSERT_EQ(::stat(path.c_str(), &original), 0);

    // The folders open to everyone, so only the file's own mode stands in the way.
    for (auto folder = currentFile().getParentDirectory(); folder != configFolder().getParentDirectory();
         folder = folder.getParentDirectory())
        ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);

    // 0: left alone, with the default for the session.
    const auto useTheFile = [this] {
        const SettingsFile settings(configFolder().getFullPathName());
        const auto units = settings.load();
        settings.save(UnitSystem::Imperial);
        return units == UnitSystem::Imperial ? 0 : 1;
    };

    if (::geteuid() != 0)
        EXPECT_EQ(useTheFile(), 0);
    else
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            const uid_t nobody = 65534;
            if (::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
            ::_exit(useTheFile());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    struct stat after
    {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, original.st_ino);
    EXPECT_EQ(after.st_uid, original.st_uid);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(currentFile().loadFileAsString(), before);
}
