// Wraps a host property map in every version the host offers. Without the pointer-property version it keeps
// the procedure pointers (properties 36 to 42) itself, for AAX_VComponentDescriptor::AddProcessProc.
#pragma once

#include "AAX_IACFPropertyMap.h"
#include "AAX_IPropertyMap.h"

#include <map>

class AAX_IACFDescriptionHost;
class IACFComponentFactory;

class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
    // A new host map, owned by the caller; null for a null host or a host without a factory.
    static AAX_VPropertyMap* Create(IACFUnknown* host);
    // A wrapper over a map the host handed over, owned by the caller.
    static AAX_VPropertyMap* Acquire(IACFUnknown* map);

    ~AAX_VPropertyMap() override;

    AAX_VPropertyMap(const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator=(const AAX_VPropertyMap&) = delete;

    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;
    AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) const override;
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result AddPointerProperty(AAX_EProperty property, const void* value) override;
    AAX_Result AddPointerProperty(AAX_EProperty property, const char* value) override;
    AAX_Result RemoveProperty(AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                      uint32_t count) override;
    AAX_CBoolean GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                        uint32_t* count) const override;
    IACFUnknown* GetIUnknown() override; // the newest version held

private:
    AAX_VPropertyMap() = default;

    void InitWithFactory(IACFComponentFactory* factory, IACFUnknown* host);
    void InitWithPropertyMap(IACFUnknown* map, IACFUnknown* host);
    void QueryNewerVersions(IACFUnknown* map);
    bool FindDescriptionHost(IACFUnknown* candidate);
    bool IsKnownStemFormat(AAX_EProperty property, AAX_CPropertyValue value) const;

    AAX_IACFPropertyMap* mIPropertyMap = nullptr;
    AAX_IACFPropertyMap_V2* mIPropertyMapV2 = nullptr;
    AAX_IACFPropertyMap_V3* mIPropertyMapV3 = nullptr;
    AAX_IACFDescriptionHost* mIDescriptionHost = nullptr;
    std::map<AAX_EProperty, const void*> mLocalPointerProperties;
};
