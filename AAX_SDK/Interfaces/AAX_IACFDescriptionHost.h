// Description-time services of the host (IID_IAAXDescriptionHostV1), as the host implements them.
#pragma once

#include "AAX_UIDs.h"
#include "AAX.h"

class AAX_IACFDescriptionHost : public IACFUnknown
{
public:
    // *featureInfo receives the host's information object for the feature (answering IID_IAAXFeatureInfoV1).
    // It carries no reference for the caller: the caller takes its own through a query and releases that.
    virtual AAX_Result AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo) = 0;

protected:
    ~AAX_IACFDescriptionHost() = default;
};
