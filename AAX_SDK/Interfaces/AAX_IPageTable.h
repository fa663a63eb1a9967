// A control-surface page table as the plug-in side sees it.
#pragma once

#include "AAX.h"

class AAX_IString;

// Parameters are placed by page and slot. Name variations hold shorter names for a parameter, each
// tagged with its length.
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    virtual AAX_Result Clear() = 0;
    // Out-values come back through references rather than pointers, so there is no null
    // out-argument to handle.
    virtual AAX_Result Empty(AAX_CBoolean& isEmpty) const = 0;
    virtual AAX_Result GetNumPages(int32_t& numPages) const = 0;
    virtual AAX_Result InsertPage(int32_t page) = 0;
    virtual AAX_Result RemovePage(int32_t page) = 0;
    virtual AAX_Result GetNumMappedParameterIDs(int32_t page, int32_t& numIDs) const = 0;
    virtual AAX_Result ClearMappedParameter(int32_t page, int32_t slot) = 0;
    virtual AAX_Result GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID) const = 0;
    // Places parameterID in one slot of one page; ClearMappedParameter empties that slot again.
    virtual AAX_Result MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot) = 0;
    virtual AAX_Result GetNumParametersWithNameVariations(int32_t& numParameters) const = 0;
    virtual AAX_Result GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID) const = 0;
    virtual AAX_Result GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations) const = 0;
    // index runs over one parameter's variations, and length receives the length of the variation
    // found.
    virtual AAX_Result GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                        int32_t& length) const = 0;
    // Looks up a variation by its length rather than by position.
    virtual AAX_Result GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length,
                                                         AAX_IString& name) const = 0;
    virtual AAX_Result ClearParameterNameVariations() = 0;
    virtual AAX_Result ClearNameVariationsForParameter(AAX_CParamID parameterID) = 0;
    virtual AAX_Result SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length) = 0;
};
