#include "CpuTimeLimit.h"

#include <pthread.h>
#include <system_error>
#include <unistd.h>

namespace
{
// How often the watcher looks at the clock: well below any limit worth setting.
constexpr auto lookInterval = std::chrono::milliseconds(20);
} // namespace

CpuTimeLimit::CpuTimeLimit(std::chrono::milliseconds allowed, std::string line) : message(std::move(line) + "\n")
{
    if (const int error = ::pthread_getcpuclockid(::pthread_self(), &clock); error != 0)
        throw std::system_error(error, std::generic_category(), "cannot read this thread's processor time");

    end = used() + allowed;
    watcher = std::thread([this] { watch(); });
}

CpuTimeLimit::~CpuTimeLimit()
{
    {
        const std::lock_guard lock(mutex);
        released = true;
    }

    wake.notify_one();
    watcher.join();
}

std::chrono::nanoseconds CpuTimeLimit::used() const noexcept
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A thread of its own rather than a timer's signal: a signal may wait for the thread to leave the
// library (the thread sanitizer holds signals back until then), and the library never leaves.
void CpuTimeLimit::watch()
{
    std::unique_lock lock(mutex);

    while (!wake.wait_for(lock, lookInterval, [this] { return released; }))
    {
        if (used() >= end)
        {
            // The thread is still inside the call, which holds no lock of ours: the line was made up front.
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message.data(), message.size());
            ::_exit(1);
        }
    }
}
