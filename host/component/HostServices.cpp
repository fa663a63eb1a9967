/*
 * Turns a module's trace, stack-trace and assertion calls into text lines. Each line is echoed to
 * the stream given at construction and kept for messages(), up to a limit. Echoing happens outside
 * the lock, so lines from different threads may reach the stream in a different order than they
 * are kept.
 */
#include "HostServices.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <cstdio>

namespace
{
// Once this many lines are kept, later lines are still echoed but no longer stored.
constexpr std::size_t maxKeptMessages = 1000;

std::string textOf(const char* text)
{
    // A null text is shown as "(null)" instead of being read.
    return text != nullptr ? text : "(null)";
}
} // namespace

void HostServices::report(std::string line)
{
    if (echo != nullptr)
        std::fprintf(echo, "zunhost: %s\n", line.c_str());

    // The lock guards only the kept list, not the echo stream.
    const std::lock_guard<std::mutex> guard(lock);

    if (kept.size() < maxKeptMessages)
        kept.push_back(std::move(line));
}

AAX_Result HostServices::Trace(int32_t priority, const char* message)
{
    char prefix[32];
    // The priority is printed as 8 hex digits, so 255 gives "trace 0x000000ff: ". The prefix takes
    // 18 characters, well under the 32-byte buffer.
    std::snprintf(prefix, sizeof(prefix), "trace 0x%08x: ", static_cast<unsigned>(priority));
    report(prefix + textOf(message));
    return AAX_SUCCESS;
}

AAX_Result HostServices::StackTrace(int32_t, int32_t, const char* message)
{
    report("stack trace requested: " + textOf(message));
    return AAX_SUCCESS;
}

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t)
{
    report("assertion failed at " + textOf(file) + ":" + std::to_string(line) + ": " + textOf(note));
    return AAX_SUCCESS;
}

std::vector<std::string> HostServices::messages() const
{
    const std::lock_guard<std::mutex> guard(lock);
    // Returns a copy taken under the lock.
    return kept;
}

void* HostServices::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXHostServicesV1 || iid == IID_IAAXHostServicesV2
        || iid == IID_IAAXHostServicesV3)
        return static_cast<AAX_IACFHostServices_V3*>(this);

    return nullptr;
}
