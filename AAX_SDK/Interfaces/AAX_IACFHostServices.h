// The host's services component (AAXCompID_HostServices), as the host implements it.
#pragma once

#include "AAX.h"
#include "ACF/ACFComponentModel.h"

// Trace is the only V1 method: priority ranks the message, and message is a C string.
class AAX_IACFHostServices : public IACFUnknown
{
public:
    virtual AAX_Result Trace(int32_t priority, const char* message) = 0;

protected:
    ~AAX_IACFHostServices() = default;
};

// V2 and V3 each extend the version before, so a host offering V3 also offers Trace and
// StackTrace. AAX_IHostServices puts all three behind one interface.
class AAX_IACFHostServices_V2 : public AAX_IACFHostServices
{
public:
    virtual AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) = 0;

protected:
    ~AAX_IACFHostServices_V2() = default;
};

class AAX_IACFHostServices_V3 : public AAX_IACFHostServices_V2
{
public:
    virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) = 0;

protected:
    ~AAX_IACFHostServices_V3() = default;
};
