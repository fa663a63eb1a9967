// The effect GUI interface the plug-in's GUI object answers (IID_IAAXEffectGUIV1), as the host calls it.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

class AAX_IString;

class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    // host also answers IID_IAAXEffectParametersV1 with the instance's effect-parameters object.
    virtual AAX_Result Initialize(IACFUnknown* host) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    // A view container (answering IID_IAAXViewContainerV1..V3) when the editor opens; null when it closes.
    virtual AAX_Result SetViewContainer(IACFUnknown* viewContainer) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result Draw(AAX_Rect* area) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID parameterID) = 0;
    virtual AAX_Result GetCustomLabel(AAX_EPlugInStrings selector, AAX_IString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                               AAX_EHighlightColor color) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};
