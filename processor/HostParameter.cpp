#include "processor/HostParameter.h"

#include <string>

namespace
{
// Reported to hosts as two steps; the value itself stays continuous (isDiscrete is false).
constexpr int reportedSteps = 2;

// Hosts hand texts over as UTF-8 bytes, and a wrapper that builds its string from them without
// decoding leaves one character per byte: the "∞" of the gain's own "-∞ dB" arrives as three.
// A text of such characters that are valid UTF-8 is decoded again; any other is taken as it is.
juce::String decodedHostText(const juce::String& text)
{
    std::string bytes;
    bool anyHighByte = false;

    for (auto cursor = text.getCharPointer(); !cursor.isEmpty();)
    {
        const auto c = cursor.getAndAdvance();
        if (c > 0xff)
            return text;
        anyHighByte = anyHighByte || c >= 0x80;
        bytes.push_back(static_cast<char>(c));
    }

    if (!anyHighByte || !juce::CharPointer_UTF8::isValidString(bytes.data(), static_cast<int>(bytes.size())))
        return text;

    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}
} // namespace

HostParameter::HostParameter(const juce::String& parameterId, const juce::String& frameworkName,
                             float normalisedDefault, HostParameterDelegate* parameterDelegate)
    : juce::AudioParameterFloat(juce::ParameterID { parameterId, 0 }, frameworkName,
                                juce::NormalisableRange<float>(0.0f, 1.0f, 0.01f, 1.0f, false), normalisedDefault),
      delegate(parameterDelegate)
{
}

float HostParameter::getValue() const
{
    return delegate != nullptr ? static_cast<float>(delegate->hostParameterValue(this)) : 0.0f;
}

void HostParameter::setValue(float newValue)
{
    if (delegate != nullptr)
        delegate->hostParameterSetValue(this, newValue);
}

float HostParameter::getDefaultValue() const
{
    return delegate != nullptr ? static_cast<float>(delegate->hostParameterDefaultValue(this)) : 0.0f;
}

juce::String HostParameter::getName(int) const
{
    return delegate != nullptr ? delegate->hostParameterName(this) : juce::String("Parameter");
}

juce::String HostParameter::getLabel() const
{
    return delegate != nullptr ? delegate->hostParameterLabel(this) : juce::String();
}

int HostParameter::getNumSteps() const
{
    return reportedSteps;
}

juce::String HostParameter::getText(float normalisedValue, int) const
{
    return delegate != nullptr ? delegate->hostParameterValueToString(this, normalisedValue) : juce::String("0.0");
}

float HostParameter::getValueForText(const juce::String& text) const
{
    return delegate != nullptr ? delegate->hostParameterFromString(this, decodedHostText(text)) : 0.0f;
}

juce::String HostParameter::getCurrentValueAsText() const
{
    return delegate != nullptr ? delegate->hostParameterCurrentValueToString(this) : juce::String("0.0");
}
