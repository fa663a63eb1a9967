#include "processor/CvZunMusicAudioProcessor.h"
#include "processor/UntrustedXml.h"
#include "tests/support/HostileInputs.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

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
    if (! file.existsAsFile())
        return {};
    // The framework's reader can hang on a damaged file, and a damaged file holds no value.
    if (! UntrustedXml::isSafe(file.loadFileAsString()))
        return {};
    return juce::PropertiesFile(file, options).getValue("units");
}

bool usesImperial(const CvZunMusicAudioProcessor& processor)
{
    return processor.distanceParameter.useImperial && processor.distanceAttParameter.useImperial
           && processor.gainParameter.useImperial;
}
} // namespace

class SettingsFile : public testing::Test
{
protected:
    juce::File configFolder() const { return home.folder().getChildFile(".config"); }
    juce::File currentFile() const { return configFolder().getChildFile("Corvath/ZunMusic/ZunMusic.settings"); }
    juce::File olderFile() const { return configFolder().getChildFile("ZunMusic.settings"); }

    TemporaryHome home;
};

TEST_F(SettingsFile, WithNoFileAnywhereStartsImperialAndWritesTheFile)
{
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
    EXPECT_TRUE(usesImperial(processor));
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
    EXPECT_FALSE(olderFile().exists());
}

TEST_F(SettingsFile, LivesInTheConfigurationFolderNamedByTheEnvironment)
{
    const auto configHome = home.folder().getChildFile("elsewhere/config");
    TemporaryHome::setConfigHome(configHome.getFullPathName().toStdString());
    writeSettings(configHome.getChildFile("ZunMusic.settings"), "units", "metric");
    ASSERT_TRUE(configHome.getChildFile("Corvath/ZunMusic").createDirectory());

    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_EQ(unitsIn(configHome.getChildFile("Corvath/ZunMusic/ZunMusic.settings")), "metric");
    EXPECT_FALSE(configHome.getChildFile("ZunMusic.settings").exists());
    EXPECT_FALSE(configFolder().exists());
}

TEST_F(SettingsFile, IgnoresARelativeConfigurationFolder)
{
    TemporaryHome::setConfigHome("relative/config");
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

TEST_F(SettingsFile, MovesAFileFromTheOlderPlaceIntoAnExistingFolder)
{
    writeSettings(olderFile(), "units", "metric");
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());

    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(usesImperial(processor));
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsFile, TheOlderFileReplacesTheCurrentOne)
{
    writeSettings(olderFile(), "units", "metric");
    writeSettings(currentFile(), "units", "imperial");

    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsFile, WithoutTheNewFolderTheMoveHappensOnTheSecondConstruction)
{
    writeSettings(olderFile(), "units", "metric");

    {
        CvZunMusicAudioProcessor first;
        EXPECT_EQ(first.unitSystem.load(), UnitSystem::Imperial);
        EXPECT_TRUE(olderFile().existsAsFile());
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
    }

    CvZunMusicAudioProcessor second;
    EXPECT_EQ(second.unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(olderFile().exists());
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

TEST_F(SettingsFile, KeysIgnoreCaseAndValuesAreComparedExactly)
{
    struct Case
    {
        const char* key;
        const char* value;
        UnitSystem expected;
    };
    const Case cases[] = {
        { "units", "metric", UnitSystem::Metric },
        { "units", "imperial", UnitSystem::Imperial },
        { "UNITS", "metric", UnitSystem::Metric },
        { "Units", "imperial", UnitSystem::Imperial },
        { "units", "Imperial", UnitSystem::Metric },
        { "units", "", UnitSystem::Metric },
        { "units", "feet", UnitSystem::Metric },
        { "other", "metric", UnitSystem::Imperial },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        writeSettings(currentFile(), c.key, c.value);
        CvZunMusicAudioProcessor processor;
        EXPECT_EQ(processor.unitSystem.load(), c.expected);
        EXPECT_EQ(usesImperial(processor), c.expected == UnitSystem::Imperial);
    }
}

TEST_F(SettingsFile, AMalformedFileGivesTheDefaultAndIsRewritten)
{
    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(currentFile().replaceWithText("<PROPERTIES><VALUE name=\"units\" val=\"metric\""));
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
    EXPECT_EQ(unitsIn(currentFile()), "imperial");
}

// A damaged or hostile file once hung every construction of the plug-in, or made the framework's
// reader read past its buffer: the plug-in could not be opened until the user found the file.
TEST_F(SettingsFile, ADamagedOrHostileFileGivesTheDefaultAndIsReplacedByAGoodOne)
{
    const std::string padding(9000, ' ');
    const std::string metric = "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/></PROPERTIES>";
    const std::string utf16Metric = [&metric]
    {
        std::string bytes = "\xff\xfe";
        for (char c : metric)
            bytes += std::string { c, '\0' };
        return bytes;
    }();

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "a processing instruction then text", HostileInputs::settingsProcessingInstructionThenText },
        { "bytes that are not UTF-8", HostileInputs::settingsMostlyFF },
        { "a self-referencing entity",
          "<!DOCTYPE PROPERTIES [<!ENTITY a \"&a;\">]><PROPERTIES><VALUE name=\"units\" val=\"&a;\"/></PROPERTIES>" },
        { "elements nested 40,000 deep", HostileInputs::nested(40000, "PROPERTIES") },
        { "longer than a settings file can be", metric + "<!--" + padding + "-->" },
        { "UTF-16", utf16Metric },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
        ASSERT_TRUE(currentFile().replaceWithData(c.bytes.data(), c.bytes.size()));

        {
            CvZunMusicAudioProcessor processor;
            EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Imperial);
            EXPECT_TRUE(usesImperial(processor));
        }

        // Rewritten by the construction, in place, with nothing left beside it.
        juce::MemoryBlock rewritten;
        ASSERT_TRUE(currentFile().loadFileAsData(rewritten));
        ASSERT_TRUE(UntrustedXml::isSafe(static_cast<const char*>(rewritten.getData()), rewritten.getSize()));
        EXPECT_EQ(unitsIn(currentFile()), "imperial");
        EXPECT_EQ(currentFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    }
}

