// Wraps the host's collection; owns the effect descriptors and property maps it hands out.
#pragma once

#include "AAX_IACFCollection.h"
#include "AAX_ICollection.h"
#include "AAX_VDescriptionHost.h"

#include <set>

class AAX_VEffectDescriptor;
class AAX_VPropertyMap;

class AAX_VCollection : public AAX_ICollection
{
public:
    // Throws the integer ACF_E_POINTER when the host answers the factory query with a null factory.
    explicit AAX_VCollection(IACFUnknown* host);
    ~AAX_VCollection() override;

    AAX_VCollection(const AAX_VCollection&) = delete;
    AAX_VCollection& operator=(const AAX_VCollection&) = delete;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties(AAX_IPropertyMap* properties) override;
    AAX_IDescriptionHost* DescriptionHost() override;
    const AAX_IDescriptionHost* DescriptionHost() const override;
    IACFDefinition* HostDefinition() const override;

    // The host's collection object (null when the host offers none).
    IACFUnknown* GetIUnknown() const { return mICollection; }

private:
    IACFUnknown* mHost;
    AAX_IACFCollection* mICollection = nullptr;
    AAX_VDescriptionHost mDescriptionHost;
    std::set<AAX_VEffectDescriptor*> mEffectDescriptors;
    std::set<AAX_VPropertyMap*> mPropertyMaps;
};
