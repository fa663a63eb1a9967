#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

// Records what a processor announces to its listeners, which is what a host hears of it: values
// and gestures in order as "set <index> <value>", "begin <index>" and "end <index>", and every other
// change with its sender and details.
class ListenerRecorder : public juce::AudioProcessorListener
{
public:
    struct Change
    {
        juce::AudioProcessor* processor;
        ChangeDetails details;
    };

    std::vector<juce::String> events;
    std::vector<Change> changes;

    // The events since the last take.
    std::vector<juce::String> take() { return std::exchange(events, {}); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        events.push_back("set " + juce::String(index) + " " + juce::String(value, 6));
    }

    void audioProcessorChanged(juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        changes.push_back({ processor, details });
    }

    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + juce::String(index));
    }

    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + juce::String(index));
    }
};
