#pragma once

#include "processor/HostParameterDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A host-visible parameter, 0..1, that forwards every query to its delegate. Without a delegate
// it answers with fixed neutral values. beginChangeGesture and endChangeGesture are the
// framework's own.
class HostParameter : public juce::AudioParameterFloat
{
public:
    HostParameter(const juce::String& parameterId, const juce::String& frameworkName, float normalisedDefault,
                  HostParameterDelegate* parameterDelegate);

    float getValue() const override;
    void setValue(float newValue) override;
    float getDefaultValue() const override;
    juce::String getName(int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    juce::String getText(float normalisedValue, int maximumStringLength) const override;
    float getValueForText(const juce::String& text) const override;
    juce::String getCurrentValueAsText() const override;

private:
    HostParameterDelegate* const delegate;
};
