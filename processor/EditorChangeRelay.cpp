/*
 * Each change reaches the open editor on the message thread. One announced there goes straight
 * through; one announced elsewhere is folded as bits into pendingChanges and delivered by the next
 * async update.
 */
#include "processor/EditorChangeRelay.h"

namespace
{
// One bit per ChangeDetails flag, so announcements made before an update runs merge into one.
enum ChangeBit : unsigned
{
    latency = 1u << 0,
    parameterInfo = 1u << 1,
    program = 1u << 2,
    nonParameterState = 1u << 3
};

unsigned bitsOf(const juce::AudioProcessorListener::ChangeDetails& details)
{
    return (details.latencyChanged ? latency : 0u) | (details.parameterInfoChanged ? parameterInfo : 0u)
         | (details.programChanged ? program : 0u) | (details.nonParameterStateChanged ? nonParameterState : 0u);
}

juce::AudioProcessorListener::ChangeDetails detailsOf(unsigned bits)
{
    return juce::AudioProcessorListener::ChangeDetails {}
        .withLatencyChanged((bits & latency) != 0)
        .withParameterInfoChanged((bits & parameterInfo) != 0)
        .withProgramChanged((bits & program) != 0)
        .withNonParameterStateChanged((bits & nonParameterState) != 0);
}
} // namespace

EditorChangeRelay::EditorChangeRelay(juce::AudioProcessor& owner) : processor(owner)
{
    processor.addListener(this);
}

EditorChangeRelay::~EditorChangeRelay()
{
    // Drops a queued update before the listener goes.
    cancelPendingUpdate();
    processor.removeListener(this);
}

void EditorChangeRelay::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        tellOpenEditor(details);
        return;
    }

    // Set before the trigger, so the update sees these bits: latency announced on one thread and
    // program on another reach the editor as one call with both flags.
    pendingChanges.fetch_or(bitsOf(details));
    triggerAsyncUpdate();
}

void EditorChangeRelay::handleAsyncUpdate()
{
    // Taking and clearing in one step means bits set after this start another update, not lost.
    tellOpenEditor(detailsOf(pendingChanges.exchange(0)));
}

void EditorChangeRelay::tellOpenEditor(const ChangeDetails& details)
{
    // The framework's active editor, looked up under its lock, which is released before the call.
    if (auto* editor = dynamic_cast<juce::AudioProcessorListener*>(processor.getActiveEditor()))
        editor->audioProcessorChanged(&processor, details);
}
