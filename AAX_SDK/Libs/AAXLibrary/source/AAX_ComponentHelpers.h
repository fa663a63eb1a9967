// Small helpers of the library's host wrappers for queries, creation and release of host interfaces.
#pragma once

#include "AAX_IPropertyMap.h"
#include "AAX_UIDs.h"

#include <utility>

namespace AAX
{
// The interface the object answers for iid, with one reference; null for a null object or a refusal.
template <typename Interface> Interface* QueryHostInterface(IACFUnknown* object, const acfIID& iid)
{
    if (object == nullptr)
        return nullptr;
    void* queried = nullptr;
    if (object->QueryInterface(iid, &queried) != ACF_OK)
        return nullptr;
    return static_cast<Interface*>(queried);
}

// The host's component factory with one reference. Null when the host is null or refuses; throws the integer
// ACF_E_POINTER when the host answers with a null factory and throwOnNullFactory is set.
inline IACFComponentFactory* QueryComponentFactory(IACFUnknown* host, bool throwOnNullFactory)
{
    if (host == nullptr)
        return nullptr;
    void* queried = nullptr;
    if (host->QueryInterface(IID_IACFComponentFactory, &queried) != ACF_OK)
        return nullptr;
    if (queried == nullptr && throwOnNullFactory)
        throw ACF_E_POINTER;
    return static_cast<IACFComponentFactory*>(queried);
}

// A new host component through the factory, asked for iid; null when the factory refuses.
template <typename Interface>
Interface* CreateHostComponent(IACFComponentFactory& factory, const acfCLSID& component, const acfIID& iid)
{
    void* created = nullptr;
    if (factory.CreateComponent(component, nullptr, iid, &created) != ACF_OK)
        return nullptr;
    return static_cast<Interface*>(created);
}

// Creates a host component through the host's factory, as the description wrappers do.
template <typename Interface>
Interface* CreateHostComponent(IACFUnknown* host, const acfCLSID& component, const acfIID& iid)
{
    IACFComponentFactory* factory = QueryComponentFactory(host, true);
    if (factory == nullptr)
        return nullptr;
    Interface* created = CreateHostComponent<Interface>(*factory, component, iid);
    factory->Release();
    return created;
}

// Calls the operation on the host interface, or answers missing without calling anything when the host
// does not offer that interface.
template <typename Object, typename Operation, typename... Args>
AAX_Result Forward(Object* object, AAX_Result missing, Operation operation, Args&&... args)
{
    return object != nullptr ? (object->*operation)(std::forward<Args>(args)...) : missing;
}

// The host object behind a property map, or null.
inline IACFUnknown* HostObjectOf(AAX_IPropertyMap* properties)
{
    return properties != nullptr ? properties->GetIUnknown() : nullptr;
}

template <typename Interface> void ReleaseHostInterface(Interface*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}
} // namespace AAX
