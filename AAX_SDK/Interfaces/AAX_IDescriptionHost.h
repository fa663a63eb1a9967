// Description-time services of the host as the plug-in side sees them.
#pragma once

#include "AAX_UIDs.h"

class AAX_IFeatureInfo;

class AAX_IDescriptionHost
{
public:
    virtual ~AAX_IDescriptionHost() = default;

    // What the host says about a feature; owned by the caller; null when the host says nothing.
    virtual const AAX_IFeatureInfo* AcquireFeatureProperties(const AAX_Feature_UID& feature) const = 0;
};
