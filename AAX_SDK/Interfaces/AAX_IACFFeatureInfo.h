// The host's information about one feature (IID_IAAXFeatureInfoV1), as the host implements it.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

class AAX_IACFFeatureInfo : public IACFUnknown
{
public:
    virtual AAX_Result SupportLevel(AAX_ESupportLevel* level) = 0;
    // *properties receives a property map (answering IID_IAAXPropertyMapV1) describing the feature item by
    // item; it carries no reference for the caller, who takes its own through queries.
    virtual AAX_Result AcquireProperties(IACFUnknown** properties) = 0;

protected:
    ~AAX_IACFFeatureInfo() = default;
};
