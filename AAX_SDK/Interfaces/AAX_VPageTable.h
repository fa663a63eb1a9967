// Wraps a host page table in every version the host offers.
#pragma once

#include "AAX_IACFPageTable.h"
#include "AAX_IPageTable.h"

// Pages are numbered and each has numbered slots that map to parameter IDs. Apart from that, each
// parameter can carry name variations keyed by length.
class AAX_VPageTable : public AAX_IPageTable
{
public:
    explicit AAX_VPageTable(IACFUnknown* pageTable);
    ~AAX_VPageTable() override;

    AAX_VPageTable(const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator=(const AAX_VPageTable&) = delete;

    AAX_Result Clear() override;
    // The answer goes into the reference, and the return value reports only success or failure.
    AAX_Result Empty(AAX_CBoolean& isEmpty) const override;
    AAX_Result GetNumPages(int32_t& numPages) const override;
    AAX_Result InsertPage(int32_t page) override;
    AAX_Result RemovePage(int32_t page) override;
    AAX_Result GetNumMappedParameterIDs(int32_t page, int32_t& numIDs) const override;
    AAX_Result ClearMappedParameter(int32_t page, int32_t slot) override;
    // Writes the ID mapped at that page and slot into parameterID.
    AAX_Result GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID) const override;
    AAX_Result MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot) override;
    AAX_Result GetNumParametersWithNameVariations(int32_t& numParameters) const override;
    // index pairs with the count from GetNumParametersWithNameVariations.
    AAX_Result GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID) const override;
    AAX_Result GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations) const override;
    // Returns both the variation text and the length it was stored under. That length is the key
    // GetParameterNameVariationOfLength takes.
    AAX_Result GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                int32_t& length) const override;
    AAX_Result GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length,
                                                 AAX_IString& name) const override;
    AAX_Result ClearParameterNameVariations() override;
    AAX_Result ClearNameVariationsForParameter(AAX_CParamID parameterID) override;
    // Stores name under length for the parameter. ClearNameVariationsForParameter removes all of
    // one parameter's variations, and ClearParameterNameVariations removes them for every
    // parameter.
    AAX_Result SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length) override;

    // True when the host table answered at least the first version.
    bool IsSupported() const { return mIPageTable != nullptr; }

private:
    AAX_IACFPageTable* mIPageTable = nullptr;
    // Null when the host table lacks version 2. IsSupported does not check it.
    AAX_IACFPageTable_V2* mIPageTableV2 = nullptr;
};
