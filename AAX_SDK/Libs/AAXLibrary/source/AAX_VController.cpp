/*
 * Wraps the host controller a plug-in uses at run time. Each getter or setter forwards to the
 * lowest controller version that has the call. A missing V1 gives AAX_ERROR_NULL_OBJECT; a missing
 * V2 or V3 gives AAX_ERROR_UNIMPLEMENTED. Page-table copies follow a fixed path: NewHostPageTable
 * has the component factory create an empty host table, CopyTable lets a page-table controller
 * fill it, and the filled table is returned wrapped in an AAX_VPageTable.
 */
#include "AAX_VController.h"

#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_IACFPageTable.h"
#include "AAX_VPageTable.h"

using AAX::Forward;
using Host = AAX_IACFController;
using HostV2 = AAX_IACFController_V2;
using HostV3 = AAX_IACFController_V3;

// Each interface is queried from the host on its own, so any of them may be null regardless of the
// others, and each method checks only the one it uses.
AAX_VController::AAX_VController(IACFUnknown* host)
    : mIController(AAX::QueryHostInterface<Host>(host, IID_IAAXControllerV1)),
      mIControllerV2(AAX::QueryHostInterface<HostV2>(host, IID_IAAXControllerV2)),
      mIControllerV3(AAX::QueryHostInterface<HostV3>(host, IID_IAAXControllerV3)),
      mIPageTableController(AAX::QueryHostInterface<AAX_IACFPageTableController>(host, IID_IAAXPageTableController)),
      mIPageTableControllerV2(
          AAX::QueryHostInterface<AAX_IACFPageTableController_V2>(host, IID_IAAXPageTableControllerV2)),
      mComponentFactory(AAX::QueryHostInterface<IACFComponentFactory>(host, IID_IACFComponentFactory))
{
}

// Interfaces are released in the reverse of their acquisition order.
AAX_VController::~AAX_VController()
{
    AAX::ReleaseHostInterface(mComponentFactory);
    AAX::ReleaseHostInterface(mIPageTableControllerV2);
    AAX::ReleaseHostInterface(mIPageTableController);
    AAX::ReleaseHostInterface(mIControllerV3);
    AAX::ReleaseHostInterface(mIControllerV2);
    AAX::ReleaseHostInterface(mIController);
}

AAX_Result AAX_VController::GetEffectID(AAX_IString* effectID) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetEffectID, effectID);
}

AAX_Result AAX_VController::GetSampleRate(AAX_CSampleRate* sampleRate) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetSampleRate, sampleRate);
}

AAX_Result AAX_VController::GetInputStemFormat(AAX_EStemFormat* format) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetInputStemFormat, format);
}

AAX_Result AAX_VController::GetOutputStemFormat(AAX_EStemFormat* format) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetOutputStemFormat, format);
}

AAX_Result AAX_VController::GetSignalLatency(int32_t* samples) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetSignalLatency, samples);
}

AAX_Result AAX_VController::GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetCycleCount, whichCycleCount, cycles);
}

AAX_Result AAX_VController::GetTODLocation(AAX_CTimeOfDay* location) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetTODLocation, location);
}

AAX_Result AAX_VController::SetSignalLatency(int32_t samples)
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::SetSignalLatency, samples);
}

AAX_Result AAX_VController::SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                                          int32_t numCycleCounts)
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::SetCycleCount, whichCycleCounts, cycles, numCycleCounts);
}

AAX_Result AAX_VController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::PostPacket, field, data, size);
}

AAX_Result AAX_VController::SendNotification(AAX_CTypeID type, const void* data, uint32_t size)
{
    return Forward(mIControllerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::SendNotification, type, data, size);
}

// The payload-free overload sends a null pointer and a size of 0. Both are typed explicitly so
// they match the data and size parameters when passed through Forward.
AAX_Result AAX_VController::SendNotification(AAX_CTypeID type)
{
    return Forward(mIControllerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::SendNotification, type,
                   static_cast<const void*>(nullptr), 0u);
}

AAX_Result AAX_VController::GetCurrentMeterValue(AAX_CTypeID meterID, float* value) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetCurrentMeterValue, meterID, value);
}

AAX_Result AAX_VController::GetMeterPeakValue(AAX_CTypeID meterID, float* value) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetMeterPeakValue, meterID, value);
}

AAX_Result AAX_VController::ClearMeterPeakValue(AAX_CTypeID meterID) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::ClearMeterPeakValue, meterID);
}

AAX_Result AAX_VController::GetMeterCount(uint32_t* count) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetMeterCount, count);
}

AAX_Result AAX_VController::GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetMeterClipped, meterID, clipped);
}

AAX_Result AAX_VController::ClearMeterClipped(AAX_CTypeID meterID) const
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::ClearMeterClipped, meterID);
}

AAX_Result AAX_VController::GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet)
{
    return Forward(mIController, AAX_ERROR_NULL_OBJECT, &Host::GetNextMIDIPacket, port, packet);
}

AAX_Result AAX_VController::GetHybridSignalLatency(int32_t* samples) const
{
    return Forward(mIControllerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetHybridSignalLatency, samples);
}

