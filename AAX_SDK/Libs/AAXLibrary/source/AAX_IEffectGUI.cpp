/*
 * Gives the effect GUI its interface identity. QueryInterface, AddRef and Release all go to the
 * outer unknown, so the object's lifetime is that of the aggregate it belongs to.
 * InternalQueryInterface answers IID_IAAXEffectGUIV1 itself and passes any other identifier to
 * CACFUnknown.
 */
#include "AAX_IEffectGUI.h"

#include "AAX_UIDs.h"

acfResult AAX_IEffectGUI::QueryInterface(const acfIID& iid, void** out)
{
    return GetOuterUnknown()->QueryInterface(iid, out);
}

acfUInt32 AAX_IEffectGUI::AddRef() { return GetOuterUnknown()->AddRef(); }

acfUInt32 AAX_IEffectGUI::Release() { return GetOuterUnknown()->Release(); }

acfResult AAX_IEffectGUI::InternalQueryInterface(const acfIID& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    if (iid != IID_IAAXEffectGUIV1)
        return CACFUnknown::InternalQueryInterface(iid, out);
    *out = static_cast<AAX_IACFEffectGUI*>(this);
    // Because AddRef forwards to the outer unknown, the reference handed out is counted on the
    // aggregate.
    AddRef();
    return ACF_OK;
}