// A file that goes bad while an instance runs is not read again by the next save either.
TEST_F(SettingsFile, ASaveReplacesAFileThatWentBadMeanwhile)
{
    CvZunMusicAudioProcessor processor;
    const auto& bytes = HostileInputs::settingsProcessingInstructionThenText;
    ASSERT_TRUE(currentFile().replaceWithData(bytes.data(), bytes.size()));

    processor.setUnitSystem(UnitSystem::Metric);

    EXPECT_EQ(unitsIn(currentFile()), "metric");
}

// Files the framework reads safely are read as they always were, in all the forms it accepts.
TEST_F(SettingsFile, EveryFormTheFrameworkWritesOrReadsSafelyIsStillRead)
{
    const std::string metric = "<PROPERTIES><VALUE name=\"units\" val=\"metric\"/></PROPERTIES>";

    ASSERT_TRUE(currentFile().getParentDirectory().createDirectory());
    for (const auto& bytes : { "\xef\xbb\xbf" + metric, metric + std::string(3, '\0') + "junk" })
    {
        ASSERT_TRUE(currentFile().replaceWithData(bytes.data(), bytes.size()));
        CvZunMusicAudioProcessor processor;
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
    CvZunMusicAudioProcessor processor;
    EXPECT_EQ(processor.unitSystem.load(), UnitSystem::Metric);
}

TEST_F(SettingsFile, SetUnitSystemSavesAtOnceAndTheLastInstanceDestroyedWins)
{
    auto first = std::make_unique<CvZunMusicAudioProcessor>();
    auto second = std::make_unique<CvZunMusicAudioProcessor>();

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
struct RecordingEditor : juce::AudioProcessorEditor, juce::AudioProcessorListener
{
    explicit RecordingEditor(juce::AudioProcessor& owner) : juce::AudioProcessorEditor(owner) {}

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor* changed, const ChangeDetails& details) override
    {
        calls.push_back({ changed, details });
    }

    struct Call
    {
        juce::AudioProcessor* processor;
        ChangeDetails details;
    };
    std::vector<Call> calls;
};

struct ProcessorWithRecordingEditor : CvZunMusicAudioProcessor
{
    juce::AudioProcessorEditor* createEditor() override { return new RecordingEditor(*this); }
};
} // namespace

TEST_F(SettingsFile, SetUnitSystemTellsTheOpenEditorOnly)
{
    ProcessorWithRecordingEditor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    auto& recording = dynamic_cast<RecordingEditor&>(*editor);

    processor.setUnitSystem(UnitSystem::Metric);

    ASSERT_EQ(recording.calls.size(), 1u);
    EXPECT_EQ(recording.calls[0].processor, &processor);
    const auto& details = recording.calls[0].details;
    EXPECT_TRUE(details.parameterInfoChanged);
    EXPECT_FALSE(details.latencyChanged);
    EXPECT_FALSE(details.programChanged);
    EXPECT_FALSE(details.nonParameterStateChanged);
    EXPECT_EQ(unitsIn(currentFile()), "metric");
}
