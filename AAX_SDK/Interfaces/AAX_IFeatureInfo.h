// What the host says about one feature.
#pragma once

#include "AAX_Enums.h"
#include "AAX_UIDs.h"

class AAX_IPropertyMap;

class AAX_IFeatureInfo
{
public:
    virtual ~AAX_IFeatureInfo() = default;

    virtual AAX_Result SupportLevel(AAX_ESupportLevel& level) const = 0;
    // The feature's property map, owned by the caller; null when there is none.
    virtual const AAX_IPropertyMap* AcquireProperties() const = 0;
    virtual const AAX_Feature_UID& ID() const = 0;
};
