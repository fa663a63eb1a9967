// Wraps the host's services component in every version the host offers.
#pragma once

#include "AAX_IACFHostServices.h"
#include "AAX_IHostServices.h"

class AAX_VHostServices : public AAX_IHostServices
{
public:
    // Throws the integer ACF_E_POINTER when the host answers the factory query with a null factory.
    explicit AAX_VHostServices(IACFUnknown* host);
    ~AAX_VHostServices() override;

    AAX_VHostServices(const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator=(const AAX_VHostServices&) = delete;

    AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) const override;
    AAX_Result Trace(int32_t priority, const char* message) const override;
    AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) const override;

private:
    AAX_IACFHostServices* mIHostServices = nullptr;
    AAX_IACFHostServices_V2* mIHostServicesV2 = nullptr;
    AAX_IACFHostServices_V3* mIHostServicesV3 = nullptr;
};
