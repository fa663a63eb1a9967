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

    // The one reader of typed values, for the host and the editor alike: a number (see NumberText;
    // a comma stands for the decimal point), then at most one unit word of this kind, in any letter
    // case and with or without a blank before it, and blanks around. A distance takes a unit of
    // either system (m, km, ft, mi and their written forms), the others their unitText. A number
    // without a unit is in bareUnit when that names a unit of this kind, else in the units shown.
    // Any other text (an unknown unit, more text after it, no number, a not-a-number) is
    // unreadable and gives a not-a-number, which storeValue ignores.
    double textToValue(juce::String text, const juce::String& bareUnit = {}) const;
    // storeValue of what the text means; false, changing nothing, when it is unreadable.
    bool setValueFromLabel(juce::String text, const juce::String& bareUnit = {});
    juce::String unitText() const;

    std::atomic<double> value;
    const double minValue;
    const double maxValue;
    const double defaultValue;
    const ParameterKind kind;
    std::atomic<bool> useImperial { true };
};
