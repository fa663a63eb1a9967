#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Brings every change a processor announces to its listeners (a restored state, announced on the
// host's thread that restored it) to the processor's open editor, on the message thread: at once
// when it is announced there, else with the next message.
//
// The framework walks a processor's listeners from whatever thread announces a change or sets a
// parameter, without the lock under which listeners are added and removed, and calls each listener
// outside that lock. An editor that added and removed itself could so be reached half built or half
// destroyed, and the list itself changed under the walk. The relay is the listener in its place:
// added once, when the processor is built and no other thread can reach it yet, removed when the
// processor goes. It calls the editor only on the message thread, where editors are built and
// destroyed, so an editor is never reached while it is being either.
class EditorChangeRelay final : public juce::AudioProcessorListener, private juce::AsyncUpdater
{
public:
    explicit EditorChangeRelay(juce::AudioProcessor& owner);
    ~EditorChangeRelay() override;

    EditorChangeRelay(const EditorChangeRelay&) = delete;
    EditorChangeRelay& operator=(const EditorChangeRelay&) = delete;

    void audioProcessorChanged(juce::AudioProcessor* changedProcessor, const ChangeDetails& details) override;
    // The editor polls the parameters; their changes are not passed on.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}

private:
    void handleAsyncUpdate() override;
    void tellOpenEditor(const ChangeDetails& details);

    juce::AudioProcessor& processor;
    // What was announced on other threads since the editor was last told, one bit per kind of change.
    std::atomic<unsigned> pendingChanges { 0 };
};
