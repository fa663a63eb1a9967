#pragma once

#include "processor/ParameterKind.h"

#include <juce_core/juce_core.h>

#include <atomic>

// One internal parameter in physical units (metres, dB, linear gain). Every writer goes through
// storeValue, so the value is always single-precision exact and within its limits; readers on
// other threads load it atomically.
class ProcessorParameter
{
public:
    ProcessorParameter(ParameterKind parameterKind, double minimum, double maximum, double defaultPhysical);

    ProcessorParameter(const ProcessorParameter&) = delete;
    ProcessorParameter& operator=(const ProcessorParameter&) = delete;

    double toNormalised(double physical) const;
    double fromNormalised(double normalised) const;
    double displayValue(double physical) const;

    // Rounds to single precision, then limits to maxValue and minValue. A not-a-number is
    // ignored: the value stays as it was.
    void storeValue(double physical);

    juce::String valueToText(double physical) const;
    double textToValue(juce::String text) const;
    void setValueFromLabel(juce::String text);
    juce::String unitText() const;

    std::atomic<double> value;
    const double minValue;
    const double maxValue;
    const double defaultValue;
    const ParameterKind kind;
    std::atomic<bool> useImperial { true };
};
