#pragma once

#include "HostComponent.h"
#include "ViewWindow.h"

#include <AAX_IACFViewContainer.h>

#include <atomic>

// The view container of an open editor (all three versions): the host's window, which follows the
// size the editor asks for. The host takes no mouse events for itself (no host-side automation
// gestures), so every mouse report is left to the editor.
//
// The host owns it outright and frees it once the editor's GUI is gone: the module's library keeps
// the references its queries took, so the count would never fall to zero.
class HostViewContainer : public HostComponent<AAX_IACFViewContainer_V3>
{
public:
    explicit HostViewContainer(ViewWindow& windowIn) : HostComponent(ownedByHost), window(&windowIn) {}
    ~HostViewContainer() override = default;

    // After the view has been taken down: the container no longer reaches the window (it may go
    // before the container is freed), and gives no native view.
    void leaveWindow() noexcept { window = nullptr; }

    int32_t GetType() override;
    void* GetPtr() override;
    AAX_Result GetModifiers(uint32_t* modifiers) override;
    AAX_Result SetViewSize(AAX_Point& size) override;
    AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                               uint32_t modifiers) override;
    AAX_Result HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers) override;

    int sizeRequests() const noexcept { return resizes; }

protected:
    void* findInterface(const acfIID& iid) override;

private:
    ViewWindow* window;
    std::atomic<int> resizes { 0 };
};
