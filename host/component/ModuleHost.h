#pragma once

#include "HostFeatureInfo.h"
#include "HostServices.h"

#include <AAX_IACFDescriptionHost.h>

// The host object a module's entry points receive: the factory of the host's components, the
// description-time services and the host's own definition.
class ModuleHost : public HostComponent<IACFComponentFactory, AAX_IACFDescriptionHost, IACFDefinition>
{
public:
    // Without stemFormatAnswer the host does not know the stem-format feature, as older hosts.
    explicit ModuleHost(bool stemFormatAnswer = true);

    acfResult CreateComponent(const acfCLSID& component, IACFUnknown* outer, const acfIID& iid, void** out) override;
    AAX_Result AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo) override;

    HostServices& services() noexcept { return *hostServices.get(); }

    // The host's unknown, as the entry points take it.
    IACFUnknown* unknown() noexcept { return static_cast<IACFComponentFactory*>(this); }

protected:
    void* findInterface(const acfIID& iid) override;

private:
    ComponentRef<HostServices> hostServices;
    ComponentRef<HostFeatureInfo> stemFormats;
};
