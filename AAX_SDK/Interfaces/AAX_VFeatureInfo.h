// Wraps the host's information object for one feature.
#pragma once

#include "AAX_IACFFeatureInfo.h"
#include "AAX_IFeatureInfo.h"

class AAX_VFeatureInfo : public AAX_IFeatureInfo
{
public:
    // featureInfo is the host object for feature. The UID is copied into mFeature.
    AAX_VFeatureInfo(IACFUnknown* featureInfo, const AAX_Feature_UID& feature);
    ~AAX_VFeatureInfo() override;

    AAX_VFeatureInfo(const AAX_VFeatureInfo&) = delete;
    AAX_VFeatureInfo& operator=(const AAX_VFeatureInfo&) = delete;

    AAX_Result SupportLevel(AAX_ESupportLevel& level) const override;
    const AAX_IPropertyMap* AcquireProperties() const override;
    // The reference is valid for as long as this wrapper lives, because it refers to the stored
    // copy.
    const AAX_Feature_UID& ID() const override { return mFeature; }

private:
    AAX_Feature_UID mFeature;
    // Null when the host object does not answer the feature-info interface.
    AAX_IACFFeatureInfo* mIFeature = nullptr;
};
