/*
 * Default behaviour for an effect's editor. Initialize wraps the host's controller and transport
 * and, when the host's effect object is also this module's own parameter class, keeps a link to
 * it. SetViewContainer attaches or drops the host's view through the derived CreateViewContainer
 * and DeleteViewContainer hooks, and pushes every parameter's value to a newly attached view.
 * Uninitialize undoes Initialize, view first. Most notification and drawing calls default to doing
 * nothing and succeeding.
 */
#include "AAX_CEffectGUI.h"

#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // The derived GUI is gone by now and has taken down its own view, so the container is dropped without
    // calling DeleteViewContainer (which no longer exists to call).
    delete mViewContainer;
    // Nulled before Uninitialize so that Uninitialize does not reach SetViewContainer and
    // DeleteViewContainer.
    mViewContainer = nullptr;
    Uninitialize();
}

AAX_Result AAX_CEffectGUI::Initialize(IACFUnknown* host)
{
    // Made before the null check, so a null host still leaves a controller, which Uninitialize
    // deletes.
    mController = new AAX_VController(host);
    if (host == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    void* effect = nullptr;
    host->QueryInterface(IID_IAAXEffectParametersV1, &effect);
    if (effect != nullptr)
    {
        auto* hostInterface = static_cast<AAX_IACFEffectParameters*>(effect);
        // The cast succeeds only when the host's object is also this module's
        // AAX_IEffectParameters; the reference the query added is then kept until Uninitialize
        // releases it.
        mEffectParameters = dynamic_cast<AAX_IEffectParameters*>(hostInterface);
        if (mEffectParameters == nullptr)
            hostInterface->Release(); // not an effect of this module: no link
    }
    mTransport = new AAX_VTransport(host);
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    // The view goes first, while the controller and the effect link still exist for
    // DeleteViewContainer.
    if (mViewContainer != nullptr)
        SetViewContainer(nullptr);
    if (mEffectParameters != nullptr)
        mEffectParameters->Release();
    mEffectParameters = nullptr;
    delete mController;
    mController = nullptr;
    delete mTransport;
    mTransport = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::NotificationReceived(AAX_CTypeID, const void*, uint32_t) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectGUI::SetViewContainer(IACFUnknown* viewContainer)
{
    if (viewContainer != nullptr)
    {
        // A new container replaces the old wrapper without DeleteViewContainer;
        // UpdateAllParameters then shows every current value in the new view.
        delete mViewContainer;
        mViewContainer = new AAX_VViewContainer(viewContainer);
        CreateViewContainer();
        UpdateAllParameters();
    }
    else
    {
        // Called before the wrapper is deleted, so the derived code can still reach the container.
        DeleteViewContainer();
        delete mViewContainer;
        mViewContainer = nullptr;
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point*) const { return AAX_SUCCESS; }

AAX_Result AAX_CEffectGUI::Draw(AAX_Rect*) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectGUI::TimerWakeup() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectGUI::ParameterUpdated(AAX_CParamID) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectGUI::GetCustomLabel(AAX_EPlugInStrings, AAX_IString*) const { return AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo(AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_SUCCESS;
}

int32_t AAX_CEffectGUI::GetViewContainerType() { return mViewContainer != nullptr ? mViewContainer->GetType() : 0; }

void* AAX_CEffectGUI::GetViewContainerPtr() { return mViewContainer != nullptr ? mViewContainer->GetPtr() : nullptr; }

void AAX_CEffectGUI::UpdateAllParameters()
{
    if (mEffectParameters == nullptr)
        return;
    int32_t count = 0;
    // Nothing is pushed when the count cannot be read; an index whose identifier lookup fails is
    // skipped.
    if (mEffectParameters->GetNumberOfParameters(&count) != AAX_SUCCESS || count < 0)
        return;
    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString parameterID;
        if (mEffectParameters->GetParameterIDFromIndex(index, &parameterID) == AAX_SUCCESS)
            ParameterUpdated(parameterID.Get());
    }
}
