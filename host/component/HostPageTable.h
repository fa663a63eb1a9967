/*
 * Declares a control-surface page table held entirely in standard containers: one vector entry per
 * page and one map entry per named parameter. The private hasPage is the bound check shared by
 * every page call except InsertPage, which also allows the index one past the end.
 */
#pragma once

#include "HostComponent.h"

#include <AAX_IACFPageTable.h>

#include <map>
#include <string>
#include <vector>

// A control-surface page table (both versions): pages of slots mapped to parameter identifiers,
// and short name variations of parameters by length.
class HostPageTable : public HostComponent<AAX_IACFPageTable_V2>
{
public:
    AAX_Result Clear() override;
    AAX_Result Empty(AAX_CBoolean& isEmpty) override;
    AAX_Result GetNumPages(int32_t& numPages) override;
    AAX_Result InsertPage(int32_t page) override;
    AAX_Result RemovePage(int32_t page) override;
    AAX_Result GetNumMappedParameterIDs(int32_t page, int32_t& numIDs) override;
    AAX_Result ClearMappedParameter(int32_t page, int32_t slot) override;
    AAX_Result GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID) override;
    AAX_Result MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot) override;

    AAX_Result GetNumParametersWithNameVariations(int32_t& numParameters) override;
    AAX_Result GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID) override;
    AAX_Result GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations) override;
    AAX_Result GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                int32_t& length) override;
    AAX_Result GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length, AAX_IString& name) override;
    AAX_Result ClearParameterNameVariations() override;
    AAX_Result ClearNameVariationsForParameter(AAX_CParamID parameterID) override;
    AAX_Result SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length) override;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    // Valid pages run from 0 to count−1, and any negative index is out.
    bool hasPage(int32_t page) const noexcept { return page >= 0 && page < static_cast<int32_t>(pages.size()); }

    // Slot keys may be sparse, so a page's size is its number of mapped slots.
    std::vector<std::map<int32_t, std::string>> pages;           // slot -> parameter identifier
    // Keys are std::string, so each ID is copied and compared by its characters, not by its
    // pointer.
    std::map<std::string, std::map<int32_t, std::string>> names; // parameter -> length -> name
};
