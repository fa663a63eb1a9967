#include "InterruptCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr int numSlots = 8;
constexpr std::size_t maxPath = 4096;

// The handler reads only what is complete: a slot's path is written first, then marked in use.
struct Slot
{
    std::atomic<bool> inUse { false };
    char path[maxPath] {};
};

Slot slots[numSlots];

extern "C" void removeAndExit(int signal)
{
    for (auto& slot : slots)
        if (slot.inUse.load(std::memory_order_acquire))
            ::unlink(slot.path);

    ::_exit(128 + signal);
}
} // namespace

void InterruptCleanup::install()
{
    struct sigaction action
    {};
    action.sa_handler = removeAndExit;
    sigemptyset(&action.sa_mask);

    // One cleanup at a time, whichever signals arrive.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaddset(&action.sa_mask, signal);

    // A signal ignored when zunhost starts stays ignored: nohup and a shell's background jobs ask
    // for that, and the render must outlive the hang-up or interrupt they shield it from.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        struct sigaction inherited
        {};

        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

int InterruptCleanup::remember(const std::string& path)
{
    if (path.size() >= maxPath)
        return -1;

    for (int i = 0; i < numSlots; ++i)
        if (!slots[i].inUse.load(std::memory_order_relaxed))
        {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].inUse.store(true, std::memory_order_release);
            return i;
        }

    return -1;
}

void InterruptCleanup::forget(int slot)
{
    if (slot >= 0 && slot < numSlots)
        slots[slot].inUse.store(false, std::memory_order_release);
}
