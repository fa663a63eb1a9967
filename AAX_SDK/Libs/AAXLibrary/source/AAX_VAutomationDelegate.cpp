/*
 * Wraps the host's automation delegate. The constructor asks the host for
 * IID_IAAXAutomationDelegateV1 and holds the one reference it gets, which the destructor releases.
 * Every method passes its arguments unchanged through Forward, so when the host lacked the
 * interface, each call answers AAX_ERROR_NULL_OBJECT without doing anything.
 */
#include "AAX_VAutomationDelegate.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"

using AAX::Forward;
using Host = AAX_IACFAutomationDelegate;

// A null host or a refused query leaves the pointer null, and every call then answers
// AAX_ERROR_NULL_OBJECT.
AAX_VAutomationDelegate::AAX_VAutomationDelegate(IACFUnknown* host)
    : mIAutomationDelegate(AAX::QueryHostInterface<Host>(host, IID_IAAXAutomationDelegateV1))
{
}

// Releases the one reference taken by the query and nulls the pointer.
AAX_VAutomationDelegate::~AAX_VAutomationDelegate() { AAX::ReleaseHostInterface(mIAutomationDelegate); }

AAX_Result AAX_VAutomationDelegate::RegisterParameter(AAX_CParamID parameterID)
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::RegisterParameter, parameterID);
}

AAX_Result AAX_VAutomationDelegate::UnregisterParameter(AAX_CParamID parameterID)
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::UnregisterParameter, parameterID);
}

AAX_Result AAX_VAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) const
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::PostSetValueRequest, parameterID,
                   normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) const
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::PostCurrentValue, parameterID, normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::PostTouchRequest(AAX_CParamID parameterID)
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::PostTouchRequest, parameterID);
}

AAX_Result AAX_VAutomationDelegate::PostReleaseRequest(AAX_CParamID parameterID)
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::PostReleaseRequest, parameterID);
}

// The wrapper itself never writes touched. When the interface is missing, the caller's value is
// left as it was.
AAX_Result AAX_VAutomationDelegate::GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    return Forward(mIAutomationDelegate, AAX_ERROR_NULL_OBJECT, &Host::GetTouchState, parameterID, touched);
}
