// Wraps the host's view container. Destroying the wrapper forgets the interfaces its queries returned
// without releasing them: the container is the host's, kept alive by the host while the editor is shown, and
// a host must not count on those releases.
#pragma once

#include "AAX_IACFViewContainer.h"
#include "AAX_IViewContainer.h"

class AAX_VViewContainer : public AAX_IViewContainer
{
public:
    explicit AAX_VViewContainer(IACFUnknown* container);
    ~AAX_VViewContainer() override;

    AAX_VViewContainer(const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator=(const AAX_VViewContainer&) = delete;

    int32_t GetType() override;
    void* GetPtr() override;
    AAX_Result GetModifiers(uint32_t* modifiers) override;
    AAX_Result SetViewSize(AAX_Point& size) override;
    AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                               uint32_t modifiers) override;

private:
    AAX_IACFViewContainer* mIViewContainer = nullptr;
    AAX_IACFViewContainer_V2* mIViewContainerV2 = nullptr;
    AAX_IACFViewContainer_V3* mIViewContainerV3 = nullptr;
};
