#pragma once

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

// Ends the process when the thread that made the limit has spent more processor time than allowed
// before the limit is destroyed: `line` goes to stderr and the exit status is 1. It is for a call
// into a library that may turn for ever on hostile input, from which there is no way back into our
// code; so only where nothing needs cleaning up until the limit ends. Time the thread spends
// waiting (on a slow pipe, say) does not count, however long, and neither does a busy machine.
class CpuTimeLimit
{
public:
    CpuTimeLimit(std::chrono::milliseconds allowed, std::string line);
    ~CpuTimeLimit();

    CpuTimeLimit(const CpuTimeLimit&) = delete;
    CpuTimeLimit& operator=(const CpuTimeLimit&) = delete;

private:
    std::chrono::nanoseconds used() const noexcept;
    void watch();

    clockid_t clock {};
    std::chrono::nanoseconds end {};
    std::string message;
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::thread watcher;
};
