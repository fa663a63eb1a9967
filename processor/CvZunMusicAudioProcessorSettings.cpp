// The per-user settings file: the unit system in which distances are shown.
#include "processor/CvZunMusicAudioProcessor.h"

#include <cstdlib>

namespace
{
const juce::String unitsKey { "units" };
const juce::String imperialText { "imperial" };
const juce::String metricText { "metric" };
const juce::String makerFolder { "Corvath/ZunMusic" };

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) stands where other systems
// keep per-user application data. The framework places the file at home + folder name and takes
// an absolute folder name as it is, so the configuration folder leads the folder name.
juce::String configurationFolder()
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

void fillSettingsOptions(juce::PropertiesFile::Options& options, const juce::String& subFolder)
{
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.applicationName = "ZunMusic";
    options.filenameSuffix = ".settings";
    options.ignoreCaseOfKeyNames = true;
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = subFolder.isEmpty() ? configurationFolder() : configurationFolder() + "/" + subFolder;
}
} // namespace

void CvZunMusicAudioProcessor::loadSettings()
{
    // Older versions kept the file directly in the configuration folder; move it into ours.
    fillSettingsOptions(settingsOptions, {});
    const auto olderFile = settingsOptions.getDefaultFile();
    if (olderFile.getFullPathName().isNotEmpty() && olderFile.existsAsFile())
    {
        fillSettingsOptions(settingsOptions, makerFolder);
        olderFile.moveFileTo(settingsOptions.getDefaultFile());
    }

    fillSettingsOptions(settingsOptions, makerFolder);
    {
        const juce::PropertiesFile file(settingsOptions);
        applyUnitSystem(file.getValue(unitsKey, imperialText) == imperialText ? UnitSystem::Imperial
                                                                               : UnitSystem::Metric);
    }

    numChannelsChanged();
    saveSettings();
}

void CvZunMusicAudioProcessor::saveSettings()
{
    juce::PropertiesFile file(settingsOptions);
    file.setValue(unitsKey, unitSystem.load() == UnitSystem::Imperial ? imperialText : metricText);
    file.save();
}

void CvZunMusicAudioProcessor::setUnitSystem(UnitSystem newUnitSystem)
{
    applyUnitSystem(newUnitSystem);
    saveSettings();

    // Only the open editor is told, directly; getActiveEditor releases its lock before the call.
    if (auto* editorListener = dynamic_cast<juce::AudioProcessorListener*>(getActiveEditor()))
        editorListener->audioProcessorChanged(this,
                                              juce::AudioProcessorListener::ChangeDetails {}.withParameterInfoChanged(true));
}

void CvZunMusicAudioProcessor::applyUnitSystem(UnitSystem newUnitSystem)
{
    unitSystem.store(newUnitSystem);
    const bool imperial = newUnitSystem == UnitSystem::Imperial;
    for (auto* record : { &distanceParameter, &distanceAttParameter, &gainParameter })
        record->useImperial.store(imperial);
}