AAX_Result AAX_VController::GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) const
{
    // Unlike the other V2 calls, this one writes 0 to *timestamp before returning
    // AAX_ERROR_UNIMPLEMENTED, so timestamp must be non-null even on a host without V2.
    if (mIControllerV2 == nullptr)
    {
        *timestamp = 0;
        return AAX_ERROR_UNIMPLEMENTED;
    }
    return mIControllerV2->GetCurrentAutomationTimestamp(timestamp);
}

AAX_Result AAX_VController::GetHostName(AAX_IString* name) const
{
    return Forward(mIControllerV2, AAX_ERROR_UNIMPLEMENTED, &HostV2::GetHostName, name);
}

// Target-platform and AudioSuite queries exist only on V3.
AAX_Result AAX_VController::GetPlugInTargetPlatform(int32_t* platform) const
{
    return Forward(mIControllerV3, AAX_ERROR_UNIMPLEMENTED, &HostV3::GetPlugInTargetPlatform, platform);
}

AAX_Result AAX_VController::GetIsAudioSuite(AAX_CBoolean* isAudioSuite) const
{
    return Forward(mIControllerV3, AAX_ERROR_UNIMPLEMENTED, &HostV3::GetIsAudioSuite, isAudioSuite);
}

// The caller receives a new host page table holding one reference that it must release. The result
// is null when there is no factory or creation fails.
AAX_IACFPageTable_V2* AAX_VController::NewHostPageTable() const
{
    if (mComponentFactory == nullptr)
        return nullptr;
    void* created = nullptr;
    if (mComponentFactory->CreateComponent(AAXCompID_PageTable, nullptr, IID_IAAXPageTableV2, &created) == ACF_OK)
        return static_cast<AAX_IACFPageTable_V2*>(created);
    // If creation fails but an object was still written out, it is released so that it does not
    // leak.
    if (created != nullptr)
        static_cast<AAX_IACFPageTable_V2*>(created)->Release(); // a refusal that still handed something out
    return nullptr;
}

// No table is created when the needed page-table controller is absent. The copy runs before the
// null check, and its result is then ignored when no table exists. The wrapper queries its own
// interface references, so the creation reference is released in every case. On success the
// wrapper holds the only references; on failure the table is freed and null is returned.
template <typename Copy> AAX_IPageTable* AAX_VController::CopyTable(bool copierAvailable, Copy copy) const
{
    if (!copierAvailable)
        return nullptr;
    AAX_IACFPageTable_V2* table = NewHostPageTable();
    const AAX_Result copied = copy(table);
    if (table == nullptr)
        return nullptr;
    AAX_IPageTable* wrapper = nullptr;
    if (copied == AAX_SUCCESS)
        wrapper = new AAX_VPageTable(table); // takes its own references
    table->Release();
    return wrapper;
}

// Copies made by effect or by layout need the V1 page-table controller. The lambda captures by
// reference and is used only during the CopyTable call.
AAX_IPageTable* AAX_VController::CreateTableCopyForEffect(AAX_CPropertyValue manufacturerID,
                                                          AAX_CPropertyValue productID, AAX_CPropertyValue plugInID,
                                                          uint32_t tableType, int32_t tablePageSize) const
{
    return CopyTable(mIPageTableController != nullptr, [&](IACFUnknown* table) {
        return mIPageTableController->CopyTableForEffect(manufacturerID, productID, plugInID, tableType, tablePageSize,
                                                         table);
    });
}

AAX_IPageTable* AAX_VController::CreateTableCopyForLayout(const char* effectID, const char* layoutName,
                                                          uint32_t tableType, int32_t tablePageSize) const
{
    return CopyTable(mIPageTableController != nullptr, [&](IACFUnknown* table) {
        return mIPageTableController->CopyTableForLayout(effectID, layoutName, tableType, tablePageSize, table);
    });
}

// Copies read from a page-table file need the V2 page-table controller; without it, CopyTable
// returns null at once.
AAX_IPageTable* AAX_VController::CreateTableCopyForEffectFromFile(
    const char* pageTableFilePath, AAX_ETextEncoding encoding, AAX_CPropertyValue manufacturerID,
    AAX_CPropertyValue productID, AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize) const
{
    return CopyTable(mIPageTableControllerV2 != nullptr, [&](IACFUnknown* table) {
        return mIPageTableControllerV2->CopyTableForEffectFromFile(
            pageTableFilePath, encoding, manufacturerID, productID, plugInID, tableType, tablePageSize, table);
    });
}

AAX_IPageTable* AAX_VController::CreateTableCopyForLayoutFromFile(const char* pageTableFilePath,
                                                                  AAX_ETextEncoding encoding, const char* layoutName,
                                                                  uint32_t tableType, int32_t tablePageSize) const
{
    return CopyTable(mIPageTableControllerV2 != nullptr, [&](IACFUnknown* table) {
        return mIPageTableControllerV2->CopyTableForLayoutFromFile(pageTableFilePath, encoding, layoutName, tableType,
                                                                   tablePageSize, table);
    });
}
