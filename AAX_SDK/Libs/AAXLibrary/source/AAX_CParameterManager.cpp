/*
 * Owns the plug-in's parameters, keeping them both in insertion order and in a map keyed by
 * identifier, and deletes them all on destruction or on RemoveAllParameters. Initialize stores the
 * automation delegate, and AddParameter hands each new parameter the delegate stored at that
 * moment, so Initialize should run before parameters are added. Lookups by identifier use the map,
 * lookups by index use the ordered list, and GetParameterIndex scans the list by string
 * comparison.
 */
#include "AAX_CParameterManager.h"

#include "AAX_IParameter.h"

#include <cstring>
#include <utility>

AAX_CParameterManager::~AAX_CParameterManager() { RemoveAllParameters(); }

void AAX_CParameterManager::Initialize(AAX_IAutomationDelegate* automationDelegate)
{
    mAutomationDelegate = automationDelegate;
}

void AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    // Null pointers and identifiers already present are ignored; a rejected pointer is neither
    // stored nor deleted, so it stays with the caller.
    if (parameter == nullptr || mParametersByID.count(parameter->Identifier()) != 0)
        return;
    parameter->SetAutomationDelegate(mAutomationDelegate);
    mParameters.push_back(parameter);
    mParametersByID.emplace(parameter->Identifier(), parameter);
}

void AAX_CParameterManager::RemoveAllParameters()
{
    // Both containers are cleared after the deletes, so no later lookup can hand out a deleted
    // pointer.
    for (AAX_IParameter* parameter : mParameters)
        delete parameter;
    mParameters.clear();
    mParametersByID.clear();
}

int32_t AAX_CParameterManager::NumParameters() const { return static_cast<int32_t>(mParameters.size()); }

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier)
{
    return const_cast<AAX_IParameter*>(std::as_const(*this).GetParameterByID(identifier));
}

const AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return nullptr;
    const auto found = mParametersByID.find(identifier);
    return found != mParametersByID.end() ? found->second : nullptr;
}

int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;
    // The index is the position in insertion order: the third parameter added answers 2. Null or
    // unknown identifiers give -1.
    for (std::size_t index = 0; index < mParameters.size(); ++index)
        if (std::strcmp(mParameters[index]->Identifier(), identifier) == 0)
            return static_cast<int32_t>(index);
    return -1;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index)
{
    return const_cast<AAX_IParameter*>(std::as_const(*this).GetParameter(index));
}

const AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
    // Out-of-range indexes, negative ones included, give null rather than reading past the list.
    if (index < 0 || index >= NumParameters())
        return nullptr;
    return mParameters[static_cast<std::size_t>(index)];
}
