// An algorithm component as the plug-in side describes it: the fields of its context record, its
// property maps and its process procedures.
#pragma once

#include "AAX_IACFComponentDescriptor.h"

class AAX_IPropertyMap;

// Each Add call binds a field index of the algorithm's context record to one kind of data: for
// example, AddAudioIn(0) and AddAudioOut(1) make fields 0 and 1 the audio fields. Clear drops
// everything described so far.
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    virtual AAX_Result Clear() = 0;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
    // packetSize is the byte size of each packet. Packets reach the port through
    // AAX_IController::PostPacket, using the same field index.
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                     AAX_EDataInPortType type = AAX_eDataInPortType_Buffered) = 0;
    virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
    // size is the byte count of the per-instance block; AAX_IACFEffectParameters::ResetFieldData
    // is later called with that field, a pointer and a size to initialise it.
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size,
                                      uint32_t options = AAX_ePrivateDataOptions_DefaultOptions) = 0;
    virtual AAX_Result AddTemporaryData(AAX_CFieldIndex field, uint32_t size) = 0;
    virtual AAX_Result AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode) = 0;
    // meterIDs points to meterCount identifiers, and all of those meters are held in this one
    // field.
    virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask) = 0;
    virtual AAX_Result AddReservedField(AAX_CFieldIndex field, uint32_t fieldType) = 0;
    // Maps owned by this descriptor.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    // Returns a new map owned by this descriptor, built from properties.
    virtual AAX_IPropertyMap* DuplicatePropertyMap(AAX_IPropertyMap* properties) = 0;
    // procID, when given, receives the selector assigned to this procedure.
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                             AAX_CSelector* procID) = 0;
    // Names the procedures by string within libraryFile rather than by function pointer.
    virtual AAX_Result AddProcessProc_TI(const char* libraryFile, const char* processProc, AAX_IPropertyMap* properties,
                                         const char* instanceInitProc, const char* backgroundProc,
                                         AAX_CSelector* procID) = 0;
    // procIDs, with room for procIDsSize entries, receives selectors when given; the defaults ask
    // for none.
    virtual AAX_Result AddProcessProc(AAX_IPropertyMap* properties, AAX_CSelector* procIDs = nullptr,
                                      int32_t procIDsSize = 0) = 0;

    // Typed front end: a process procedure over the algorithm's own context record type.
    template <typename Context>
    AAX_Result AddProcessProc_Native(
        void(AAX_CALLBACK* processProc)(Context* const instancesBegin[], const void* const instancesEnd),
        AAX_IPropertyMap* properties = nullptr,
        int32_t(AAX_CALLBACK* instanceInitProc)(const Context*, AAX_EComponentInstanceInitAction) = nullptr,
        AAX_CBackgroundProc backgroundProc = nullptr, AAX_CSelector* procID = nullptr)
    {
        // The casts change only the declared type of the two procedures. The host calls
        // processProc with a range of instance pointers from instancesBegin up to instancesEnd.
        // Each points to a record laid out by the Add calls above, so Context must match that
        // layout field for field.
        return AddProcessProc_Native(reinterpret_cast<AAX_CProcessProc>(processProc), properties,
                                     reinterpret_cast<AAX_CInstanceInitProc>(instanceInitProc), backgroundProc, procID);
    }
};
