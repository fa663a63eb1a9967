/*
 * Plug-in side of the host's description collection. The constructor creates the host collection
 * component through the host's factory and takes its own reference on the host. NewDescriptor and
 * NewPropertyMap create wrappers that this object owns and deletes, so they must not outlive it.
 * The forwarding methods answer AAX_ERROR_NULL_OBJECT when the host component was not created.
 * AddEffect and SetProperties hand the collection the host objects behind the wrappers.
 */
#include "AAX_VCollection.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"

// CreateHostComponent can throw ACF_E_POINTER when the host answers with a null factory. Members
// are initialized in declaration order, and mHost is set before the body takes its reference.
AAX_VCollection::AAX_VCollection(IACFUnknown* host)
    : mHost(host),
      mICollection(AAX::CreateHostComponent<AAX_IACFCollection>(host, AAXCompID_AAXCollection, IID_IAAXCollectionV1)),
      mDescriptionHost(host)
{
    // This reference is paired with the release in the destructor.
    if (mHost != nullptr)
        mHost->AddRef();
}

AAX_VCollection::~AAX_VCollection()
{
    // The wrappers are deleted before the host references are dropped, so they release their host
    // objects while the host is still held.
    for (AAX_VEffectDescriptor* descriptor : mEffectDescriptors)
        delete descriptor;
    for (AAX_VPropertyMap* map : mPropertyMaps)
        delete map;
    AAX::ReleaseHostInterface(mICollection);
    AAX::ReleaseHostInterface(mHost);
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    auto* descriptor = new AAX_VEffectDescriptor(mHost);
    mEffectDescriptors.insert(descriptor);
    return descriptor;
}

AAX_Result AAX_VCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
    // Only descriptors made by NewDescriptor carry a host object; any other implementation is
    // refused with AAX_ERROR_NULL_OBJECT.
    auto* ownDescriptor = dynamic_cast<AAX_VEffectDescriptor*>(descriptor);
    if (mICollection == nullptr || ownDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mICollection->AddEffect(effectID, ownDescriptor->GetIUnknown());
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
    if (mICollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mICollection->SetManufacturerName(name);
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
    if (mICollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mICollection->AddPackageName(name);
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version)
{
    if (mICollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mICollection->SetPackageVersion(version);
}

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap()
{
    // Create can return null, and only non-null maps are tracked for deletion.
    AAX_VPropertyMap* map = AAX_VPropertyMap::Create(mHost);
    if (map != nullptr)
        mPropertyMaps.insert(map);
    return map;
}

AAX_Result AAX_VCollection::SetProperties(AAX_IPropertyMap* properties)
{
    if (mICollection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // A null map reaches the host as a null object.
    return mICollection->SetProperties(AAX::HostObjectOf(properties));
}

AAX_IDescriptionHost* AAX_VCollection::DescriptionHost()
{
    // Answers null when the host does not support description services, so callers must check
    // before use.
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

const AAX_IDescriptionHost* AAX_VCollection::DescriptionHost() const
{
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

IACFDefinition* AAX_VCollection::HostDefinition() const { return mDescriptionHost.HostDefinition(); }
