// The state blob the host stores per instance: the three physical values and the unit system as
// one line of XML, framed by the framework's binary XML header.
#include "processor/CvZunMusicAudioProcessor.h"

#include "processor/SinglePrecision.h"

#include <cmath>

namespace
{
constexpr int stateVersion = 2;
const juce::String stateId { "Zun001" };
} // namespace

void CvZunMusicAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::XmlElement root("Root");
    root.setAttribute("version", stateVersion);
    root.setAttribute("id", stateId);
    root.setAttribute("distance", throughSinglePrecision(distanceParameter.value.load()));
    root.setAttribute("usUnits", unitSystem.load() == UnitSystem::Imperial ? 1 : 0);
    root.setAttribute("distanceAtt", throughSinglePrecision(distanceAttParameter.value.load()));
    root.setAttribute("gain", throughSinglePrecision(gainParameter.value.load()));
    copyXmlToBinary(root, destData);
}

void CvZunMusicAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto state = getXmlFromBinary(data, sizeInBytes);
    if (state == nullptr)
        return;

    if (state->getIntAttribute("version") >= 1 && state->getStringAttribute("id") == stateId)
        restoreFromState(*state);

    // Announced even for a foreign id or version, so an open editor re-reads the processor.
    updateHostDisplay();
}

void CvZunMusicAudioProcessor::restoreFromState(const juce::XmlElement& state)
{
    auto restore = [&state](const char* attribute, HostParameter& parameter, const ProcessorParameter& record) {
        if (! state.hasAttribute(attribute))
            return;
        // A not-a-number restores nothing; a negative value normalises to the bottom of the range.
        const double physical = state.getDoubleAttribute(attribute);
        if (! std::isnan(physical))
            setHostValue(parameter, record, physical);
    };

    restore("distance", *hostDistance, distanceParameter);
    restore("gain", *hostGain, gainParameter);
    // Version 1 states had no distance attenuation.
    if (state.getIntAttribute("version") >= 2)
        restore("distanceAtt", *hostDistanceAtt, distanceAttParameter);
}
