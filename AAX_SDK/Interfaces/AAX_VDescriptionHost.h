// Wraps the host's description-time services and its own definition.
#pragma once

#include "AAX_IACFDescriptionHost.h"
#include "AAX_IDescriptionHost.h"

class AAX_VDescriptionHost : public AAX_IDescriptionHost
{
public:
    explicit AAX_VDescriptionHost(IACFUnknown* host);
    ~AAX_VDescriptionHost() override;

    AAX_VDescriptionHost(const AAX_VDescriptionHost&) = delete;
    AAX_VDescriptionHost& operator=(const AAX_VDescriptionHost&) = delete;

    // Gives read-only information for the feature named by its ID.
    const AAX_IFeatureInfo* AcquireFeatureProperties(const AAX_Feature_UID& feature) const override;

    // True only when the host answered the description-host interface. HostDefinition does not
    // depend on it.
    bool Supported() const { return mIDescriptionHost != nullptr; }
    IACFDefinition* HostDefinition() const { return mIHostDefinition; }

private:
    AAX_IACFDescriptionHost* mIDescriptionHost = nullptr;
    // The host's definition, which HostDefinition returns unchanged. It may be null.
    IACFDefinition* mIHostDefinition = nullptr;
};
