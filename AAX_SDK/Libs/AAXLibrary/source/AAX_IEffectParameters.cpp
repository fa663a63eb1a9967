/*
 * Gives the effect parameters their interface identity. The public reference-counting and query
 * calls go to the outer unknown, while InternalQueryInterface answers the four parameter interface
 * versions itself and passes anything else to CACFUnknown.
 */
#include "AAX_IEffectParameters.h"

#include "AAX_UIDs.h"

acfResult AAX_IEffectParameters::QueryInterface(const acfIID& iid, void** out)
{
    return GetOuterUnknown()->QueryInterface(iid, out);
}

acfUInt32 AAX_IEffectParameters::AddRef() { return GetOuterUnknown()->AddRef(); }

acfUInt32 AAX_IEffectParameters::Release() { return GetOuterUnknown()->Release(); }

acfResult AAX_IEffectParameters::InternalQueryInterface(const acfIID& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    // Each version is cast to its own base, so the pointer handed out addresses that interface's
    // part of the object.
    if (iid == IID_IAAXEffectParametersV1)
        *out = static_cast<AAX_IACFEffectParameters*>(this);
    else if (iid == IID_IAAXEffectParametersV2)
        *out = static_cast<AAX_IACFEffectParameters_V2*>(this);
    else if (iid == IID_IAAXEffectParametersV3)
        *out = static_cast<AAX_IACFEffectParameters_V3*>(this);
    else if (iid == IID_IAAXEffectParametersV4)
        *out = static_cast<AAX_IACFEffectParameters_V4*>(this);
    else
        return CACFUnknown::InternalQueryInterface(iid, out);
    // Reached only for the four known versions; the base-class path returns earlier without this
    // AddRef.
    AddRef();
    return ACF_OK;
}
