/*
 * Stores properties in a PropertySet made of three separate stores: plain values in a list kept in
 * the order they were added, and pointer values and identifier arrays in keyed maps. Adding a
 * plain value whose key exists replaces it in place. RemoveProperty drops the key from all three
 * stores. The getters return 1 when found and 0 otherwise, rather than an error code.
 */
#include "HostPropertyMap.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <algorithm>

AAX_CBoolean HostPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value)
{
    // find returns a pointer to the stored value, or null when the key is absent.
    const auto* found = set.find(property);

    if (found == nullptr)
        return 0;

    // A null out pointer turns the call into a plain presence test.
    if (value != nullptr)
        *value = *found;

    return 1;
}

AAX_Result HostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    // A linear search, so an existing key keeps its position in the list.
    for (auto& entry : set.values)
    {
        if (entry.first == property)
        {
            entry.second = value;
            return AAX_SUCCESS;
        }
    }

    set.values.emplace_back(property, value);
    return AAX_SUCCESS;
}

AAX_Result HostPropertyMap::RemoveProperty(AAX_EProperty property)
{
    std::erase_if(set.values, [property](const auto& entry) { return entry.first == property; });
    set.pointers.erase(property);
    set.idArrays.erase(property);
    return AAX_SUCCESS;
}

AAX_Result HostPropertyMap::AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                                   uint32_t count)
{
    // A null array with count 0 is accepted and stores an empty array.
    if (ids == nullptr && count > 0)
        return AAX_ERROR_NULL_ARGUMENT;

    // Copies the identifiers and replaces any earlier array for this key.
    set.idArrays[property].assign(ids, ids + count);
    return AAX_SUCCESS;
}

AAX_CBoolean HostPropertyMap::GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                     uint32_t* count)
{
    const auto found = set.idArrays.find(property);

    // A null out pointer counts as not found. The pointer handed back points into the stored
    // vector, so it is valid only until this key's array is replaced or removed.
    if (found == set.idArrays.end() || ids == nullptr || count == nullptr)
        return 0;

    *ids = found->second.data();
    *count = static_cast<uint32_t>(found->second.size());
    return 1;
}

AAX_CBoolean HostPropertyMap::GetPointerProperty(AAX_EProperty property, const void** value)
{
    const auto found = set.pointers.find(property);

    if (found == set.pointers.end() || value == nullptr)
        return 0;

    *value = found->second;
    return 1;
}

AAX_Result HostPropertyMap::AddPointerProperty(AAX_EProperty property, const void* value)
{
    // Only the pointer is stored, not the data it points to.
    set.pointers[property] = value;
    return AAX_SUCCESS;
}

PropertySet HostPropertyMap::contentsOf(IACFUnknown* map)
{
    // Returns a copy, so later changes to the map do not reach the caller.
    if (auto own = ownComponent<HostPropertyMap>(map))
        return own->contents();

    return {};
}

void* HostPropertyMap::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXPropertyMapV1 || iid == IID_IAAXPropertyMapV2
        || iid == IID_IAAXPropertyMapV3)
        return static_cast<AAX_IACFPropertyMap_V3*>(this);

    // Answering the host's own identifier with the object itself is how host code recognises maps
    // it made.
    if (iid == ownIID)
        return this;

    return nullptr;
}
