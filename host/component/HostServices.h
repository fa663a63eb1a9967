#pragma once

#include "HostComponent.h"

#include <AAX_IACFHostServices.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// The host's services (all three versions): a module's traces, stack traces and assertion reports
// go to stderr (or the given stream, or nowhere for null), and are kept so that a caller can look at
// them afterwards.
class HostServices : public HostComponent<AAX_IACFHostServices_V3>
{
public:
    explicit HostServices(std::FILE* echoIn = stderr) : echo(echoIn) {}

    AAX_Result Trace(int32_t priority, const char* message) override;
    AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) override;
    AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

    std::vector<std::string> messages() const;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    void report(std::string line);

    std::FILE* const echo;
    mutable std::mutex lock;
    std::vector<std::string> kept;
};
