#include "ModuleEventLoop.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatcher of one round of pending events (its Linux message loop); the
// framework's plug-in clients drive it in the same way when the host owns the loop.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Bounds one idle call, so that a view that keeps posting repaints cannot hold the host's thread.
constexpr int maxRoundsPerIdle = 64;
} // namespace

void ModuleEventLoop::dispatchPending()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return;

    messageManager->setCurrentThreadAsMessageThread();

    for (int round = 0; round < maxRoundsPerIdle && juce::dispatchNextMessageOnSystemQueue(true); ++round)
    {
    }
}
