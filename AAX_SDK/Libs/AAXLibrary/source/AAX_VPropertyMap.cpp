/*
 * Wraps a host property map in one object that works with whichever interface versions the host
 * offers. Create builds a new map component through the host's component factory, and Acquire
 * wraps a map that already exists. Both then query the V2 and V3 interfaces and look for a
 * description host. Each call goes to an interface version that supports it, with fallbacks for
 * older hosts: pointer properties are kept locally, stem format values are checked before they are
 * added, and the ID array calls report unimplemented.
 */
#include "AAX_VPropertyMap.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_VComponentDescriptor.h"

#include <initializer_list>

AAX_VPropertyMap* AAX_VPropertyMap::Create(IACFUnknown* host)
{
    // A null host, or one that offers no component factory, gives no map at all.
    if (host == nullptr)
        return nullptr;
    void* queried = nullptr;
    if (host->QueryInterface(IID_IACFComponentFactory, &queried) != ACF_OK)
        return nullptr;
    auto* map = new AAX_VPropertyMap();
    if (auto* factory = static_cast<IACFComponentFactory*>(queried)) // a null factory leaves the map empty
    {
        map->InitWithFactory(factory, host);
        factory->Release();
    }
    return map;
}

// The argument is both the map and the place to look for a description host. A map that answers
// none of the queries leaves a wrapper whose V1 calls return 0 or AAX_ERROR_NULL_OBJECT.
AAX_VPropertyMap* AAX_VPropertyMap::Acquire(IACFUnknown* map)
{
    auto* wrapper = new AAX_VPropertyMap();
    wrapper->InitWithPropertyMap(map, map);
    return wrapper;
}

AAX_VPropertyMap::~AAX_VPropertyMap()
{
    // The pointers are released in the reverse of the order they were obtained: the description
    // host first, V1 last.
    AAX::ReleaseHostInterface(mIDescriptionHost);
    AAX::ReleaseHostInterface(mIPropertyMapV3);
    AAX::ReleaseHostInterface(mIPropertyMapV2);
    AAX::ReleaseHostInterface(mIPropertyMap);
}

void AAX_VPropertyMap::InitWithFactory(IACFComponentFactory* factory, IACFUnknown* host)
{
    // Releasing first lets init run again on a wrapper that already holds an interface.
    AAX::ReleaseHostInterface(mIPropertyMap);
    mIPropertyMap =
        AAX::CreateHostComponent<AAX_IACFPropertyMap>(*factory, AAXCompID_AAXPropertyMap, IID_IAAXPropertyMapV1);
    if (mIPropertyMap != nullptr)
        QueryNewerVersions(mIPropertyMap);
    // The description host comes from the first candidate that offers it, tried in the order host,
    // factory, V2, V3, V1. Each failed try clears mIDescriptionHost, so it ends null when no
    // candidate has the interface.
    for (IACFUnknown* candidate :
         {host, static_cast<IACFUnknown*>(factory), static_cast<IACFUnknown*>(mIPropertyMapV2),
          static_cast<IACFUnknown*>(mIPropertyMapV3), static_cast<IACFUnknown*>(mIPropertyMap)})
        if (FindDescriptionHost(candidate))
            break;
}

void AAX_VPropertyMap::InitWithPropertyMap(IACFUnknown* map, IACFUnknown* host)
{
    AAX::ReleaseHostInterface(mIPropertyMap);
    mIPropertyMap = AAX::QueryHostInterface<AAX_IACFPropertyMap>(map, IID_IAAXPropertyMapV1);
    // V2 and V3 are queried from the object itself, not from the V1 pointer, so they are found
    // even when the V1 query failed.
    QueryNewerVersions(map);
    // A null host falls back to the map itself; Acquire passes the same object for both.
    FindDescriptionHost(host != nullptr ? host : map);
}

void AAX_VPropertyMap::QueryNewerVersions(IACFUnknown* map)
{
    AAX::ReleaseHostInterface(mIPropertyMapV2);
    AAX::ReleaseHostInterface(mIPropertyMapV3);
    mIPropertyMapV2 = AAX::QueryHostInterface<AAX_IACFPropertyMap_V2>(map, IID_IAAXPropertyMapV2);
    mIPropertyMapV3 = AAX::QueryHostInterface<AAX_IACFPropertyMap_V3>(map, IID_IAAXPropertyMapV3);
}

