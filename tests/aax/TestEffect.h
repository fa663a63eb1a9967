// An effect-parameters object shaped like the framework's: three float parameters D, DA and G on a linear
// 0..1 taper with three-decimal texts, plus the master bypass, whose packet goes to field 3.
#pragma once

#include "AAX_CEffectParameters.h"

#include <functional>
#include <vector>

class AAX_ICollection;

class TestEffect : public AAX_CEffectParameters
{
public:
    static constexpr AAX_CFieldIndex kBypassField = 3;

    AAX_Result EffectInit() override;

    // Makes EffectInit fail with this code.
    AAX_Result effectInitResult = AAX_SUCCESS;
    // Added after the four, and owned by the effect from EffectInit on.
    std::vector<AAX_IParameter*> extraParameters;

    int32_t ChangeCount() const { return mNumPlugInChanges; }
    int32_t ChunkedParameterCount() const { return mNumChunkedParameters; }
    const std::set<std::string>& FilteredIDs() const { return mFilteredParameterIDs; }
};

// What the test binary's GetEffectDescriptions does; reset by each test that sets it.
extern std::function<AAX_Result(AAX_ICollection*)> gDescribeEffects;
