/*
 * Builds the test effect's parameters and the binary's description entry point. EffectInit returns
 * a preset failure before adding anything; otherwise it adds the four float parameters, passes on
 * any extra ones and registers the bypass packet. GetEffectDescriptions delegates to
 * gDescribeEffects, answering success when none is set.
 */
#include "TestEffect.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_ICollection.h"

namespace
{
AAX_IParameter* NewFloatParameter(AAX_CParamID identifier, const char* name, float defaultValue)
{
    auto* parameter = new AAX_CParameter<float>(identifier, name, defaultValue, AAX_CLinearTaperDelegate<float, 0>(),
                                                AAX_CNumberDisplayDelegate<float, 3>(), true);
    // The short name is the first four characters, e.g. "Distance" gives "Dist"; substr keeps a
    // shorter name whole.
    parameter->AddShortenedName(std::string(name).substr(0, 4).c_str());
    return parameter;
}
} // namespace

AAX_Result TestEffect::EffectInit()
{
    if (effectInitResult != AAX_SUCCESS)
        return effectInitResult;
    mParameterManager.AddParameter(NewFloatParameter("D", "Distance", 0.25f));
    mParameterManager.AddParameter(NewFloatParameter("DA", "Distance Att", 0.5f));
    mParameterManager.AddParameter(NewFloatParameter("G", "Gain", 0.75f));
    mParameterManager.AddParameter(NewFloatParameter(cDefaultMasterBypassID, "Master Bypass", 0.0f));
    for (AAX_IParameter* parameter : extraParameters)
        mParameterManager.AddParameter(parameter);
    // Clearing after the hand-over means a second EffectInit cannot add the same pointers twice.
    extraParameters.clear();
    mPacketDispatcher.RegisterPacket(cDefaultMasterBypassID, kBypassField);
    return AAX_SUCCESS;
}

std::function<AAX_Result(AAX_ICollection*)> gDescribeEffects;

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    return gDescribeEffects ? gDescribeEffects(collection) : AAX_SUCCESS;
}
