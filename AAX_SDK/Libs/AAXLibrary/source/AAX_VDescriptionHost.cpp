/*
 * Wraps the host's description-time services by querying a description interface and a definition
 * interface from the same host object; only the description interface is used, for feature
 * lookups.
 */
#include "AAX_VDescriptionHost.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_VFeatureInfo.h"

AAX_VDescriptionHost::AAX_VDescriptionHost(IACFUnknown* host)
    : mIDescriptionHost(AAX::QueryHostInterface<AAX_IACFDescriptionHost>(host, IID_IAAXDescriptionHostV1)),
      mIHostDefinition(AAX::QueryHostInterface<IACFDefinition>(host, IID_IACFDefinition))
{
}

AAX_VDescriptionHost::~AAX_VDescriptionHost()
{
    AAX::ReleaseHostInterface(mIHostDefinition);
    AAX::ReleaseHostInterface(mIDescriptionHost);
}

// The host's feature object is wrapped in a new AAX_VFeatureInfo that nothing here tracks, so the
// caller must dispose of it. The result is null without a description interface, on a failed
// lookup, or when no object is returned.
const AAX_IFeatureInfo* AAX_VDescriptionHost::AcquireFeatureProperties(const AAX_Feature_UID& feature) const
{
    if (mIDescriptionHost == nullptr)
        return nullptr;
    IACFUnknown* featureInfo = nullptr;
    if (mIDescriptionHost->AcquireFeatureProperties(feature, &featureInfo) != AAX_SUCCESS || featureInfo == nullptr)
        return nullptr;
    return new AAX_VFeatureInfo(featureInfo, feature);
}
