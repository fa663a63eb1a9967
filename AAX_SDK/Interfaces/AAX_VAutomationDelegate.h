// Wraps the host's automation service.
#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IAutomationDelegate.h"

// Adapts the plug-in-side automation interface onto the host interface held in
// mIAutomationDelegate.
class AAX_VAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    explicit AAX_VAutomationDelegate(IACFUnknown* host);
    ~AAX_VAutomationDelegate() override;

    // Copying is deleted, so two wrappers never hold the same host pointer.
    AAX_VAutomationDelegate(const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator=(const AAX_VAutomationDelegate&) = delete;

    AAX_Result RegisterParameter(AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter(AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) const override;
    AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) const override;
    AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;
    // The touch state comes back through touched; the return value is only the call's result.
    AAX_Result GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched) override;

private:
    AAX_IACFAutomationDelegate* mIAutomationDelegate = nullptr;
};
