/*
 * Wraps a host feature object through its V1 interface, keeping the feature UID it was looked up
 * by; support level and properties are read from the host on each call.
 */
#include "AAX_VFeatureInfo.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_VPropertyMap.h"

AAX_VFeatureInfo::AAX_VFeatureInfo(IACFUnknown* featureInfo, const AAX_Feature_UID& feature)
    : mFeature(feature), mIFeature(AAX::QueryHostInterface<AAX_IACFFeatureInfo>(featureInfo, IID_IAAXFeatureInfoV1))
{
}

AAX_VFeatureInfo::~AAX_VFeatureInfo() { AAX::ReleaseHostInterface(mIFeature); }

AAX_Result AAX_VFeatureInfo::SupportLevel(AAX_ESupportLevel& level) const
{
    if (mIFeature == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIFeature->SupportLevel(&level);
}

// The host's property object is handed to AAX_VPropertyMap::Acquire. The result is null without an
// interface, on failure, or when no object is returned.
const AAX_IPropertyMap* AAX_VFeatureInfo::AcquireProperties() const
{
    if (mIFeature == nullptr)
        return nullptr;
    IACFUnknown* properties = nullptr;
    if (mIFeature->AcquireProperties(&properties) != AAX_SUCCESS || properties == nullptr)
        return nullptr;
    return AAX_VPropertyMap::Acquire(properties);
}
