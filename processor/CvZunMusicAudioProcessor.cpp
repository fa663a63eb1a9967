#include "processor/CvZunMusicAudioProcessor.h"

#include "processor/Preset.h"
#include "processor/ProductIdentity.h"
#include "processor/SinglePrecision.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double fixedTemperature = 14.0; // degrees Celsius
constexpr double fixedHumidity = 74.0;    // percent relative humidity
constexpr double fixedWetRatio = 1.0;
constexpr double maximumDistance = 152.4000000006;
constexpr double maximumDistanceAtt = 18.0;
constexpr double maximumGain = 10.0;
constexpr int gestureTimerMilliseconds = 200;

// An offline (AudioSuite) instance takes parameter values over without ramps once this long has
// passed since its last prepare.
constexpr auto audioSuiteSnapDelay = std::chrono::milliseconds(501);

// The audio thread reads the parameter values and writes the meter peaks; neither may take a lock.
static_assert(std::atomic<double>::is_always_lock_free);

double loadForAudio(const ProcessorParameter& parameter)
{
    return throughSinglePrecision(parameter.value.load(std::memory_order_acquire));
}

} // namespace

CvZunMusicAudioProcessor::CvZunMusicAudioProcessor()
    : CvZunMusicAudioProcessor(SettingsLocation { SettingsFile::userConfigurationFolder() })
{
}

CvZunMusicAudioProcessor::CvZunMusicAudioProcessor(const juce::File& configurationFolder)
    : CvZunMusicAudioProcessor(SettingsLocation { configurationFolder.getFullPathName() })
{
}

CvZunMusicAudioProcessor::CvZunMusicAudioProcessor(SettingsLocation settingsLocation)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      distanceParameter(ParameterKind::Length, 0.0, maximumDistance, k_default_preset.distance),
      distanceAttParameter(ParameterKind::Decibels, 0.0, maximumDistanceAtt, k_default_preset.distanceAtt),
      gainParameter(ParameterKind::LinearGain, 0.0, maximumGain, k_default_preset.gain),
      eqManager(this),
      settingsFile(settingsLocation.configurationFolderName)
{
    HostParameterDelegate* const delegate = this;
    auto makeHostParameter = [delegate](const char* parameterId, const ProcessorParameter& record) {
        const auto normalisedDefault = static_cast<float>(record.toNormalised(record.defaultValue));
        return new HostParameter(parameterId, parameterId, normalisedDefault, delegate);
    };
    hostDistance = makeHostParameter("D", distanceParameter);
    hostDistanceAtt = makeHostParameter("DA", distanceAttParameter);
    hostGain = makeHostParameter("G", gainParameter);

    addParameter(hostDistance);
    addParameter(hostDistanceAtt);
    addParameter(hostGain);

    setLatencySamples(latencySamples);

    startTimer(gestureTimerMilliseconds);

    setHostValue(*hostDistance, distanceParameter, k_default_preset.distance);
    setHostValue(*hostGain, gainParameter, k_default_preset.gain);
    setHostValue(*hostDistanceAtt, distanceAttParameter, k_default_preset.distanceAtt);

    // The file is written back at once, so that a damaged one is replaced.
    applyUnitSystem(settingsFile.load());
    numChannelsChanged();
    settingsFile.save(unitSystem.load());
}

CvZunMusicAudioProcessor::~CvZunMusicAudioProcessor()
{
    // The gesture timer must not reach parameters that the framework base is about to delete.
    stopTimer();
    settingsFile.save(unitSystem.load());
}

const juce::String CvZunMusicAudioProcessor::getName() const
{
    return ProductIdentity::name;
}

void CvZunMusicAudioProcessor::prepareToPlay(double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    blockSize = maximumExpectedSamplesPerBlock;
    numInputChannels = getMainBusNumInputChannels();
    numOutputChannels = getMainBusNumOutputChannels();

    scratchBuffer = std::vector<double>(static_cast<size_t>(std::max(blockSize, 0)), 0.0);
    eqManager.prepare(sampleRate, blockSize, getTotalNumOutputChannels());
    bypass.prepare(sampleRate, getTotalNumOutputChannels(), latencySamples);
    setLatencySamples(latencySamples);

    // Whether the instance runs offline does not change over its life, so it is asked at the first
    // prepare only: the host's wrapper prepares first while it initialises the instance, on the host's
    // main thread. A longer block prepares again on the audio thread, where the framework's answer
    // would read, unlocked, what the main thread writes as it creates and destroys other instances
    // (the wrapper's list of instances and the wrapper type).
    if (!audioSuiteKnown)
    {
        isAudioSuite = runsAsAudioSuite();
        audioSuiteKnown = true;
    }

    prepareTime = steadyNow();
}

void CvZunMusicAudioProcessor::releaseResources()
{
}

void CvZunMusicAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process(buffer, false);
}

void CvZunMusicAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process(buffer, true);
}

void CvZunMusicAudioProcessor::process(juce::AudioBuffer<float>& buffer, bool bypassed)
{
    const double distance = loadForAudio(distanceParameter);
    const double distanceAtt = loadForAudio(distanceAttParameter);
    const double gain = loadForAudio(gainParameter);

    if (isAudioSuite && steadyNow() - prepareTime >= audioSuiteSnapDelay)
    {
        eqManager.distanceRamp.snapTo(distance);
        eqManager.distanceAttRamp.snapTo(distanceAtt);
        eqManager.gainRamp.snapTo(gain);
        eqManager.temperatureRamp.snapTo(fixedTemperature);
        eqManager.humidityRamp.snapTo(fixedHumidity);
    }

    eqManager.distanceRamp.setTargetIfNew(distance);
    eqManager.distanceAttRamp.setTargetIfNew(distanceAtt);
    eqManager.gainRamp.setTargetIfNew(gain);
    eqManager.temperatureRamp.setTargetIfNew(fixedTemperature);
    eqManager.humidityRamp.setTargetIfNew(fixedHumidity);
    bypass.setBypassed(bypassed);

    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    scratchBuffer.resize(static_cast<size_t>(numSamples));

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* input = buffer.getReadPointer(channel);
        std::copy(input, input + numSamples, scratchBuffer.begin());

        eqManager.applyFir(scratchBuffer, channel);
        bypass.process(channel, input, scratchBuffer.data(), numSamples);

        float* output = buffer.getWritePointer(channel);
        double peak = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const double sample = scratchBuffer[static_cast<size_t>(i)];
            output[i] = static_cast<float>(sample);
            peak = std::max(peak, std::abs(sample));
        }

        if (channel < VuManager::numMeteredChannels)
            vuManager.levels[VuManager::outputRow][static_cast<size_t>(channel)]->store(peak,
                                                                                        std::memory_order_release);
    }

    eqManager.distanceRamp.advance(numSamples);
    eqManager.distanceAttRamp.advance(numSamples);
    eqManager.wetRamp.advance(numSamples);
    eqManager.temperatureRamp.advance(numSamples);
    eqManager.humidityRamp.advance(numSamples);
    eqManager.gainRamp.advance(numSamples);
    bypass.advance(numSamples);
}

double CvZunMusicAudioProcessor::getTailLengthSeconds() const
{
    // Before the first prepare there is no rate to count the samples in.
    return sampleRate > 0.0 ? tailSamples / sampleRate : 0.0;
}

bool CvZunMusicAudioProcessor::acceptsMidi() const
{
    return false;
}

bool CvZunMusicAudioProcessor::producesMidi() const
{
    return false;
}

bool CvZunMusicAudioProcessor::isMidiEffect() const
{
    return false;
}

bool CvZunMusicAudioProcessor::hasEditor() const
{
    return true;
}

int CvZunMusicAudioProcessor::getNumPrograms()
{
    return 0;
}

int CvZunMusicAudioProcessor::getCurrentProgram()
{
    return 0;
}

void CvZunMusicAudioProcessor::setCurrentProgram(int)
{
}

const juce::String CvZunMusicAudioProcessor::getProgramName(int)
{
    return {};
}

void CvZunMusicAudioProcessor::changeProgramName(int, const juce::String&)
{
}

void CvZunMusicAudioProcessor::numChannelsChanged()
{
    if (getMainBusNumInputChannels() == numInputChannels && getMainBusNumOutputChannels() == numOutputChannels)
        return;

    // Only these two hosts need the processor to prepare itself again after a channel change.
    const juce::PluginHostType host;
    if ((wrapperType == wrapperType_VST && host.isAdobeAudition())
        || (wrapperType == wrapperType_VST3 && host.isDigitalPerformer()))
        prepareToPlay(sampleRate, blockSize);
}

bool CvZunMusicAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    if (wrapperType == wrapperType_VST)
    {
        if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
            return false;

        const auto input = layouts.getMainInputChannelSet();
        return input == layouts.getMainOutputChannelSet()
            && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
    }

    return layouts.getMainInputChannels() == layouts.getMainOutputChannels();
}

double CvZunMusicAudioProcessor::getDistance()
{
    return throughSinglePrecision(distanceParameter.value.load());
}

double CvZunMusicAudioProcessor::getTemperature()
{
    return fixedTemperature;
}

double CvZunMusicAudioProcessor::getHumidity()
{
    return fixedHumidity;
}

double CvZunMusicAudioProcessor::getWetRatio()
{
    return fixedWetRatio;
}

