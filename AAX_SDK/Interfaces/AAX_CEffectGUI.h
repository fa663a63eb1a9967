// The base of an effect instance's GUI object: links to the instance's effect-parameters object through the
// host, wraps the host's controller, transport and view container, and leaves building the view to the
// derived object (CreateViewContents, CreateViewContainer, DeleteViewContainer).
#pragma once

#include "AAX_IController.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"
#include "AAX_IViewContainer.h"

class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

    AAX_Result Initialize(IACFUnknown* host) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result SetViewContainer(IACFUnknown* viewContainer) override;
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Draw(AAX_Rect* area) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID parameterID) override;
    AAX_Result GetCustomLabel(AAX_EPlugInStrings selector, AAX_IString* label) const override;
    AAX_Result SetControlHighlightInfo(AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                       AAX_EHighlightColor color) override;

    AAX_IEffectParameters* GetEffectParameters() { return mEffectParameters; }
    const AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IViewContainer* GetViewContainer() { return mViewContainer; }
    const AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }
    int32_t GetViewContainerType(); // 0 without a container
    void* GetViewContainerPtr();    // the native parent view; null without a container

protected:
    virtual void CreateViewContents() = 0;  // at the end of Initialize
    virtual void CreateViewContainer() = 0; // when a container arrives
    virtual void DeleteViewContainer() = 0; // when the container goes
    // Tells the GUI of every parameter, in index order.
    virtual void UpdateAllParameters();

    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_IViewContainer* mViewContainer = nullptr;
    AAX_ITransport* mTransport = nullptr;
};
