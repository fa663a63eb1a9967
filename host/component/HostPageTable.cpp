/*
 * Keeps a control-surface page table in two independent stores. pages is a vector indexed by page
 * number, where each page maps slot numbers to parameter IDs. names maps each parameter ID to its
 * short names, keyed by length. Page calls check the page index and return invalid-argument when
 * it is out of range, while name lookups treat a null ID like an unknown one. Clear empties both
 * stores, but ClearParameterNameVariations empties only names. Index-based reads walk the sorted
 * maps, so index 0 is always the smallest key.
 */
#include "HostPageTable.h"

#include <AAX_Errors.h>
#include <AAX_IString.h>
#include <AAX_UIDs.h>

#include <iterator>

AAX_Result HostPageTable::Clear()
{
    pages.clear();
    names.clear();
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::Empty(AAX_CBoolean& isEmpty)
{
    // Looks only at pages. Name variations do not make the table non-empty.
    isEmpty = pages.empty() ? 1 : 0;
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetNumPages(int32_t& numPages)
{
    numPages = static_cast<int32_t>(pages.size());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::InsertPage(int32_t page)
{
    // page may equal the page count, which appends at the end. With 2 pages, InsertPage(2) appends
    // and InsertPage(3) is refused.
    if (page < 0 || page > static_cast<int32_t>(pages.size()))
        return AAX_ERROR_INVALID_ARGUMENT;

    // The new page starts with no slots. Later pages move up one index and keep their slots.
    pages.emplace(pages.begin() + page);
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::RemovePage(int32_t page)
{
    if (!hasPage(page))
        return AAX_ERROR_INVALID_ARGUMENT;

    // Later pages move down one index.
    pages.erase(pages.begin() + page);
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetNumMappedParameterIDs(int32_t page, int32_t& numIDs)
{
    if (!hasPage(page))
        return AAX_ERROR_INVALID_ARGUMENT;

    // Counts mapped slots, not the highest slot number. With slots 0 and 5 mapped, the answer is
    // 2.
    numIDs = static_cast<int32_t>(pages[static_cast<std::size_t>(page)].size());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::ClearMappedParameter(int32_t page, int32_t slot)
{
    if (!hasPage(page))
        return AAX_ERROR_INVALID_ARGUMENT;

    // Clearing a slot that was never mapped changes nothing and still succeeds.
    pages[static_cast<std::size_t>(page)].erase(slot);
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID)
{
    if (!hasPage(page))
        return AAX_ERROR_INVALID_ARGUMENT;

    const auto& slots = pages[static_cast<std::size_t>(page)];
    const auto found = slots.find(slot);
    // On a miss, the out string is set to empty before the error is returned.
    parameterID.Set(found != slots.end() ? found->second.c_str() : "");
    return found != slots.end() ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result HostPageTable::MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // Slots have no upper bound, only a lower one. Mapping an occupied slot overwrites its ID.
    if (!hasPage(page) || slot < 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    pages[static_cast<std::size_t>(page)][slot] = parameterID;
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetNumParametersWithNameVariations(int32_t& numParameters)
{
    numParameters = static_cast<int32_t>(names.size());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID)
{
    if (index < 0 || index >= static_cast<int32_t>(names.size()))
        return AAX_ERROR_INVALID_ARGUMENT;

    // std::next walks the map one step at a time, in sorted ID order.
    parameterID.Set(std::next(names.begin(), index)->first.c_str());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations)
{
    const auto found = parameterID != nullptr ? names.find(parameterID) : names.end();
    // An unknown or null ID answers 0 with success rather than an error.
    numVariations = found != names.end() ? static_cast<int32_t>(found->second.size()) : 0;
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                           int32_t& length)
{
    const auto found = parameterID != nullptr ? names.find(parameterID) : names.end();

    if (found == names.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
        return AAX_ERROR_INVALID_ARGUMENT;

    // Variations run in ascending length. With lengths 4, 8 and 12 stored, index 1 gives the
    // length-8 name.
    const auto& variation = *std::next(found->second.begin(), index);
    length = variation.first;
    name.Set(variation.second.c_str());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length, AAX_IString& name)
{
    const auto found = parameterID != nullptr ? names.find(parameterID) : names.end();

    // Only an exact length matches. With lengths 4 and 8 stored, asking for 6 fails.
    if (found == names.end() || found->second.count(length) == 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    name.Set(found->second.at(length).c_str());
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::ClearParameterNameVariations()
{
    names.clear();
    return AAX_SUCCESS;
}

AAX_Result HostPageTable::ClearNameVariationsForParameter(AAX_CParamID parameterID)
{
    // A null ID is ignored and still reports success.
    if (parameterID != nullptr)
        names.erase(parameterID);

    return AAX_SUCCESS;
}

AAX_Result HostPageTable::SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // Creates the parameter's entry on first use. A second name for the same length replaces the
    // first.
    names[parameterID][length] = name.Get();
    return AAX_SUCCESS;
}

void* HostPageTable::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXPageTableV1 || iid == IID_IAAXPageTableV2)
        return static_cast<AAX_IACFPageTable_V2*>(this);

    return nullptr;
}
