// Wraps a host component descriptor; owns the property maps it hands out. Without the host's version 3 it
// registers every process procedure named by a property map itself (AddProcessProc).
#pragma once

#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IComponentDescriptor.h"

#include <set>

class AAX_VPropertyMap;

// Records the audio, data and procedure fields of one processing component in the host descriptor
// mIComponentDescriptor.
class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    // Throws the integer ACF_E_POINTER when the host answers the factory query with a null factory.
    explicit AAX_VComponentDescriptor(IACFUnknown* host);
    // Deletes the property maps it handed out, so any map from NewPropertyMap or
    // DuplicatePropertyMap must not be used after this descriptor is gone.
    ~AAX_VComponentDescriptor() override;

    AAX_VComponentDescriptor(const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator=(const AAX_VComponentDescriptor&) = delete;

    using AAX_IComponentDescriptor::AddProcessProc_Native;

    AAX_Result Clear() override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate(AAX_CFieldIndex field) override;
    AAX_Result AddClock(AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
    // When no type is given, the port is buffered, per the default argument.
    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                             AAX_EDataInPortType type = AAX_eDataInPortType_Buffered) override;
    AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size,
                              uint32_t options = AAX_ePrivateDataOptions_DefaultOptions) override;
    AAX_Result AddTemporaryData(AAX_CFieldIndex field, uint32_t size) override;
    AAX_Result AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode) override;
    // meterIDs must hold meterCount entries.
    AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           uint32_t channelMask) override;
    AAX_Result AddReservedField(AAX_CFieldIndex field, uint32_t fieldType) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_IPropertyMap* DuplicatePropertyMap(AAX_IPropertyMap* properties) override;
    // Declaring this override would hide the base class's other overloads of the same name. The
    // using-declaration above keeps them callable on this type.
    AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* procID) override;
    AAX_Result AddProcessProc_TI(const char* libraryFile, const char* processProc, AAX_IPropertyMap* properties,
                                 const char* instanceInitProc, const char* backgroundProc,
                                 AAX_CSelector* procID) override;
    // procIDs and procIDsSize default to null and 0. A caller that does not need the selectors of
    // the registered procedures can therefore pass only the property map.
    AAX_Result AddProcessProc(AAX_IPropertyMap* properties, AAX_CSelector* procIDs = nullptr,
                              int32_t procIDsSize = 0) override;

    IACFUnknown* GetIUnknown() const { return mIComponentDescriptor; }

    // The properties that hold procedure pointers (36 to 42).
    static const std::set<AAX_EProperty>& PointerPropertiesUsedByAddProcessProc();

private:
    // This is the path used without the host's version 3. It reads the procedure pointers from the
    // map's properties and registers them one by one.
    AAX_Result ManuallyAddProcessProcs(AAX_IPropertyMap* properties, AAX_CSelector* procIDs, int32_t procIDsSize);

    IACFUnknown* mHost;
    AAX_IACFComponentDescriptor* mIComponentDescriptor = nullptr;
    // Null when the host does not offer the second version.
    AAX_IACFComponentDescriptor_V2* mIComponentDescriptorV2 = nullptr;
    // Null when the host lacks version 3, which is the case in which AddProcessProc falls back to
    // ManuallyAddProcessProcs.
    AAX_IACFComponentDescriptor_V3* mIComponentDescriptorV3 = nullptr;
    // Held in a set, so each owned map is stored once and freed once.
    std::set<AAX_VPropertyMap*> mPropertyMaps;
};
