// The plug-in side's view of the host's services, whatever versions the host offers.
#pragma once

#include "AAX.h"

class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) const = 0;
    virtual AAX_Result Trace(int32_t priority, const char* message) const = 0;
    virtual AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) const = 0;
};