bool CvZunMusicAudioProcessor::runsAsAudioSuite()
{
    return juce::PluginHostType::isInAAXAudioSuite(*this);
}

std::chrono::steady_clock::time_point CvZunMusicAudioProcessor::steadyNow() const
{
    return std::chrono::steady_clock::now();
}

void CvZunMusicAudioProcessor::timerCallback()
{
    // Once, shortly after construction: a touch and a release on each parameter, in index order.
    for (auto* parameter : { hostDistance, hostDistanceAtt, hostGain })
    {
        parameter->beginChangeGesture();
        parameter->endChangeGesture();
    }
    stopTimer();
}

std::optional<CvZunMusicAudioProcessor::HostBinding>
CvZunMusicAudioProcessor::bindingFor(const HostParameter* parameter)
{
    if (parameter == hostDistance)
        return HostBinding { distanceParameter, hostDistanceValue, "Distance" };
    if (parameter == hostDistanceAtt)
        return HostBinding { distanceAttParameter, hostDistanceAttValue, "Distance Att" };
    if (parameter == hostGain)
        return HostBinding { gainParameter, hostGainValue, "Gain" };
    return std::nullopt;
}

void CvZunMusicAudioProcessor::hostParameterSetValue(const HostParameter* parameter, double normalisedValue)
{
    // A not-a-number has no physical meaning; the parameter keeps its value.
    if (std::isnan(normalisedValue))
        return;

    if (auto binding = bindingFor(parameter))
    {
        binding->record.storeValue(binding->record.fromNormalised(normalisedValue));
        binding->normalisedValue.store(normalisedValue);
    }
}

double CvZunMusicAudioProcessor::hostParameterValue(const HostParameter* parameter)
{
    auto binding = bindingFor(parameter);
    return binding ? binding->normalisedValue.load() : 0.0;
}

double CvZunMusicAudioProcessor::hostParameterDefaultValue(const HostParameter* parameter)
{
    auto binding = bindingFor(parameter);
    return binding ? binding->record.toNormalised(binding->record.defaultValue) : 0.0;
}

juce::String CvZunMusicAudioProcessor::hostParameterName(const HostParameter* parameter)
{
    auto binding = bindingFor(parameter);
    return binding ? juce::String(binding->displayName) : juce::String();
}

juce::String CvZunMusicAudioProcessor::hostParameterLabel(const HostParameter*)
{
    return {};
}

juce::String CvZunMusicAudioProcessor::hostParameterValueToString(const HostParameter* parameter,
                                                                  double normalisedValue)
{
    auto binding = bindingFor(parameter);
    if (!binding)
        return {};
    const auto& record = binding->record;
    return record.valueToText(record.fromNormalised(normalisedValue)) + " " + record.unitText();
}

juce::String CvZunMusicAudioProcessor::hostParameterCurrentValueToString(const HostParameter* parameter)
{
    auto binding = bindingFor(parameter);
    if (!binding)
        return {};
    const auto& record = binding->record;
    return record.valueToText(record.value.load()) + " " + record.unitText();
}

float CvZunMusicAudioProcessor::hostParameterFromString(const HostParameter* parameter, juce::String text)
{
    auto binding = bindingFor(parameter);
    if (!binding)
        return 0.0f;

    // A text the reader cannot read leaves the parameter where it is: the host is handed the value
    // it already has, never a not-a-number or a guess.
    const double physical = binding->record.textToValue(std::move(text));
    if (std::isnan(physical))
        return static_cast<float>(binding->normalisedValue.load());

    // Below the range (every minimum here is 0) the answer lies below 0, mirrored, as one above the
    // range lies above 1: the host can tell the user either way, and setting it stores the bottom.
    if (physical < 0.0)
        return -static_cast<float>(binding->record.toNormalised(-physical));

    return static_cast<float>(binding->record.toNormalised(physical));
}

void CvZunMusicAudioProcessor::setHostValue(HostParameter& parameter, const ProcessorParameter& record, double physical)
{
    const auto normalised = static_cast<float>(record.toNormalised(physical));
    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
}

void CvZunMusicAudioProcessor::setUnitSystem(UnitSystem newUnitSystem)
{
    applyUnitSystem(newUnitSystem);
    settingsFile.save(newUnitSystem);

    // Only the open editor is told, not the host: nothing the host sees has changed.
    editorRelay.audioProcessorChanged(this,
                                      juce::AudioProcessorListener::ChangeDetails {}.withParameterInfoChanged(true));
}

void CvZunMusicAudioProcessor::applyUnitSystem(UnitSystem newUnitSystem)
{
    unitSystem.store(newUnitSystem);
    const bool imperial = newUnitSystem == UnitSystem::Imperial;
    for (auto* record : { &distanceParameter, &distanceAttParameter, &gainParameter })
        record->useImperial.store(imperial);
}
