#pragma once

#include "HostComponent.h"
#include "HostEffectDescriptor.h"

#include <AAX_IACFCollection.h>

// The host's plug-in collection. A module fills it while it registers and hands it back as its
// plug-in definition.
class HostCollection : public HostComponent<AAX_IACFCollection, IACFPluginDefinition>
{
public:
    static constexpr _acfUID ownIID = hostOwnUID(4);

    AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;
    AAX_Result SetProperties(IACFUnknown* properties) override;

    ModuleDescription contents() const;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    ModuleDescription description;
    std::vector<std::pair<std::string, ComponentRef<HostEffectDescriptor>>> effects;
};
