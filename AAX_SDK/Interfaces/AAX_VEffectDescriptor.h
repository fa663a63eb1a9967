// Wraps a host effect descriptor; owns the component descriptors and property maps it hands out.
#pragma once

#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IEffectDescriptor.h"

#include <set>

class AAX_VComponentDescriptor;
class AAX_VPropertyMap;

// Tells the host about one effect through mIEffectDescriptor, and keeps every component descriptor
// and property map it creates until it is destroyed.
class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    // Throws the integer ACF_E_POINTER when the host answers the factory query with a null factory.
    explicit AAX_VEffectDescriptor(IACFUnknown* host);
    // Frees the component descriptors and property maps it handed out, so those pointers must not
    // be used once the effect descriptor is destroyed.
    ~AAX_VEffectDescriptor() override;

    AAX_VEffectDescriptor(const AAX_VEffectDescriptor&) = delete;
    AAX_VEffectDescriptor& operator=(const AAX_VEffectDescriptor&) = delete;

    // The returned descriptor stays owned by this effect descriptor. Pass it to AddComponent and
    // never delete it yourself.
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID) override;
    // procedure is untyped, and procedureID tells the host which procedure it is.
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID procedureID) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties(AAX_IPropertyMap* properties) override;
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) override;
    AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                  uint32_t channelMask) override;

    IACFUnknown* GetIUnknown() const { return mIEffectDescriptor; }

private:
    IACFUnknown* mHost;
    AAX_IACFEffectDescriptor* mIEffectDescriptor = nullptr;
    // Null when the host offers only the first version.
    AAX_IACFEffectDescriptor_V2* mIEffectDescriptorV2 = nullptr;
    // Held in sets, so each owned pointer is stored once and freed once.
    std::set<AAX_VComponentDescriptor*> mComponentDescriptors;
    std::set<AAX_VPropertyMap*> mPropertyMaps;
};
