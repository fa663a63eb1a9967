/*
 * Records what a module declares about one effect into an EffectDescription and keeps the
 * component descriptors added to it. contents() joins the two into one snapshot. Each Add call
 * checks its pointer arguments and then appends. Nothing removes duplicates, so repeated calls
 * leave repeated entries.
 */
#include "HostEffectDescriptor.h"

#include "HostPropertyMap.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

AAX_Result HostEffectDescriptor::AddComponent(IACFUnknown* componentDescriptor)
{
    // When ownComponent yields nothing, the descriptor is refused and nothing is kept.
    auto component = ownComponent<HostComponentDescriptor>(componentDescriptor);

    if (!component)
        return AAX_ERROR_NULL_COMPONENT;

    components.push_back(std::move(component));
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddName(const char* name)
{
    // Both a null pointer and an empty string are refused.
    if (name == nullptr || *name == 0)
        return AAX_ERROR_EMPTY_EFFECT_NAME;

    description.names.emplace_back(name);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategory(uint32_t category)
{
    description.categories.push_back(category);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    description.categoryBypassParameters.emplace_back(category, parameterID);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddProcPtr(void* procedure, AAX_CProcPtrID procedureID)
{
    if (procedure == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    description.procPointers.emplace_back(procedureID, procedure);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::SetProperties(IACFUnknown* properties)
{
    // Replaces the whole property set, so a second call drops everything the first one stored. A
    // null or foreign map leaves it empty.
    description.properties = HostPropertyMap::contentsOf(properties);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    if (info == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    description.resources.emplace_back(type, info);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties)
{
    // A null name is kept as an empty string. The properties are copied now, so later changes to
    // that map are not seen.
    description.meters.push_back({ meterID, name != nullptr ? name : "", HostPropertyMap::contentsOf(properties) });
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddControlMIDINode(AAX_CTypeID, AAX_EMIDINodeType, const char* name, uint32_t)
{
    // Only the name is kept. The node ID, node type and channel mask are dropped.
    description.controlMidiNodes.emplace_back(name != nullptr ? name : "");
    return AAX_SUCCESS;
}

EffectDescription HostEffectDescriptor::contents() const
{
    // Works on a copy, so each call takes every component's contents as they are at that moment
    // and leaves the stored description unchanged.
    auto result = description;

    for (const auto& component : components)
        result.components.push_back(component->contents());

    return result;
}

void* HostEffectDescriptor::findInterface(const acfIID& iid)
{
    // A request for V1 or V2 gets the same V2 pointer.
    if (iid == IID_IACFUnknown || iid == IID_IAAXEffectDescriptorV1 || iid == IID_IAAXEffectDescriptorV2)
        return static_cast<AAX_IACFEffectDescriptor_V2*>(this);

    // Answering the host's own identifier with the object itself lets host code recognise
    // descriptors it made.
    if (iid == ownIID)
        return this;

    return nullptr;
}
