/*
 * Declares the host's component descriptor. It serves every version of the module-facing
 * descriptor interface through its V3 subobject and accumulates a ComponentDescription, which the
 * host reads back through contents.
 */
#pragma once

#include "HostComponent.h"
#include "ModuleDescription.h"

#include <AAX_IACFComponentDescriptor.h>

// The host's algorithm component descriptor (all three versions): records the context record's
// fields and the process procedures with their properties.
class HostComponentDescriptor : public HostComponent<AAX_IACFComponentDescriptor_V3>
{
public:
    // Private identifier through which ownComponent recognises this descriptor behind a module's
    // pointer.
    static constexpr _acfUID ownIID = hostOwnUID(2);

    AAX_Result Clear() override;
    AAX_Result AddReservedField(AAX_CFieldIndex field, uint32_t fieldType) override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate(AAX_CFieldIndex field) override;
    AAX_Result AddClock(AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) override;
    AAX_Result AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode) override;
    AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           uint32_t channelMask) override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, IACFUnknown* properties,
                                     AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* procID) override;
    AAX_Result AddProcessProc_TI(const char* libraryFile, const char* processProc, IACFUnknown* properties,
                                 const char* instanceInitProc, const char* backgroundProc,
                                 AAX_CSelector* procID) override;
    AAX_Result AddTemporaryData(AAX_CFieldIndex field, uint32_t size) override;
    AAX_Result AddProcessProc(IACFUnknown* properties, AAX_CSelector* procIDs, int32_t procIDsSize) override;

    // Returns a reference into the live description. It therefore reflects later Add and Clear
    // calls and is valid only while the descriptor exists.
    const ComponentDescription& contents() const noexcept { return description; }

protected:
    void* findInterface(const acfIID& iid) override;

private:
    // Common path for indexed fields; it refuses negative and duplicate indices.
    AAX_Result addField(FieldDescription field);
    // Assigns the next process-wide selector to the procedure and returns that selector.
    AAX_CSelector addProcedure(ProcessProcDescription procedure);

    // The only state; Clear resets it to empty.
    ComponentDescription description;
};
