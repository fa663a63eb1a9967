// The state blob the host stores per instance: the three physical values and the unit system as
// one line of XML, framed by the framework's binary XML header.
#include "processor/CvZunMusicAudioProcessor.h"

#include "processor/NumberText.h"
#include "processor/SinglePrecision.h"
#include "processor/UntrustedXml.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int stateVersion = 2;
const juce::String stateId { "Zun001" };

// The framework's binary XML header: this magic, then the text's length.
constexpr juce::uint32 stateMagic = 0x21324356;

// The blob's XML, framed as the framework frames it, but read only when it passes the XML check:
// a host hands over whatever a session file holds.
std::unique_ptr<juce::XmlElement> stateXml(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != stateMagic)
        return {};

    const auto lengthField = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (lengthField <= 0)
        return {};

    // A length beyond the data takes the rest of it; the text ends at its first zero byte.
    const auto* text = static_cast<const char*>(data) + 8;
    const auto textBytes = strnlen(text, static_cast<std::size_t>(std::min(sizeInBytes - 8, lengthField)));
    if (!UntrustedXml::isSafe(text, textBytes))
        return {};

    return juce::parseXML(juce::String::fromUTF8(text, static_cast<int>(textBytes)));
}

int versionOf(const juce::XmlElement& state)
{
    return NumberText::leadingInt(state.getStringAttribute("version"));
}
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
    const auto state = stateXml(data, sizeInBytes);
    if (state == nullptr)
        return;

    if (versionOf(*state) >= 1 && state->getStringAttribute("id") == stateId)
        restoreFromState(*state);

    // Announced even for a foreign id or version, so an open editor re-reads the processor.
    updateHostDisplay();
}

void CvZunMusicAudioProcessor::restoreFromState(const juce::XmlElement& state)
{
    auto restore = [&state](const char* attribute, HostParameter& parameter, const ProcessorParameter& record) {
        if (!state.hasAttribute(attribute))
            return;
        // A not-a-number restores nothing; a negative value normalises to the bottom of the range.
        const double physical = NumberText::leadingDouble(state.getStringAttribute(attribute));
        if (!std::isnan(physical))
            setHostValue(parameter, record, physical);
    };

    restore("distance", *hostDistance, distanceParameter);
    restore("gain", *hostGain, gainParameter);
    // Version 1 states had no distance attenuation.
    if (versionOf(state) >= 2)
        restore("distanceAtt", *hostDistanceAtt, distanceAttParameter);
}