bool AAX_VPropertyMap::FindDescriptionHost(IACFUnknown* candidate)
{
    AAX::ReleaseHostInterface(mIDescriptionHost);
    mIDescriptionHost = AAX::QueryHostInterface<AAX_IACFDescriptionHost>(candidate, IID_IAAXDescriptionHostV1);
    return mIDescriptionHost != nullptr;
}

// A host without description services knows only the stem formats of the oldest list, "none" and "any".
bool AAX_VPropertyMap::IsKnownStemFormat(AAX_EProperty property, AAX_CPropertyValue value) const
{
    // Only stem format properties are checked. For example, with no description host, adding an
    // input stem format of 0xD0000 is refused with AAX_ERROR_PROPERTY_UNDEFINED, while 0xCFFFF
    // passes.
    if (property != AAX_eProperty_InputStemFormat && property != AAX_eProperty_OutputStemFormat)
        return true;
    if (mIDescriptionHost != nullptr)
        return true;
    return value == AAX_eStemFormat_Any || value == AAX_eStemFormat_None || (value >= 0 && value < 0xD0000);
}

AAX_CBoolean AAX_VPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
    if (mIPropertyMap == nullptr)
        return 0;
    return mIPropertyMap->GetProperty(property, value);
}

AAX_CBoolean AAX_VPropertyMap::GetPointerProperty(AAX_EProperty property, const void** value) const
{
    // With V3 the host keeps pointer properties. Otherwise they come from mLocalPointerProperties,
    // which only AddPointerProperty fills.
    if (mIPropertyMapV3 != nullptr)
        return mIPropertyMapV3->GetPointerProperty(property, value);
    if (value == nullptr)
        return 0;
    const auto found = mLocalPointerProperties.find(property);
    if (found == mLocalPointerProperties.end())
        return 0;
    *value = found->second;
    return 1;
}

AAX_Result AAX_VPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    if (mIPropertyMap == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (!IsKnownStemFormat(property, value))
        return AAX_ERROR_PROPERTY_UNDEFINED;
    return mIPropertyMap->AddProperty(property, value);
}

AAX_Result AAX_VPropertyMap::AddPointerProperty(AAX_EProperty property, const void* value)
{
    if (mIPropertyMapV3 != nullptr)
        return mIPropertyMapV3->AddPointerProperty(property, value);
    // Without V3, only the pointer properties the component descriptor uses when adding a process
    // procedure are accepted. The pointer itself is stored, so what it points to must stay valid
    // for as long as it may be read.
    if (AAX_VComponentDescriptor::PointerPropertiesUsedByAddProcessProc().count(property) == 0)
        return AAX_ERROR_UNIMPLEMENTED;
    mLocalPointerProperties[property] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::AddPointerProperty(AAX_EProperty property, const char* value)
{
    return AddPointerProperty(property, static_cast<const void*>(value));
}

AAX_Result AAX_VPropertyMap::RemoveProperty(AAX_EProperty property)
{
    if (mIPropertyMap == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mIPropertyMap->RemoveProperty(property);
}

AAX_Result AAX_VPropertyMap::AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                                    uint32_t count)
{
    // The ID array property exists only from V2 on; an older host reports it as unimplemented
    // rather than as a null object.
    if (mIPropertyMapV2 == nullptr)
        return AAX_ERROR_UNIMPLEMENTED;
    return mIPropertyMapV2->AddPropertyWithIDArray(property, ids, count);
}

AAX_CBoolean AAX_VPropertyMap::GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                      uint32_t* count) const
{
    if (mIPropertyMapV2 == nullptr)
        return 0;
    return mIPropertyMapV2->GetPropertyWithIDArray(property, ids, count);
}

// Hands out the newest version available, so a null result means no map interface was found at
// all.
IACFUnknown* AAX_VPropertyMap::GetIUnknown()
{
    if (mIPropertyMapV3 != nullptr)
        return mIPropertyMapV3;
    if (mIPropertyMapV2 != nullptr)
        return mIPropertyMapV2;
    return mIPropertyMap;
}
