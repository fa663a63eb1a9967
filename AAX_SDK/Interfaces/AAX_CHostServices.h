// Process-wide access to the host's services, installed by ACFStartup and removed by ACFShutdown.
// Before start-up and after shut-down every call returns 0 and does nothing.
#pragma once

#include "AAX_Enums.h"

class IACFUnknown;

class AAX_CHostServices
{
public:
    // Creates the wrapper over a non-null host when none exists; deletes it when given null.
    static void Set(IACFUnknown* host);

    // Formats into 512 bytes (longer text is cut to 511 characters) on the caller's stack; allocates nothing.
    static AAX_Result Trace(AAX_ETracePriorityHost priority, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    static AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags);
};
