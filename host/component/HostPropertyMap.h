#pragma once

#include "HostComponent.h"
#include "ModuleDescription.h"

#include <AAX_IACFPropertyMap.h>

// The host's property map (all three versions): keeps every property it is given.
class HostPropertyMap : public HostComponent<AAX_IACFPropertyMap_V3>
{
public:
    static constexpr _acfUID ownIID = hostOwnUID(1);

    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) override;
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result RemoveProperty(AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                      uint32_t count) override;
    AAX_CBoolean GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                        uint32_t* count) override;
    AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) override;
    AAX_Result AddPointerProperty(AAX_EProperty property, const void* value) override;

    const PropertySet& contents() const noexcept { return set; }

    // The contents of a map a module handed over; empty for null or for a map that is not the host's.
    static PropertySet contentsOf(IACFUnknown* map);

protected:
    void* findInterface(const acfIID& iid) override;

private:
    PropertySet set;
};
