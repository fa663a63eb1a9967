// The host's controller of a running instance as the plug-in side sees it.
#pragma once

#include "AAX_Enums.h"

class AAX_IPageTable;
class AAX_IString;

// Handed to a running instance. Its getters report the instance's sample rate, stem formats,
// latency, meters and host facts; its setters and posts send changes back.
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;

    virtual AAX_Result GetEffectID(AAX_IString* effectID) const = 0;
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    // Latency is counted in samples, and SetSignalLatency reports a new value; 64 samples at 48000
    // Hz is about 1.33 ms.
    virtual AAX_Result GetSignalLatency(int32_t* samples) const = 0;
    virtual AAX_Result GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) const = 0;
    virtual AAX_Result GetTODLocation(AAX_CTimeOfDay* location) const = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // whichCycleCounts and cycles are parallel arrays of numCycleCounts entries, where entry i of
    // cycles is the count for property i.
    virtual AAX_Result SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                                     int32_t numCycleCounts) = 0;
    // field names a data-in port added with AAX_IComponentDescriptor::AddDataInPort, which
    // declared a packetSize for each packet. size is in bytes.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
    virtual AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result SendNotification(AAX_CTypeID type) = 0; // no data
    // Meter calls take the identifiers given to AddMeters. The peak value and the clipped flag
    // each have their own Clear call to reset them.
    virtual AAX_Result GetCurrentMeterValue(AAX_CTypeID meterID, float* value) const = 0;
    virtual AAX_Result GetMeterPeakValue(AAX_CTypeID meterID, float* value) const = 0;
    virtual AAX_Result ClearMeterPeakValue(AAX_CTypeID meterID) const = 0;
    virtual AAX_Result GetMeterCount(uint32_t* count) const = 0;
    virtual AAX_Result GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) const = 0;
    virtual AAX_Result ClearMeterClipped(AAX_CTypeID meterID) const = 0;
    // Reports the next MIDI packet together with the port it arrived on.
    virtual AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) = 0;
    virtual AAX_Result GetHybridSignalLatency(int32_t* samples) const = 0;
    virtual AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) const = 0;
    virtual AAX_Result GetHostName(AAX_IString* name) const = 0;
    virtual AAX_Result GetPlugInTargetPlatform(int32_t* platform) const = 0;
    virtual AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) const = 0;

    // Copies of the host's page tables, owned by the caller; null when the host cannot make one.
    virtual AAX_IPageTable* CreateTableCopyForEffect(AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                                     AAX_CPropertyValue plugInID, uint32_t tableType,
                                                     int32_t tablePageSize) const = 0;
    // The returned table must be deleted by the caller. AAX_IPageTable's public virtual destructor
    // makes that delete reach the implementing class, and deleting a null result does nothing.
    virtual AAX_IPageTable* CreateTableCopyForLayout(const char* effectID, const char* layoutName, uint32_t tableType,
                                                     int32_t tablePageSize) const = 0;
    // Same as the two calls above, but the table is read from the file at pageTableFilePath and
    // decoded with encoding.
    virtual AAX_IPageTable* CreateTableCopyForEffectFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                             AAX_CPropertyValue manufacturerID,
                                                             AAX_CPropertyValue productID, AAX_CPropertyValue plugInID,
                                                             uint32_t tableType, int32_t tablePageSize) const = 0;
    virtual AAX_IPageTable* CreateTableCopyForLayoutFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                             const char* layoutName, uint32_t tableType,
                                                             int32_t tablePageSize) const = 0;
};
