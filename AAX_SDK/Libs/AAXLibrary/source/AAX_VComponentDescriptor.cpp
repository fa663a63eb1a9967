/*
 * Wraps a host-side component descriptor behind its versioned interfaces. The constructor has the
 * host create the V1 object and queries V2 and V3 from that object, so V2 and V3 can be present
 * only when V1 is. Most calls forward to V1; the extra calls check their own version first.
 * Property maps handed out by NewPropertyMap belong to this descriptor until its destructor runs.
 * AddProcessProc uses the V3 single-call registration when the host offers it. Otherwise it falls
 * back to ManuallyAddProcessProcs, which reads the procedure entries from the map and registers
 * them one by one through V1.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_Assert.h"
#include "AAX_ComponentHelpers.h"
#include "AAX_Errors.h"
#include "AAX_VPropertyMap.h"

#include <vector>

// Members initialize in declaration order, and the V2 and V3 queries read mIComponentDescriptor,
// so that member must be declared before them.
AAX_VComponentDescriptor::AAX_VComponentDescriptor(IACFUnknown* host)
    : mHost(host), mIComponentDescriptor(AAX::CreateHostComponent<AAX_IACFComponentDescriptor>(
                       host, AAXCompID_AAXComponentDescriptor, IID_IAAXComponentDescriptorV1)),
      mIComponentDescriptorV2(AAX::QueryHostInterface<AAX_IACFComponentDescriptor_V2>(mIComponentDescriptor,
                                                                                      IID_IAAXComponentDescriptorV2)),
      mIComponentDescriptorV3(
          AAX::QueryHostInterface<AAX_IACFComponentDescriptor_V3>(mIComponentDescriptor, IID_IAAXComponentDescriptorV3))
{
    // The AddRef balances the ReleaseHostInterface of mHost in the destructor; mHost is also
    // passed to AAX_VPropertyMap::Create for every map made here.
    if (mHost != nullptr)
        mHost->AddRef();
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor()
{
    // Owned maps are deleted before any interface or the host reference is released, so a map is
    // never left holding a host that has already been let go.
    for (AAX_VPropertyMap* map : mPropertyMaps)
        delete map;
    AAX::ReleaseHostInterface(mIComponentDescriptorV3);
    AAX::ReleaseHostInterface(mIComponentDescriptorV2);
    AAX::ReleaseHostInterface(mIComponentDescriptor);
    AAX::ReleaseHostInterface(mHost);
}

// The set lists the seven pointer properties that ManuallyAddProcessProcs reads: three native
// procedure pointers and four TI entries. As a function-local static, it is built once on the
// first call and shared by all callers.
const std::set<AAX_EProperty>& AAX_VComponentDescriptor::PointerPropertiesUsedByAddProcessProc()
{
    static const std::set<AAX_EProperty> properties{
        AAX_eProperty_NativeProcessProc, AAX_eProperty_NativeInstanceInitProc, AAX_eProperty_NativeBackgroundProc,
        AAX_eProperty_TIDLLFileName,     AAX_eProperty_TIProcessProc,          AAX_eProperty_TIInstanceInitProc,
        AAX_eProperty_TIBackgroundProc};
    return properties;
}

// Forward gets AAX_ERROR_NULL_OBJECT as the result to return when there is no V1 interface; every
// V1 call below uses that same fallback.
AAX_Result AAX_VComponentDescriptor::Clear()
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::Clear);
}
AAX_Result AAX_VComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddAudioIn, field);
}
AAX_Result AAX_VComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddAudioOut, field);
}
AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT,
                        &AAX_IACFComponentDescriptor::AddAudioBufferLength, field);
}
AAX_Result AAX_VComponentDescriptor::AddSampleRate(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddSampleRate,
                        field);
}
AAX_Result AAX_VComponentDescriptor::AddClock(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddClock, field);
}
AAX_Result AAX_VComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddSideChainIn,
                        field);
}
AAX_Result AAX_VComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddDataInPort,
                        field, packetSize, type);
}
AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddAuxOutputStem,
                        field, stemFormat, name);
}
AAX_Result AAX_VComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddPrivateData,
                        field, size, options);
}
AAX_Result AAX_VComponentDescriptor::AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddDmaInstance,
                        field, mode);
}
AAX_Result AAX_VComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddMeters, field,
                        meterIDs, meterCount);
}
AAX_Result AAX_VComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                 uint32_t channelMask)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddMIDINode, field,
                        type, name, channelMask);
}
AAX_Result AAX_VComponentDescriptor::AddReservedField(AAX_CFieldIndex field, uint32_t fieldType)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddReservedField,
                        field, fieldType);
}
// The map is passed through AAX::HostObjectOf rather than as the wrapper pointer; the host writes
// the new selector to procID.
AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                                           AAX_CInstanceInitProc instanceInitProc,
                                                           AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT,
                        &AAX_IACFComponentDescriptor::AddProcessProc_Native, processProc, AAX::HostObjectOf(properties),
                        instanceInitProc, backgroundProc, procID);
}
AAX_Result AAX_VComponentDescriptor::AddProcessProc_TI(const char* libraryFile, const char* processProc,
                                                       AAX_IPropertyMap* properties, const char* instanceInitProc,
                                                       const char* backgroundProc, AAX_CSelector* procID)
{
    return AAX::Forward(mIComponentDescriptor, AAX_ERROR_NULL_OBJECT, &AAX_IACFComponentDescriptor::AddProcessProc_TI,
                        libraryFile, processProc, AAX::HostObjectOf(properties), instanceInitProc, backgroundProc,
                        procID);
}
// This is a V2-only call, so a host without V2 gets AAX_ERROR_UNIMPLEMENTED rather than the
// AAX_ERROR_NULL_OBJECT used when V1 is missing.
AAX_Result AAX_VComponentDescriptor::AddTemporaryData(AAX_CFieldIndex field, uint32_t size)
{
    if (mIComponentDescriptorV2 == nullptr)
        return AAX_ERROR_UNIMPLEMENTED;
    return mIComponentDescriptorV2->AddTemporaryData(field, size);
}

// The map is recorded in mPropertyMaps and deleted by the destructor, so callers must not delete
// it. A null result from Create is returned without being recorded.
AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    AAX_VPropertyMap* map = AAX_VPropertyMap::Create(mHost);
    if (map != nullptr)
        mPropertyMaps.insert(map);
    return map;
}

// The copy is itself an owned map from NewPropertyMap. A null source gives an empty copy, and a
// failed NewPropertyMap gives null.
AAX_IPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap(AAX_IPropertyMap* properties)
{
    AAX_IPropertyMap* duplicate = NewPropertyMap();
    if (duplicate == nullptr || properties == nullptr)
        return duplicate;
    // Every property number from AAX_eProperty_MinProp to AAX_eProperty_MaxProp inclusive is
    // probed. A value property wins; the pointer form is tried only when no value is found, so
    // each number is copied at most once.
    for (int32_t number = AAX_eProperty_MinProp; number <= AAX_eProperty_MaxProp; ++number)
    {
        const auto property = static_cast<AAX_EProperty>(number);
        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;
        if (properties->GetProperty(property, &value) != 0)
            duplicate->AddProperty(property, value);
        else if (properties->GetPointerProperty(property, &pointer) != 0)
            duplicate->AddPointerProperty(property, pointer);
    }
    return duplicate;
}

// A null map fails before any host call is made. With V3, the host gets the whole map through
// GetIUnknown and registers every procedure itself. Without V3 but with V1, the manual path is
// taken.
AAX_Result AAX_VComponentDescriptor::AddProcessProc(AAX_IPropertyMap* properties, AAX_CSelector* procIDs,
                                                    int32_t procIDsSize)
{
    if (properties == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (mIComponentDescriptorV3 != nullptr)
        return mIComponentDescriptorV3->AddProcessProc(properties->GetIUnknown(), procIDs, procIDsSize);
    if (mIComponentDescriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return ManuallyAddProcessProcs(properties, procIDs, procIDsSize);
}

namespace
{
// A pointer property the registration needs; traces its absence under the given name.
const void* RequiredPointerProperty(const AAX_IPropertyMap& properties, AAX_EProperty property, const char* name)
{
    const void* value = nullptr;
    // A zero return means the property is absent. The trace is emitted and null is still returned,
    // so the caller passes null on to the host.
    if (properties.GetPointerProperty(property, &value) == 0)
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High,
                                 "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for %s", name);
    return value;
}

// This is the same lookup as above but without tracing, for entries that may be absent; a missing
// entry yields null.
const void* OptionalPointerProperty(const AAX_IPropertyMap& properties, AAX_EProperty property)
{
    const void* value = nullptr;
    properties.GetPointerProperty(property, &value);
    return value;
}
} // namespace

// Which plug-in ID properties are present decides what gets registered: a native or AudioSuite ID
// gives one native registration, and a TI ID gives one TI registration. The collected selectors
// are written to procIDs and followed by a 0. For example, with both IDs present, two selectors
// are collected, so procIDsSize must be at least 3. With procIDsSize 2,
// AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW is returned even though both registrations already happened.
AAX_Result AAX_VComponentDescriptor::ManuallyAddProcessProcs(AAX_IPropertyMap* properties, AAX_CSelector* procIDs,
                                                             int32_t procIDsSize)
{
    AAX_Result result = AAX_SUCCESS;
    std::vector<AAX_CSelector> registered;
    AAX_CPropertyValue unused = 0;
    // Only whether each ID is present matters; the value read into unused is ignored.
    const bool hasNative = properties->GetProperty(AAX_eProperty_PlugInID_Native, &unused) != 0;
    const bool hasAudioSuite = properties->GetProperty(AAX_eProperty_PlugInID_AudioSuite, &unused) != 0;
    const bool hasTI = properties->GetProperty(AAX_eProperty_PlugInID_TI, &unused) != 0;

    if (hasNative || hasAudioSuite)
    {
        const void* processProc =
            RequiredPointerProperty(*properties, AAX_eProperty_NativeProcessProc, "AAX_eProperty_NativeProcessProc");
        const void* initProc = OptionalPointerProperty(*properties, AAX_eProperty_NativeInstanceInitProc);
        const void* backgroundProc = OptionalPointerProperty(*properties, AAX_eProperty_NativeBackgroundProc);

        // The host takes the native buffer length from the component, not from the procedure's properties.
        AAX_IPropertyMap* procProperties = properties;
        // Only the registered map loses the buffer length. The caller's map is left untouched and
        // is still used for the TI branch. If duplication fails, the original map is registered
        // with the length still in it.
        if (properties->GetProperty(AAX_eProperty_NativeAudioBufferLength, &unused) != 0)
        {
            if (AAX_IPropertyMap* duplicate = DuplicatePropertyMap(properties))
            {
                const AAX_CBoolean gotPropertySuccess =
                    duplicate->GetProperty(AAX_eProperty_NativeAudioBufferLength, &unused);
                // The copy must have carried the property over, or the removal below would have
                // nothing to remove.
                AAX_ASSERT(0 != gotPropertySuccess);
                const AAX_Result removeNativeAudioBufferLengthResult =
                    duplicate->RemoveProperty(AAX_eProperty_NativeAudioBufferLength);
                AAX_ASSERT(AAX_SUCCESS == removeNativeAudioBufferLengthResult);
                procProperties = duplicate;
            }
        }

        AAX_CSelector procID = 0;
        // The procedure pointers were stored in the map as const void*, so they are cast back to
        // the procedure types. A missing required pointer arrives at the host as null.
        result =
            AddProcessProc_Native(reinterpret_cast<AAX_CProcessProc>(const_cast<void*>(processProc)), procProperties,
                                  reinterpret_cast<AAX_CInstanceInitProc>(const_cast<void*>(initProc)),
                                  reinterpret_cast<AAX_CBackgroundProc>(const_cast<void*>(backgroundProc)), &procID);
        if (result == AAX_SUCCESS)
            registered.push_back(procID);
    }

    // TI registration is attempted only if there was no native attempt or that attempt succeeded,
    // so the first failure ends registration.
    if (result == AAX_SUCCESS && hasTI)
    {
        const auto* libraryFile = static_cast<const char*>(
            RequiredPointerProperty(*properties, AAX_eProperty_TIDLLFileName, "AAX_eProperty_TIDLLFileName"));
        const auto* processProc = static_cast<const char*>(
            RequiredPointerProperty(*properties, AAX_eProperty_TIProcessProc, "AAX_eProperty_TIProcessProc"));
        const auto* initProc =
            static_cast<const char*>(OptionalPointerProperty(*properties, AAX_eProperty_TIInstanceInitProc));
        const auto* backgroundProc =
            static_cast<const char*>(OptionalPointerProperty(*properties, AAX_eProperty_TIBackgroundProc));

        AAX_CSelector procID = 0;
        result = AddProcessProc_TI(libraryFile, processProc, properties, initProc, backgroundProc, &procID);
        if (result == AAX_SUCCESS)
            registered.push_back(procID);
    }

    // Without an output array, the selectors are discarded and only the registration result is
    // reported.
    if (result != AAX_SUCCESS || procIDs == nullptr)
        return result;
    // The check keeps one slot free for the 0 terminator. With nothing registered and procIDsSize
    // 1, it writes procIDs[0] = 0 and returns success.
    if (static_cast<int64_t>(registered.size()) >= procIDsSize)
        return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
    for (std::size_t i = 0; i < registered.size(); ++i)
        procIDs[i] = registered[i];
    procIDs[registered.size()] = 0;
    return AAX_SUCCESS;
}
