#pragma once

#include "HostPropertyMap.h"

#include <AAX_IACFFeatureInfo.h>

// The host's answer about one feature: a support level and, by property, a map of item levels.
class HostFeatureInfo : public HostComponent<AAX_IACFFeatureInfo>
{
public:
    // The stem formats this host supports: every one the host interface names, since the host
    // streams any number of channels.
    static ComponentRef<HostFeatureInfo> stemFormats();

    AAX_Result SupportLevel(AAX_ESupportLevel* level) override;
    AAX_Result AcquireProperties(IACFUnknown** properties) override;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    AAX_ESupportLevel level = AAX_eSupportLevel_Unsupported;
    ComponentRef<HostPropertyMap> items;
};
