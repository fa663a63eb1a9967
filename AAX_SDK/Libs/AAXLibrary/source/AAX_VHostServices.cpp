/*
 * Reaches host services through the host's component factory. Three separate host components are
 * created from the same class ID, one for each interface version, and the factory is released once
 * they exist. Assert handling needs V3, tracing needs V1, and stack traces need V2.
 */
#include "AAX_VHostServices.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"

AAX_VHostServices::AAX_VHostServices(IACFUnknown* host)
{
    // Without a factory, the constructor returns before any service is created, and every call
    // then reports its missing-interface error.
    IACFComponentFactory* factory = AAX::QueryComponentFactory(host, true);
    if (factory == nullptr)
        return;
    using AAX::CreateHostComponent;
    mIHostServices =
        CreateHostComponent<AAX_IACFHostServices>(*factory, AAXCompID_HostServices, IID_IAAXHostServicesV1);
    mIHostServicesV2 =
        CreateHostComponent<AAX_IACFHostServices_V2>(*factory, AAXCompID_HostServices, IID_IAAXHostServicesV2);
    mIHostServicesV3 =
        CreateHostComponent<AAX_IACFHostServices_V3>(*factory, AAXCompID_HostServices, IID_IAAXHostServicesV3);
    // The created components hold their own references, so the factory is not needed after this
    // point.
    factory->Release();
}

AAX_VHostServices::~AAX_VHostServices()
{
    AAX::ReleaseHostInterface(mIHostServicesV3);
    AAX::ReleaseHostInterface(mIHostServicesV2);
    AAX::ReleaseHostInterface(mIHostServices);
}
// A missing V3 is reported as AAX_ERROR_NULL_OBJECT here, while StackTrace reports a missing V2 as
// AAX_ERROR_UNIMPLEMENTED.
AAX_Result AAX_VHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) const
{
    if (mIHostServicesV3 == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIHostServicesV3->HandleAssertFailure(file, line, note, flags);
}

AAX_Result AAX_VHostServices::Trace(int32_t priority, const char* message) const
{
    if (mIHostServices == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIHostServices->Trace(priority, message);
}

AAX_Result AAX_VHostServices::StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) const
{
    if (mIHostServicesV2 == nullptr)
        return AAX_ERROR_UNIMPLEMENTED;
    return mIHostServicesV2->StackTrace(traceFlags, stackTraceFlags, message);
}
