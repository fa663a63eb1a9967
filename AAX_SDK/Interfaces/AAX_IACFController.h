// The host's controller of a running instance, and its page-table copier, as the host implements them.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

// Only declared here, since the controller uses the string solely through pointers.
class AAX_IString;

// Each getter writes its answer through its pointer argument and returns an AAX_Result, so the
// caller reads the out-value only after checking that result.
class AAX_IACFController : public IACFUnknown
{
public:
    virtual AAX_Result GetEffectID(AAX_IString* effectID) = 0;
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) = 0;
    virtual AAX_Result GetSignalLatency(int32_t* samples) = 0;
    // whichCycleCount is an AAX_EProperty that picks which cycle count is read into cycles.
    virtual AAX_Result GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) = 0;
    virtual AAX_Result GetTODLocation(AAX_CTimeOfDay* location) = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // whichCycleCounts and cycles pair up entry by entry, and numCycleCounts gives how many
    // entries of each are read.
    virtual AAX_Result SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                                     int32_t numCycleCounts) = 0;
    // Delivers size bytes of data to the algorithm's context field.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
    // meterID is an AAX_CTypeID, the same type of identifier that AddMeters on the component
    // descriptor takes; the meter calls below take it the same way.
    virtual AAX_Result GetCurrentMeterValue(AAX_CTypeID meterID, float* value) = 0;
    virtual AAX_Result GetMeterPeakValue(AAX_CTypeID meterID, float* value) = 0;
    virtual AAX_Result ClearMeterPeakValue(AAX_CTypeID meterID) = 0;
    virtual AAX_Result GetMeterCount(uint32_t* count) = 0;
    virtual AAX_Result GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) = 0;
    virtual AAX_Result ClearMeterClipped(AAX_CTypeID meterID) = 0;
    // Writes the context field index of the port through port and the packet itself through
    // packet.
    virtual AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) = 0;

protected:
    // The protected, non-virtual destructor stops callers from deleting the host's object through
    // this interface, so its lifetime is left to the IACFUnknown base.
    ~AAX_IACFController() = default;
};

// Each _V2 or _V3 interface only adds operations and inherits every earlier one, so code holding a
// newer interface can still make all the older calls.
class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    // type is an AAX_CTypeID, such as a four-character AAX_ENotificationEvent code, and data
    // points to size bytes.
    virtual AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result GetHybridSignalLatency(int32_t* samples) = 0;
    virtual AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) = 0;
    virtual AAX_Result GetHostName(AAX_IString* name) = 0;

protected:
    ~AAX_IACFController_V2() = default;
};

class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    virtual AAX_Result GetPlugInTargetPlatform(int32_t* platform) = 0;
    virtual AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) = 0;

protected:
    ~AAX_IACFController_V3() = default;
};

// Copies one of the host's page tables into an empty page table (answering IID_IAAXPageTableV1) that the
// plug-in created through the host's factory.
class AAX_IACFPageTableController : public IACFUnknown
{
public:
    // Names the effect by its manufacturer, product and plug-in IDs; pageTable is the empty table
    // that receives the copy.
    virtual AAX_Result CopyTableForEffect(AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                          AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* pageTable) = 0;
    // Names the effect by its effect ID string and picks the table by layout name.
    virtual AAX_Result CopyTableForLayout(const char* effectID, const char* layoutName, uint32_t tableType,
                                          int32_t tablePageSize, IACFUnknown* pageTable) = 0;

protected:
    ~AAX_IACFPageTableController() = default;
};

class AAX_IACFPageTableController_V2 : public AAX_IACFPageTableController
{
public:
    // Reads the table from the file at pageTableFilePath; encoding says how that path is encoded,
    // and AAX_eTextEncoding_UTF8 is the only value the enumeration has.
    virtual AAX_Result CopyTableForEffectFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                  AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                                  AAX_CPropertyValue plugInID, uint32_t tableType,
                                                  int32_t tablePageSize, IACFUnknown* pageTable) = 0;
    virtual AAX_Result CopyTableForLayoutFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                                  const char* layoutName, uint32_t tableType, int32_t tablePageSize,
                                                  IACFUnknown* pageTable) = 0;

protected:
    ~AAX_IACFPageTableController_V2() = default;
};
