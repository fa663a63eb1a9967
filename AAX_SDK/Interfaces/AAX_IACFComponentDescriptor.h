// The host's algorithm component descriptor (AAXCompID_AAXComponentDescriptor), as the host implements it.
// The Add... operations declare the fields of the algorithm's context record by index.
#pragma once

#include "AAX_Enums.h"
#include "AAX_IDma.h"
#include "ACF/ACFComponentModel.h"

// Called by the host when an instance joins, leaves or is reset; context is the instance's context record.
using AAX_CInstanceInitProc = int32_t(AAX_CALLBACK*)(const void* context, AAX_EComponentInstanceInitAction action);

class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result Clear() = 0;
    virtual AAX_Result AddReservedField(AAX_CFieldIndex field, uint32_t fieldType) = 0;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
    virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) = 0;
    virtual AAX_Result AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode) = 0;
    virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask) = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, IACFUnknown* properties,
                                             AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                             AAX_CSelector* procID) = 0;
    virtual AAX_Result AddProcessProc_TI(const char* libraryFile, const char* processProc, IACFUnknown* properties,
                                         const char* instanceInitProc, const char* backgroundProc,
                                         AAX_CSelector* procID) = 0;

protected:
    ~AAX_IACFComponentDescriptor() = default;
};

class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    virtual AAX_Result AddTemporaryData(AAX_CFieldIndex field, uint32_t size) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

class AAX_IACFComponentDescriptor_V3 : public AAX_IACFComponentDescriptor_V2
{
public:
    // Registers every procedure the properties name (pointer properties 36 to 42 and the plug-in IDs 13 to 15);
    // writes up to procIDsSize identifiers followed by 0.
    virtual AAX_Result AddProcessProc(IACFUnknown* properties, AAX_CSelector* procIDs, int32_t procIDsSize) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V3() = default;
};
