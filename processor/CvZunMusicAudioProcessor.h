#pragma once

#include "processor/AlignedBypass.h"
#include "processor/EditorChangeRelay.h"
#include "processor/HostParameter.h"
#include "processor/HostParameterDelegate.h"
#include "processor/ProcessorParameter.h"
#include "processor/SettingsFile.h"
#include "processor/UnitSystem.h"
#include "processor/VuManager.h"

#include "absorption/EqManager.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

// The plug-in's processor: three host parameters mapped onto physical parameter records, the
// absorption filter run on every channel, per-channel output peaks for the meters, the state
// blob and the per-user unit system.
class CvZunMusicAudioProcessor : public juce::AudioProcessor,
                                 protected virtual HostParameterDelegate,
                                 public EqManagerDelegate,
                                 public virtual juce::Timer
{
public:
    // Keeps the per-user settings file in the user's configuration folder.
    CvZunMusicAudioProcessor();
    // A seam for tests: keeps the settings file in the given folder, which stands for the user's
    // configuration folder. The file is read at construction, so a virtual answer would come too late.
    explicit CvZunMusicAudioProcessor(const juce::File& configurationFolder);
    ~CvZunMusicAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    // What the framework runs while the host bypasses the effect: the input delayed by the latency,
    // reached along a ramp, with the filter still running so that it is current when bypass ends.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    // Defined by the layer that knows the editor (plugin/CreateEditor.cpp); a program that runs the
    // processor without a window links processor/NoEditor.cpp instead.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void numChannelsChanged() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    // The AAX plug-in ID of a pair of main layouts, the immersive ones included
    // (CvZunMusicAudioProcessorLayouts.cpp).
    juce::int32 getAAXPluginIDForMainBusConfig(const juce::AudioChannelSet& mainInputLayout,
                                               const juce::AudioChannelSet& mainOutputLayout,
                                               bool idForAudioSuite) const override;

    double getDistance() override;
    double getTemperature() override;
    double getHumidity() override;
    double getWetRatio() override;

    // Makes the unit system current, saves it and lets an open editor reload its units (at once when
    // called on the message thread).
    void setUnitSystem(UnitSystem newUnitSystem);

    HostParameter* hostDistance = nullptr;
    HostParameter* hostDistanceAtt = nullptr;
    HostParameter* hostGain = nullptr;

    ProcessorParameter distanceParameter;
    ProcessorParameter distanceAttParameter;
    ProcessorParameter gainParameter;

    EqManager eqManager;
    VuManager vuManager;

    // The linear-phase filter delays every channel by half its length, at every rate.
    static constexpr int latencySamples = EqManager::centreTap;
    // What the filter still sends after the input stops, once its latency is compensated: up to its
    // last tap but one, since the window is zero at both ends.
    static constexpr int tailSamples = EqManager::numTaps - 2 - latencySamples;

    // Written by the editor's update check.
    std::atomic<bool> updateCheckDone { false };
    std::atomic<bool> updateAvailable { false };

    std::atomic<UnitSystem> unitSystem { UnitSystem::Imperial };

protected:
    // Seams for tests; production answers come from the framework and the steady clock.
    virtual bool runsAsAudioSuite();
    virtual std::chrono::steady_clock::time_point steadyNow() const;

private:
    bool isAudioSuite = false;
    bool audioSuiteKnown = false;
    std::chrono::steady_clock::time_point prepareTime {};
    std::vector<double> scratchBuffer;
    AlignedBypass bypass;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    int blockSize = 0;
    double sampleRate = 0.0;

    // The normalised value last set through each host parameter, as the host reads it back.
    std::atomic<double> hostDistanceValue { 0.0 };
    std::atomic<double> hostDistanceAttValue { 0.0 };
    std::atomic<double> hostGainValue { 0.0 };

    const SettingsFile settingsFile;

    // The processor's one listener of its own: the open editor hears the processor's announcements
    // through it, on the message thread.
    EditorChangeRelay editorRelay { *this };

    // The record and the kept normalised value behind one host parameter.
    struct HostBinding
    {
        ProcessorParameter& record;
        std::atomic<double>& normalisedValue;
        const char* displayName;
    };
    std::optional<HostBinding> bindingFor(const HostParameter* parameter);

    void hostParameterSetValue(const HostParameter* parameter, double normalisedValue) override;
    double hostParameterValue(const HostParameter* parameter) override;
    double hostParameterDefaultValue(const HostParameter* parameter) override;
    juce::String hostParameterName(const HostParameter* parameter) override;
    juce::String hostParameterLabel(const HostParameter* parameter) override;
    juce::String hostParameterValueToString(const HostParameter* parameter, double normalisedValue) override;
    juce::String hostParameterCurrentValueToString(const HostParameter* parameter) override;
    float hostParameterFromString(const HostParameter* parameter, juce::String text) override;

    void timerCallback() override;

    struct SettingsLocation
    {
        juce::String configurationFolderName;
    };
    explicit CvZunMusicAudioProcessor(SettingsLocation settingsLocation);

    void process(juce::AudioBuffer<float>& buffer, bool bypassed);
    void applyUnitSystem(UnitSystem newUnitSystem);
    void restoreFromState(const juce::XmlElement& state);
    static void setHostValue(HostParameter& parameter, const ProcessorParameter& record, double physical);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvZunMusicAudioProcessor)
};
