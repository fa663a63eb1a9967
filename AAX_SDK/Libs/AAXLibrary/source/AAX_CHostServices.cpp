/*
 * Holds one process-wide host-services object and forwards trace and assertion reports to it.
 * While none is installed, both calls report nothing and return success. Set with a host creates
 * the object, and Set with null destroys it.
 */
#include "AAX_CHostServices.h"

#include "AAX_Errors.h"
#include "AAX_VHostServices.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Written only by start-up and shut-down, which the host never runs beside anything else.
AAX_VHostServices* sHostServices = nullptr;
} // namespace

void AAX_CHostServices::Set(IACFUnknown* host)
{
    // A second non-null host is ignored while one is installed, and null is ignored when none is.
    if (sHostServices == nullptr && host != nullptr)
    {
        sHostServices = new AAX_VHostServices(host);
    }
    else if (sHostServices != nullptr && host == nullptr)
    {
        delete sHostServices;
        sHostServices = nullptr;
    }
}

AAX_Result AAX_CHostServices::Trace(AAX_ETracePriorityHost priority, const char* format, ...)
{
    if (sHostServices == nullptr)
        return AAX_SUCCESS;

    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // Messages longer than 511 characters are cut; only a negative return counts as a failure.
    const int written = std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    if (written < 0)
        return kAAX_Result_TraceFormatFailed;
    return sHostServices->Trace(priority, message);
}

AAX_Result AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags)
{
    if (sHostServices == nullptr)
        return AAX_SUCCESS;
    return sHostServices->HandleAssertFailure(file, line, note, flags);
}
