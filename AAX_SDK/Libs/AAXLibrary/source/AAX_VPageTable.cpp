/*
 * Wraps a host page table through its V1 and V2 interfaces. Each interface is queried from the
 * object passed in and holds its own reference. V1 calls manage pages and map parameter IDs to
 * page slots; V2 calls manage per-parameter name variations. Every call forwards to its version. A
 * missing interface of either version gives AAX_ERROR_UNIMPLEMENTED, including V1, unlike the
 * other wrappers.
 */
#include "AAX_VPageTable.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"

using AAX::Forward;
using Host = AAX_IACFPageTable;
using HostV2 = AAX_IACFPageTable_V2;

// The passed object is only queried, not stored, so the caller keeps and must release its own
// reference, as CopyTable does.
AAX_VPageTable::AAX_VPageTable(IACFUnknown* pageTable)
    : mIPageTable(AAX::QueryHostInterface<Host>(pageTable, IID_IAAXPageTableV1)),
      mIPageTableV2(AAX::QueryHostInterface<HostV2>(pageTable, IID_IAAXPageTableV2))
{
}

AAX_VPageTable::~AAX_VPageTable()
{
    // Releases V2 then V1, the reverse of the query order.
    AAX::ReleaseHostInterface(mIPageTableV2);
    AAX::ReleaseHostInterface(mIPageTable);
}

AAX_Result AAX_VPageTable::Clear() { return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::Clear); }

// The result is written through the isEmpty reference by the host call.
AAX_Result AAX_VPageTable::Empty(AAX_CBoolean& isEmpty) const
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::Empty, isEmpty);
}

AAX_Result AAX_VPageTable::GetNumPages(int32_t& numPages) const
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::GetNumPages, numPages);
}

AAX_Result AAX_VPageTable::InsertPage(int32_t page)
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::InsertPage, page);
}

AAX_Result AAX_VPageTable::RemovePage(int32_t page)
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::RemovePage, page);
}

// Reports how many parameter IDs are mapped on the given page.
AAX_Result AAX_VPageTable::GetNumMappedParameterIDs(int32_t page, int32_t& numIDs) const
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::GetNumMappedParameterIDs, page, numIDs);
}

AAX_Result AAX_VPageTable::ClearMappedParameter(int32_t page, int32_t slot)
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::ClearMappedParameter, page, slot);
}

// The host writes the mapped ID at page and slot into parameterID.
AAX_Result AAX_VPageTable::GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID) const
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::GetMappedParameterID, page, slot, parameterID);
}

AAX_Result AAX_VPageTable::MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot)
{
    return Forward(mIPageTable, AAX_ERROR_UNIMPLEMENTED, &Host::MapParameterID, parameterID, page, slot);
}

// The name-variation calls below need V2.
AAX_Result AAX_VPageTable::GetNumParametersWithNameVariations(int32_t& numParameters) const
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetNumParametersWithNameVariations, numParameters);
}

// Index runs over the parameters reported by GetNumParametersWithNameVariations.
AAX_Result AAX_VPageTable::GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID) const
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetNameVariationParameterIDAtIndex, index,
                   parameterID);
}

AAX_Result AAX_VPageTable::GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations) const
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetNumNameVariationsForParameter, parameterID,
                   numVariations);
}

// Both the variation text and its length are written through the references.
AAX_Result AAX_VPageTable::GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                            int32_t& length) const
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetParameterNameVariationAtIndex, parameterID,
                   index, name, length);
}

// Looks up the variation stored for the given length and writes it to name.
AAX_Result AAX_VPageTable::GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length,
                                                             AAX_IString& name) const
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetParameterNameVariationOfLength, parameterID,
                   length, name);
}

// Clears variations for all parameters, while ClearNameVariationsForParameter affects only one.
AAX_Result AAX_VPageTable::ClearParameterNameVariations()
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::ClearParameterNameVariations);
}

AAX_Result AAX_VPageTable::ClearNameVariationsForParameter(AAX_CParamID parameterID)
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::ClearNameVariationsForParameter, parameterID);
}

// Stores name as the variation of parameterID for the given length.
AAX_Result AAX_VPageTable::SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length)
{
    return Forward(mIPageTableV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::SetParameterNameVariation, parameterID, name,
                   length);
}
