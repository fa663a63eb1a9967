/*
 * Builds an effect description for the host. The constructor has the host create the V1 effect
 * descriptor and queries V2 from it. Component descriptors and property maps created here share
 * this object's host and are owned and deleted by it. Each call checks the version it needs and
 * forwards; only AddControlMIDINode needs V2.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

// The V2 query reads mIEffectDescriptor, so that member must be declared before
// mIEffectDescriptorV2. The host AddRef is balanced by the release in the destructor.
AAX_VEffectDescriptor::AAX_VEffectDescriptor(IACFUnknown* host)
    : mHost(host), mIEffectDescriptor(AAX::CreateHostComponent<AAX_IACFEffectDescriptor>(
                       host, AAXCompID_AAXEffectDescriptor, IID_IAAXEffectDescriptorV1)),
      mIEffectDescriptorV2(
          AAX::QueryHostInterface<AAX_IACFEffectDescriptor_V2>(mIEffectDescriptor, IID_IAAXEffectDescriptorV2))
{
    if (mHost != nullptr)
        mHost->AddRef();
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor()
{
    // Components and maps are deleted before the interfaces and the host reference are released.
    for (AAX_VComponentDescriptor* component : mComponentDescriptors)
        delete component;
    for (AAX_VPropertyMap* map : mPropertyMaps)
        delete map;
    AAX::ReleaseHostInterface(mIEffectDescriptorV2);
    AAX::ReleaseHostInterface(mIEffectDescriptor);
    AAX::ReleaseHostInterface(mHost);
}

// Creating a component only records it for deletion; the component reaches the host only when it
// is passed to AddComponent. Callers must not delete it.
AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    auto* component = new AAX_VComponentDescriptor(mHost);
    mComponentDescriptors.insert(component);
    return component;
}

AAX_Result AAX_VEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Only this library's AAX_VComponentDescriptor can hand its host object over. Any other
    // implementation, or a null component, is forwarded as null, and the host decides the result.
    auto* ownComponent = dynamic_cast<AAX_VComponentDescriptor*>(component);
    return mIEffectDescriptor->AddComponent(ownComponent != nullptr ? ownComponent->GetIUnknown() : nullptr);
}

AAX_Result AAX_VEffectDescriptor::AddName(const char* name)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddName(name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory(uint32_t category)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddCategory(category);
}

AAX_Result AAX_VEffectDescriptor::AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddCategoryBypassParameter(category, parameterID);
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr(void* procedure, AAX_CProcPtrID procedureID)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddProcPtr(procedure, procedureID);
}

// Like the component-level version, the map is owned here and deleted by the destructor, and a
// null result from Create is returned without being recorded.
AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    AAX_VPropertyMap* map = AAX_VPropertyMap::Create(mHost);
    if (map != nullptr)
        mPropertyMaps.insert(map);
    return map;
}

AAX_Result AAX_VEffectDescriptor::SetProperties(AAX_IPropertyMap* properties)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->SetProperties(AAX::HostObjectOf(properties));
}

AAX_Result AAX_VEffectDescriptor::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddResourceInfo(type, info);
}

AAX_Result AAX_VEffectDescriptor::AddMeterDescription(AAX_CTypeID meterID, const char* name,
                                                      AAX_IPropertyMap* properties)
{
    if (mIEffectDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIEffectDescriptor->AddMeterDescription(meterID, name, AAX::HostObjectOf(properties));
}

AAX_Result AAX_VEffectDescriptor::AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                                     uint32_t channelMask)
{
    // A host without V2 gets AAX_ERROR_UNIMPLEMENTED, unlike the AAX_ERROR_NULL_OBJECT that the V1
    // calls return.
    if (mIEffectDescriptorV2 == nullptr)
        return AAX_ERROR_UNIMPLEMENTED;
    return mIEffectDescriptorV2->AddControlMIDINode(nodeID, type, name, channelMask);
}
