// The host's view container into which the editor is placed, as the host implements it. Mouse handlers
// return 0 when the host took the event (e.g. for its own automation gestures).
#pragma once

#include "AAX.h"
#include "ACF/ACFComponentModel.h"

class AAX_IACFViewContainer : public IACFUnknown
{
public:
    virtual int32_t GetType() = 0; // an AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;    // the native parent view; on this platform an X11 window id
    virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0; // AAX_EModifiers bits
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
    virtual AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer() = default;
};

class AAX_IACFViewContainer_V2 : public AAX_IACFViewContainer
{
public:
    virtual AAX_Result HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                                       uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer_V2() = default;
};

class AAX_IACFViewContainer_V3 : public AAX_IACFViewContainer_V2
{
public:
    virtual AAX_Result HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer_V3() = default;
};
