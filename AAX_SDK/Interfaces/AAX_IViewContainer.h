// The host's view container as the plug-in side sees it.
#pragma once

#include "AAX.h"

class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    virtual int32_t GetType() = 0;
    // Returns the container's native object as an untyped pointer. The caller must know the real
    // type before casting it; the interface itself offers only GetType's integer.
    virtual void* GetPtr() = 0;
    // Fills a bit mask. The mouse handlers below take modifiers in this same uint32_t form.
    virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0;
    // size is a non-const reference, so an implementation may write an adjusted size back into it.
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
    virtual AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers) = 0;
    // parameterIDs must point to at least count IDs. The group forms cover down, drag and up only,
    // with no enter or exit.
    virtual AAX_Result HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                                       uint32_t modifiers) = 0;
};
