/*
 * Gathers what a module declares while it registers (manufacturer, package names and version,
 * properties and effects) and assembles it into a ModuleDescription on demand.
 */
#include "HostCollection.h"

#include "HostPropertyMap.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

AAX_Result HostCollection::AddEffect(const char* effectID, IACFUnknown* effectDescriptor)
{
    // Only effect descriptors the host created are accepted. A null or foreign object fails as a
    // null object before the identifier is examined.
    auto descriptor = ownComponent<HostEffectDescriptor>(effectDescriptor);

    if (!descriptor)
        return AAX_ERROR_NULL_OBJECT;

    if (effectID == nullptr || *effectID == 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    // Identifiers are compared as strings: adding "eq" twice fails the second time and keeps the
    // first.
    for (const auto& effect : effects)
        if (effect.first == effectID)
            return AAX_ERROR_DUPLICATE_EFFECT_ID;

    effects.emplace_back(effectID, std::move(descriptor));
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    description.manufacturerName = name;
    return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    description.packageNames.emplace_back(name);
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version)
{
    description.packageVersion = version;
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetProperties(IACFUnknown* properties)
{
    description.properties = HostPropertyMap::contentsOf(properties);
    return AAX_SUCCESS;
}

ModuleDescription HostCollection::contents() const
{
    auto result = description;

    // Effects are appended in the order they were added, and each takes the identifier given to
    // AddEffect.
    for (const auto& [id, descriptor] : effects)
    {
        result.effects.push_back(descriptor->contents());
        result.effects.back().id = id;
    }

    return result;
}

void* HostCollection::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXCollectionV1)
        return static_cast<AAX_IACFCollection*>(this);

    if (iid == IID_IACFDefinition || iid == IID_IACFPluginDefinition)
        return static_cast<IACFPluginDefinition*>(this);

    // Lets ownComponent<HostCollection> get the collection back from the plug-in definition the
    // module returns.
    if (iid == ownIID)
        return this;

    return nullptr;
}
