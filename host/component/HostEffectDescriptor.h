#pragma once

#include "HostComponent.h"
#include "HostComponentDescriptor.h"

#include <AAX_IACFEffectDescriptor.h>

// The host's effect descriptor (both versions): records names, categories, resources, creation
// procedures, meters and the algorithm components added to it.
class HostEffectDescriptor : public HostComponent<AAX_IACFEffectDescriptor_V2>
{
public:
    static constexpr _acfUID ownIID = hostOwnUID(3);

    AAX_Result AddComponent(IACFUnknown* componentDescriptor) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID) override;
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID procedureID) override;
    AAX_Result SetProperties(IACFUnknown* properties) override;
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties) override;
    AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                  uint32_t channelMask) override;

    // The description with its components as they are now.
    EffectDescription contents() const;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    EffectDescription description;
    std::vector<ComponentRef<HostComponentDescriptor>> components;
};
