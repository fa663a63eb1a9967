// Wraps the host's controller in every version the host offers, and its page-table copier.
#pragma once

#include "AAX_IACFController.h"
#include "AAX_IController.h"

class AAX_IACFPageTable_V2;
class IACFComponentFactory;

// Each call goes to whichever held host controller version provides it. The page-table copies are
// built on empty tables from mComponentFactory.
class AAX_VController : public AAX_IController
{
public:
    explicit AAX_VController(IACFUnknown* host);
    ~AAX_VController() override;

    AAX_VController(const AAX_VController&) = delete;
    AAX_VController& operator=(const AAX_VController&) = delete;

    AAX_Result GetEffectID(AAX_IString* effectID) const override;
    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetSignalLatency(int32_t* samples) const override;
    // whichCycleCount picks which cycle-count property to read, and the count is written into
    // cycles.
    AAX_Result GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) const override;
    AAX_Result GetTODLocation(AAX_CTimeOfDay* location) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    // whichCycleCounts and cycles are parallel arrays of numCycleCounts entries each, pairing
    // property i with value i.
    AAX_Result SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                             int32_t numCycleCounts) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
    AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) override;
    // This overload sends a notification that carries only its type, with no payload.
    AAX_Result SendNotification(AAX_CTypeID type) override;
    AAX_Result GetCurrentMeterValue(AAX_CTypeID meterID, float* value) const override;
    AAX_Result GetMeterPeakValue(AAX_CTypeID meterID, float* value) const override;
    AAX_Result ClearMeterPeakValue(AAX_CTypeID meterID) const override;
    AAX_Result GetMeterCount(uint32_t* count) const override;
    AAX_Result GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) const override;
    AAX_Result ClearMeterClipped(AAX_CTypeID meterID) const override;
    // Both arguments are outputs: the port the packet arrived on, and the packet itself.
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override;
    AAX_Result GetHybridSignalLatency(int32_t* samples) const override;
    AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) const override;
    AAX_Result GetHostName(AAX_IString* name) const override;
    AAX_Result GetPlugInTargetPlatform(int32_t* platform) const override;
    AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) const override;
    // Names the effect by three numeric IDs (manufacturer, product, plug-in), where
    // CreateTableCopyForLayout names it by its string effect ID.
    AAX_IPageTable* CreateTableCopyForEffect(AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                             AAX_CPropertyValue plugInID, uint32_t tableType,
                                             int32_t tablePageSize) const override;
    // Picks a layout by name within the effect given by its string ID.
    AAX_IPageTable* CreateTableCopyForLayout(const char* effectID, const char* layoutName, uint32_t tableType,
                                             int32_t tablePageSize) const override;
    // The FromFile forms read the table from pageTableFilePath, with encoding stating how that
    // file's text is encoded.
    AAX_IPageTable* CreateTableCopyForEffectFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                     AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                                     AAX_CPropertyValue plugInID, uint32_t tableType,
                                                     int32_t tablePageSize) const override;
    // Unlike the effect file form, this one names only the layout and takes no effect IDs.
    AAX_IPageTable* CreateTableCopyForLayoutFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                     const char* layoutName, uint32_t tableType,
                                                     int32_t tablePageSize) const override;

private:
    // Creates an empty host page table, lets copy fill it and wraps it; null on any failure. With a copier, copy
    // is called even when no table could be made (with null), so the host hears of every request.
    template <typename Copy> AAX_IPageTable* CopyTable(bool copierAvailable, Copy copy) const;
    // An empty page table from the host's factory, with one reference; null without one.
    AAX_IACFPageTable_V2* NewHostPageTable() const;

    // Each version pointer is held on its own and stays null when the host does not offer that
    // version, so any call needing a later version must check it first.
    AAX_IACFController* mIController = nullptr;
    AAX_IACFController_V2* mIControllerV2 = nullptr;
    AAX_IACFController_V3* mIControllerV3 = nullptr;
    AAX_IACFPageTableController* mIPageTableController = nullptr;
    AAX_IACFPageTableController_V2* mIPageTableControllerV2 = nullptr;
    // The host factory that NewHostPageTable uses to make the empty tables the copiers fill. When
    // it is null, no table can be made.
    IACFComponentFactory* mComponentFactory = nullptr;
};
