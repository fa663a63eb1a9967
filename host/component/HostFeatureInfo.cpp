/*
 * Builds and answers feature-info objects. stemFormats() creates one whose level is by-property
 * and attaches a property map that marks each listed stem format as supported. SupportLevel and
 * AcquireProperties answer from those two fields. An object built any other way keeps level
 * Unsupported and has no map, so AcquireProperties reports a null object for it.
 */
#include "HostFeatureInfo.h"

#include "HostAnswer.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

ComponentRef<HostFeatureInfo> HostFeatureInfo::stemFormats()
{
    // share takes the newly made object, so no separate delete is needed.
    auto info = ComponentRef<HostFeatureInfo>::share(new HostFeatureInfo());
    info->level = AAX_eSupportLevel_ByProperty;
    info->items = ComponentRef<HostPropertyMap>::share(new HostPropertyMap());

    // Each stem-format value is cast and used directly as the property key. AddProperty replaces
    // on a repeated key, so a duplicate in this list would still leave one entry.
    for (auto format : { AAX_eStemFormat_Mono,       AAX_eStemFormat_Stereo,     AAX_eStemFormat_LCR,
                         AAX_eStemFormat_LCRS,       AAX_eStemFormat_Quad,       AAX_eStemFormat_5_0,
                         AAX_eStemFormat_5_1,        AAX_eStemFormat_6_0,        AAX_eStemFormat_6_1,
                         AAX_eStemFormat_7_0_SDDS,   AAX_eStemFormat_7_1_SDDS,   AAX_eStemFormat_7_0_DTS,
                         AAX_eStemFormat_7_1_DTS,    AAX_eStemFormat_7_1_2,      AAX_eStemFormat_Ambi_1_ACN,
                         AAX_eStemFormat_Ambi_2_ACN, AAX_eStemFormat_Ambi_3_ACN, AAX_eStemFormat_7_0_2,
                         AAX_eStemFormat_5_0_2,      AAX_eStemFormat_5_1_2,      AAX_eStemFormat_5_0_4,
                         AAX_eStemFormat_5_1_4,      AAX_eStemFormat_7_0_4,      AAX_eStemFormat_7_1_4,
                         AAX_eStemFormat_9_0_4,      AAX_eStemFormat_9_1_4,      AAX_eStemFormat_9_0_6,
                         AAX_eStemFormat_9_1_6,      AAX_eStemFormat_Ambi_4_ACN, AAX_eStemFormat_Ambi_5_ACN,
                         AAX_eStemFormat_Ambi_6_ACN, AAX_eStemFormat_Ambi_7_ACN, AAX_eStemFormat_7_0_6,
                         AAX_eStemFormat_7_1_6 })
        info->items->AddProperty(static_cast<AAX_EProperty>(format), AAX_eSupportLevel_Supported);

    return info;
}

AAX_Result HostFeatureInfo::SupportLevel(AAX_ESupportLevel* supportLevel)
{
    return answer(supportLevel, level);
}

AAX_Result HostFeatureInfo::AcquireProperties(IACFUnknown** properties)
{
    // A null out pointer is refused before anything is written.
    if (properties == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *properties = items ? static_cast<AAX_IACFPropertyMap_V3*>(items.get()) : nullptr;
    // With no map, the out pointer has already been set to null and null-object is reported.
    return items ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

void* HostFeatureInfo::findInterface(const acfIID& iid)
{
    // Only V1 is answered. Any other identifier gets null.
    if (iid == IID_IACFUnknown || iid == IID_IAAXFeatureInfoV1)
        return static_cast<AAX_IACFFeatureInfo*>(this);

    return nullptr;
}
