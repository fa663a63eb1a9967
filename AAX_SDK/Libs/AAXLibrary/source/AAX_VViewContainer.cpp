/*
 * Wraps the host's view container for a plug-in editor, querying interface versions 1 to 3 once
 * from the container at construction. The modifier query, view sizing, and single-parameter mouse
 * down, drag and up go to V1. The multiple-parameter mouse calls go to V2, and mouse enter and
 * exit go to V3. Each call made without its version falls back to a fixed result.
 */
#include "AAX_VViewContainer.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"

using AAX::Forward;
using Host = AAX_IACFViewContainer;
using HostV2 = AAX_IACFViewContainer_V2;
using HostV3 = AAX_IACFViewContainer_V3;

// Each version is queried on its own, so a container may offer V1 and V3 without V2.
AAX_VViewContainer::AAX_VViewContainer(IACFUnknown* container)
    : mIViewContainer(AAX::QueryHostInterface<Host>(container, IID_IAAXViewContainerV1)),
      mIViewContainerV2(AAX::QueryHostInterface<HostV2>(container, IID_IAAXViewContainerV2)),
      mIViewContainerV3(AAX::QueryHostInterface<HostV3>(container, IID_IAAXViewContainerV3))
{
}

AAX_VViewContainer::~AAX_VViewContainer()
{
    mIViewContainerV3 = nullptr;
    mIViewContainerV2 = nullptr;
    mIViewContainer = nullptr;
}

// Without V1 the type is 0 and the pointer is null. These are returned directly instead of through
// Forward, since they are values rather than an AAX_Result.
int32_t AAX_VViewContainer::GetType() { return mIViewContainer != nullptr ? mIViewContainer->GetType() : 0; }

void* AAX_VViewContainer::GetPtr() { return mIViewContainer != nullptr ? mIViewContainer->GetPtr() : nullptr; }

AAX_Result AAX_VViewContainer::GetModifiers(uint32_t* modifiers)
{
    return Forward(mIViewContainer, AAX_ERROR_UNIMPLEMENTED, &Host::GetModifiers, modifiers);
}

AAX_Result AAX_VViewContainer::SetViewSize(AAX_Point& size)
{
    // Unlike the other calls, a missing V1 interface makes this report AAX_SUCCESS, so a resize
    // request on such a host is not an error to the caller.
    return Forward(mIViewContainer, AAX_SUCCESS, &Host::SetViewSize, size);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers)
{
    return Forward(mIViewContainer, AAX_ERROR_UNIMPLEMENTED, &Host::HandleParameterMouseDown, parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers)
{
    return Forward(mIViewContainer, AAX_ERROR_UNIMPLEMENTED, &Host::HandleParameterMouseDrag, parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers)
{
    return Forward(mIViewContainer, AAX_ERROR_UNIMPLEMENTED, &Host::HandleParameterMouseUp, parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers)
{
    // Enter and exit need V3, even though the down, drag and up events of one parameter need only
    // V1.
    return Forward(mIViewContainerV3, AAX_ERROR_UNIMPLEMENTED, &HostV3::HandleParameterMouseEnter, parameterID,
                   modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers)
{
    return Forward(mIViewContainerV3, AAX_ERROR_UNIMPLEMENTED, &HostV3::HandleParameterMouseExit, parameterID,
                   modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                                 uint32_t modifiers)
{
    // parameterIDs must hold count IDs; the array is passed on to the host as given.
    return Forward(mIViewContainerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::HandleMultipleParametersMouseDown, parameterIDs,
                   count, modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                                 uint32_t modifiers)
{
    return Forward(mIViewContainerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::HandleMultipleParametersMouseDrag, parameterIDs,
                   count, modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                                               uint32_t modifiers)
{
    return Forward(mIViewContainerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::HandleMultipleParametersMouseUp, parameterIDs,
                   count, modifiers);
}
