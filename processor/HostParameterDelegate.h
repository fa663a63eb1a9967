#pragma once

#include <juce_core/juce_core.h>

class HostParameter;

// What a HostParameter asks of its owner: it keeps no value of its own, so every value, default,
// name and text comes from here. Each call names the asking parameter.
class HostParameterDelegate
{
public:
    virtual ~HostParameterDelegate() = default;

    virtual void hostParameterSetValue(const HostParameter* parameter, double normalisedValue) = 0;
    virtual double hostParameterValue(const HostParameter* parameter) = 0;
    virtual double hostParameterDefaultValue(const HostParameter* parameter) = 0;
    virtual juce::String hostParameterName(const HostParameter* parameter) = 0;
    virtual juce::String hostParameterLabel(const HostParameter* parameter) = 0;
    virtual juce::String hostParameterValueToString(const HostParameter* parameter, double normalisedValue) = 0;
    virtual juce::String hostParameterCurrentValueToString(const HostParameter* parameter) = 0;
    virtual float hostParameterFromString(const HostParameter* parameter, juce::String text) = 0;
};
