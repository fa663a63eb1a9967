/*
 * Gives an open editor its host window through the AAX view-container interface: GetPtr hands out
 * the window's native view, SetViewSize checks a requested size, passes it to the window and
 * counts it, and every parameter mouse report is declined. Once leaveWindow clears the window
 * pointer, GetPtr answers null and SetViewSize fails, so calls that still arrive reach no window.
 */
#include "HostViewContainer.h"

#include "HostAnswer.h"

#include <AAX_Enums.h>
#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <cmath>

namespace
{
// Largest width or height SetViewSize accepts, in pixels.
constexpr int maxViewSide = 8192;
} // namespace

int32_t HostViewContainer::GetType()
{
    return AAX_eViewContainer_Type_HWND;
}

void* HostViewContainer::GetPtr()
{
    return window != nullptr ? window->nativeView() : nullptr;
}

AAX_Result HostViewContainer::GetModifiers(uint32_t* modifiers)
{
    return answer(modifiers, AAX_eModifiers_None);
}

AAX_Result HostViewContainer::SetViewSize(AAX_Point& size)
{
    // The editor's size is fractional and is rounded to the nearest pixel before the check, so 0.4
    // becomes 0 and is refused, while 0.6 becomes 1 and is kept.
    const auto width = static_cast<int>(std::lround(size.horz));
    const auto height = static_cast<int>(std::lround(size.vert));

    if (window == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    if (!(width >= 1 && width <= maxViewSide && height >= 1 && height <= maxViewSide))
        return AAX_ERROR_INVALID_VIEW_SIZE;

    window->resize(width, height);
    // Only sizes the window took are counted; a refused size leaves sizeRequests unchanged.
    ++resizes;
    return AAX_SUCCESS;
}

AAX_Result HostViewContainer::HandleParameterMouseDown(AAX_CParamID, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleParameterMouseDrag(AAX_CParamID, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleParameterMouseUp(AAX_CParamID, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleParameterMouseEnter(AAX_CParamID, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleParameterMouseExit(AAX_CParamID, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result HostViewContainer::HandleMultipleParametersMouseDown(const AAX_CParamID*, uint32_t, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleMultipleParametersMouseDrag(const AAX_CParamID*, uint32_t, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}
AAX_Result HostViewContainer::HandleMultipleParametersMouseUp(const AAX_CParamID*, uint32_t, uint32_t)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

void* HostViewContainer::findInterface(const acfIID& iid)
{
    // The V3 interface stands for all three versions and for IACFUnknown, so every accepted query
    // returns the same pointer.
    if (iid == IID_IACFUnknown || iid == IID_IAAXViewContainerV1 || iid == IID_IAAXViewContainerV2
        || iid == IID_IAAXViewContainerV3)
        return static_cast<AAX_IACFViewContainer_V3*>(this);

    return nullptr;
}
