// The effect-parameters object as a reference-counted component: queries, references and releases go to
// its CACFUnknown part; it answers the four effect-parameters interface identifiers with itself.
#pragma once

#include "AAX_CACFUnknown.h"
#include "AAX_IACFEffectParameters.h"

class AAX_IEffectParameters : public AAX_IACFEffectParameters_V4, public CACFUnknown
{
public:
    acfResult QueryInterface(const acfIID& iid, void** out) override;
    acfUInt32 AddRef() override;
    acfUInt32 Release() override;

    acfResult InternalQueryInterface(const acfIID& iid, void** out) override;
};

// The creation procedure registered for kAAX_ProcPtrID_Create_EffectParameters. The new object has no
// reference yet: the host takes the first with a query.
using AAX_CreateEffectParametersProc = AAX_IEffectParameters*(AAX_CALLBACK*)();
