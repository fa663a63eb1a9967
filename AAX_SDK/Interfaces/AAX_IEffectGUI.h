// The effect GUI object as a reference-counted component; it answers IID_IAAXEffectGUIV1 with itself.
#pragma once

#include "AAX_CACFUnknown.h"
#include "AAX_IACFEffectGUI.h"

class AAX_IEffectGUI : public AAX_IACFEffectGUI, public CACFUnknown
{
public:
    acfResult QueryInterface(const acfIID& iid, void** out) override;
    acfUInt32 AddRef() override;
    acfUInt32 Release() override;

    acfResult InternalQueryInterface(const acfIID& iid, void** out) override;
};

// The creation procedure registered for kAAX_ProcPtrID_Create_EffectGUI. The new object has no reference
// yet: the host takes the first with a query.
using AAX_CreateEffectGUIProc = AAX_IEffectGUI*(AAX_CALLBACK*)();
