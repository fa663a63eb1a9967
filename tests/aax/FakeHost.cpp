/*
 * Fakes for the host side of the plug-in interfaces. Each constructor registers, through Answer,
 * the interface versions its object responds to; most methods record their call and arguments,
 * returning either a field the test sets or whatever log.Record returns. FakeFactory creates
 * components by class identifier, reusing shared objects or building fresh owned ones.
 * FakeHostEnvironment wires everything together, with the host routing interface queries on to the
 * factory, controller, automation delegate, transport and other fakes.
 */
#include "FakeHost.h"

#include "AAX_IString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Null C strings become "(null)", so logging a null argument never builds a std::string from a
// null pointer.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// %g keeps logged numbers short: 0.5 gives "0.5", 1.0 gives "1", and 1e-7 gives "1e-07".
std::string Number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}
} // namespace

// Each version is stored as a pointer cast to that version's interface. Under multiple inheritance
// the cast picks the right base subobject, so the pointer a caller receives for a version really
// is that interface.
FakeHostServices::FakeHostServices()
{
    Answer(IID_IAAXHostServicesV1, static_cast<AAX_IACFHostServices*>(this));
    Answer(IID_IAAXHostServicesV2, static_cast<AAX_IACFHostServices_V2*>(this));
    Answer(IID_IAAXHostServicesV3, static_cast<AAX_IACFHostServices_V3*>(this));
}

// Returns the test-set result field rather than a fixed success, so tests can make the host report
// failure.
AAX_Result FakeHostServices::Trace(int32_t priority, const char* message)
{
    traces.push_back({priority, message});
    return result;
}

// The two integer arguments are ignored; only the message is recorded.
AAX_Result FakeHostServices::StackTrace(int32_t, int32_t, const char* message)
{
    stackTraces.push_back(message);
    return result;
}

AAX_Result FakeHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags)
{
    assertions.push_back({file, line, note, flags});
    return result;
}

// Every requested class identifier is logged, even unknown ones, and the first matching provider
// wins. A shared provider returns its existing object; otherwise make builds a new one. Either way
// the object is then queried for iid. With no provider, the result is ACF_E_NOINTERFACE and a null
// output.
acfResult FakeFactory::CreateComponent(const acfCLSID& component, IACFUnknown*, const acfIID& iid, void** out)
{
    *out = nullptr;
    mCreations.push_back(component);
    for (const Provider& provider : mProviders)
    {
        if (provider.component != component)
            continue;
        FakeComponent* object = provider.shared;
        if (object == nullptr)
        {
            // The factory keeps each new object itself, because fakes never delete themselves when
            // released; it lives as long as the factory does.
            mCreated.push_back(provider.make());
            object = mCreated.back().get();
        }
        // A successful query adds a reference, so the caller owns exactly one. A refused iid still
        // leaves the new object in the factory's list.
        return object->QueryFor(iid, out);
    }
    return ACF_E_NOINTERFACE;
}

void FakeFactory::ProvideShared(const acfCLSID& component, FakeComponent& object)
{
    // Inserting at the front matters because CreateComponent takes the first match, so a shared
    // object overrides any provider already listed for that identifier.
    mProviders.insert(mProviders.begin(), {component, nullptr, &object});
}

// Counts every creation attempt, including failed ones.
int FakeFactory::CreateCount(const acfCLSID& component) const
{
    return static_cast<int>(std::count(mCreations.begin(), mCreations.end(), component));
}

FakePropertyMap::FakePropertyMap()
{
    Answer(IID_IAAXPropertyMapV1, static_cast<AAX_IACFPropertyMap*>(this));
    Answer(IID_IAAXPropertyMapV2, static_cast<AAX_IACFPropertyMap_V2*>(this));
    Answer(IID_IAAXPropertyMapV3, static_cast<AAX_IACFPropertyMap_V3*>(this));
}

// Every requested property is noted in asked, even a missing one. A missing property returns 0 and
// leaves *value unwritten.
AAX_CBoolean FakePropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value)
{
    asked.insert(property);
    const auto found = values.find(property);
    if (found == values.end())
        return 0;
    *value = found->second;
    return 1;
}

AAX_Result FakePropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    // added records every call in order, repeats included, while values keeps only the latest
    // value for each property.
    added.emplace_back(property, value);
    values[property] = value;
    return result;
}

// Removal changes values only, so the added history still shows the property was once set.
AAX_Result FakePropertyMap::RemoveProperty(AAX_EProperty property)
{
    values.erase(property);
    return result;
}

AAX_Result FakePropertyMap::AddPropertyWithIDArray(AAX_EProperty, const AAX_SPlugInIdentifierTriad*, uint32_t)
{
    return result;
}

AAX_CBoolean FakePropertyMap::GetPropertyWithIDArray(AAX_EProperty, const AAX_SPlugInIdentifierTriad**, uint32_t*)
{
    return 1;
}

// Pointer properties live in a separate map from the value properties, so the two getters never
// see each other's entries.
AAX_CBoolean FakePropertyMap::GetPointerProperty(AAX_EProperty property, const void** value)
{
    asked.insert(property);
    const auto found = pointers.find(property);
    if (found == pointers.end())
        return 0;
    *value = found->second;
    return 1;
}

AAX_Result FakePropertyMap::AddPointerProperty(AAX_EProperty property, const void* value)
{
    pointers[property] = value;
    return result;
}

// The collection also answers the plug-in-definition identifier, which lets registration hand the
// host this same object back as the definition.
FakeCollection::FakeCollection()
{
    Answer(IID_IAAXCollectionV1, static_cast<AAX_IACFCollection*>(this));
    Answer(IID_IACFPluginDefinition, static_cast<IACFPluginDefinition*>(this));
}

// The descriptor pointer is stored as given, without taking a reference.
AAX_Result FakeCollection::AddEffect(const char* effectID, IACFUnknown* effectDescriptor)
{
    effects.emplace_back(Text(effectID), effectDescriptor);
    // The collection and descriptor methods all return whatever log.Record returns, so one log
    // governs both what a test sees and what the code under test gets back.
    return log.Record("AddEffect " + Text(effectID));
}

AAX_Result FakeCollection::SetManufacturerName(const char* name)
{
    manufacturer = Text(name);
    return log.Record("SetManufacturerName " + manufacturer);
}

AAX_Result FakeCollection::AddPackageName(const char* name)
{
    packageNames.push_back(Text(name));
    return log.Record("AddPackageName " + Text(name));
}

AAX_Result FakeCollection::SetPackageVersion(uint32_t version)
{
    packageVersion = version;
    return log.Record("SetPackageVersion " + std::to_string(version));
}

AAX_Result FakeCollection::SetProperties(IACFUnknown*) { return log.Record("SetProperties"); }

FakeEffectDescriptor::FakeEffectDescriptor()
{
    Answer(IID_IAAXEffectDescriptorV1, static_cast<AAX_IACFEffectDescriptor*>(this));
    Answer(IID_IAAXEffectDescriptorV2, static_cast<AAX_IACFEffectDescriptor_V2*>(this));
}

AAX_Result FakeEffectDescriptor::AddComponent(IACFUnknown* componentDescriptor)
{
    components.push_back(componentDescriptor);
    return log.Record("AddComponent");
}

AAX_Result FakeEffectDescriptor::AddName(const char* name) { return log.Record("AddName " + Text(name)); }

AAX_Result FakeEffectDescriptor::AddCategory(uint32_t category)
{
    return log.Record("AddCategory " + std::to_string(category));
}

AAX_Result FakeEffectDescriptor::AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID)
{
    return log.Record("AddCategoryBypassParameter " + std::to_string(category) + " " + Text(parameterID));
}

// The procedure pointer is ignored; only its identifier is logged.
AAX_Result FakeEffectDescriptor::AddProcPtr(void*, AAX_CProcPtrID procedureID)
{
    return log.Record("AddProcPtr " + std::to_string(procedureID));
}

AAX_Result FakeEffectDescriptor::SetProperties(IACFUnknown*) { return log.Record("SetProperties"); }

AAX_Result FakeEffectDescriptor::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    return log.Record("AddResourceInfo " + std::to_string(type) + " " + Text(info));
}

AAX_Result FakeEffectDescriptor::AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown*)
{
    return log.Record("AddMeterDescription " + std::to_string(meterID) + " " + Text(name));
}

AAX_Result FakeEffectDescriptor::AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType, const char* name, uint32_t)
{
    return log.Record("AddControlMIDINode " + std::to_string(nodeID) + " " + Text(name));
}

// Answers component-descriptor versions 1 to 3 with the matching interface casts.
FakeComponentDescriptor::FakeComponentDescriptor()
{
    Answer(IID_IAAXComponentDescriptorV1, static_cast<AAX_IACFComponentDescriptor*>(this));
    Answer(IID_IAAXComponentDescriptorV2, static_cast<AAX_IACFComponentDescriptor_V2*>(this));
    Answer(IID_IAAXComponentDescriptorV3, static_cast<AAX_IACFComponentDescriptor_V3*>(this));
}

AAX_Result FakeComponentDescriptor::Clear() { return log.Record("Clear"); }

AAX_Result FakeComponentDescriptor::AddReservedField(AAX_CFieldIndex field, uint32_t fieldType)
{
    return log.Record("AddReservedField " + std::to_string(field) + " " + std::to_string(fieldType));
}

AAX_Result FakeComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return log.Record("AddAudioIn " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return log.Record("AddAudioOut " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return log.Record("AddAudioBufferLength " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddSampleRate(AAX_CFieldIndex field)
{
    return log.Record("AddSampleRate " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddClock(AAX_CFieldIndex field)
{
    return log.Record("AddClock " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
    return log.Record("AddSideChainIn " + std::to_string(field));
}

AAX_Result FakeComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type)
{
    return log.Record("AddDataInPort " + std::to_string(field) + " " + std::to_string(packetSize) + " " +
                      std::to_string(type));
}

AAX_Result FakeComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    return log.Record("AddAuxOutputStem " + std::to_string(field) + " " + std::to_string(stemFormat) + " " +
                      Text(name));
}

AAX_Result FakeComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options)
{
    return log.Record("AddPrivateData " + std::to_string(field) + " " + std::to_string(size) + " " +
                      std::to_string(options));
}

AAX_Result FakeComponentDescriptor::AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode)
{
    return log.Record("AddDmaInstance " + std::to_string(field) + " " + std::to_string(mode));
}

AAX_Result FakeComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID*, uint32_t meterCount)
{
    return log.Record("AddMeters " + std::to_string(field) + " " + std::to_string(meterCount));
}

AAX_Result FakeComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                uint32_t)
{
    return log.Record("AddMIDINode " + std::to_string(field) + " " + std::to_string(type) + " " + Text(name));
}

AAX_Result FakeComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc, IACFUnknown* properties,
                                                          AAX_CInstanceInitProc instanceInitProc,
                                                          AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID)
{
    // The native entry points are kept so a test can inspect what the plug-in registered.
    nativeProcs.push_back({processProc, properties, instanceInitProc, backgroundProc});
    // procID is optional. Native and TI registrations share one counter, so a native registration
    // followed by a TI one receive n and n+1.
    if (procID != nullptr)
        *procID = nextProcID++;
    return log.Record("AddProcessProc_Native");
}

AAX_Result FakeComponentDescriptor::AddProcessProc_TI(const char* libraryFile, const char* processProc, IACFUnknown*,
                                                      const char*, const char*, AAX_CSelector* procID)
{
    tiProcs.push_back(Text(libraryFile) + " " + Text(processProc));
    if (procID != nullptr)
        *procID = nextProcID++;
    return log.Record("AddProcessProc_TI");
}

AAX_Result FakeComponentDescriptor::AddTemporaryData(AAX_CFieldIndex field, uint32_t size)
{
    return log.Record("AddTemporaryData " + std::to_string(field) + " " + std::to_string(size));
}

AAX_Result FakeComponentDescriptor::AddProcessProc(IACFUnknown*, AAX_CSelector*, int32_t procIDsSize)
{
    // Only the number of procedure identifiers is logged; the array itself is not read.
    return log.Record("AddProcessProc " + std::to_string(procIDsSize));
}

FakeFeatureInfo::FakeFeatureInfo() { Answer(IID_IAAXFeatureInfoV1, static_cast<AAX_IACFFeatureInfo*>(this)); }

AAX_Result FakeFeatureInfo::SupportLevel(AAX_ESupportLevel* supportLevel)
{
    *supportLevel = level;
    return AAX_SUCCESS;
}

// When properties is unset, *map is null but the call still reports success. No reference is added
// to the map handed out.
AAX_Result FakeFeatureInfo::AcquireProperties(IACFUnknown** map)
{
    *map = properties != nullptr ? static_cast<AAX_IACFPropertyMap*>(properties) : nullptr;
    return AAX_SUCCESS;
}

FakeDescriptionHost::FakeDescriptionHost()
{
    Answer(IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*>(this));
}

// Every feature asked for is logged. Only the stem-format feature gets an answer: a pointer to the
// member stemFormats, given without a reference. Any other feature gets AAX_ERROR_UNIMPLEMENTED
// and a null output.
AAX_Result FakeDescriptionHost::AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo)
{
    asked.push_back(feature);
    *featureInfo = nullptr;
    if (feature != AAXATTR_ClientFeature_StemFormat)
        return AAX_ERROR_UNIMPLEMENTED;
    *featureInfo = static_cast<AAX_IACFFeatureInfo*>(&stemFormats);
    return AAX_SUCCESS;
}

// One controller object also answers both page-table-controller identifiers.
FakeController::FakeController()
{
    Answer(IID_IAAXControllerV1, static_cast<AAX_IACFController*>(this));
    Answer(IID_IAAXControllerV2, static_cast<AAX_IACFController_V2*>(this));
    Answer(IID_IAAXControllerV3, static_cast<AAX_IACFController_V3*>(this));
    Answer(IID_IAAXPageTableController, static_cast<AAX_IACFPageTableController*>(this));
    Answer(IID_IAAXPageTableControllerV2, static_cast<AAX_IACFPageTableController_V2*>(this));
}

AAX_Result FakeController::GetEffectID(AAX_IString* effectID)
{
    effectID->Set("com.example.effect");
    return log.Record("GetEffectID");
}

AAX_Result FakeController::GetSampleRate(AAX_CSampleRate* rate)
{
    *rate = sampleRate;
    return log.Record("GetSampleRate");
}

AAX_Result FakeController::GetInputStemFormat(AAX_EStemFormat* format)
{
    *format = stemFormat;
    return log.Record("GetInputStemFormat");
}

AAX_Result FakeController::GetOutputStemFormat(AAX_EStemFormat* format)
{
    *format = stemFormat;
    return log.Record("GetOutputStemFormat");
}

AAX_Result FakeController::GetSignalLatency(int32_t*) { return log.Record("GetSignalLatency"); }

AAX_Result FakeController::GetCycleCount(AAX_EProperty, AAX_CPropertyValue*) { return log.Record("GetCycleCount"); }

AAX_Result FakeController::GetTODLocation(AAX_CTimeOfDay*) { return log.Record("GetTODLocation"); }

AAX_Result FakeController::SetSignalLatency(int32_t samples)
{
    return log.Record("SetSignalLatency " + std::to_string(samples));
}

AAX_Result FakeController::SetCycleCount(AAX_EProperty*, AAX_CPropertyValue*, int32_t)
{
    return log.Record("SetCycleCount");
}

// The bytes are copied out of data, so the record stays valid after the caller reuses its buffer;
// a size of 0 records an empty vector.
AAX_Result FakeController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    packets.push_back({field, std::vector<unsigned char>(bytes, bytes + size)});
    return log.Record("PostPacket " + std::to_string(field));
}

AAX_Result FakeController::GetCurrentMeterValue(AAX_CTypeID, float*) { return log.Record("GetCurrentMeterValue"); }

AAX_Result FakeController::GetMeterPeakValue(AAX_CTypeID, float*) { return log.Record("GetMeterPeakValue"); }

AAX_Result FakeController::ClearMeterPeakValue(AAX_CTypeID) { return log.Record("ClearMeterPeakValue"); }

AAX_Result FakeController::GetMeterCount(uint32_t*) { return log.Record("GetMeterCount"); }

AAX_Result FakeController::GetMeterClipped(AAX_CTypeID, AAX_CBoolean*) { return log.Record("GetMeterClipped"); }

AAX_Result FakeController::ClearMeterClipped(AAX_CTypeID) { return log.Record("ClearMeterClipped"); }

AAX_Result FakeController::GetNextMIDIPacket(AAX_CFieldIndex*, AAX_CMidiPacket*)
{
    return log.Record("GetNextMIDIPacket");
}

AAX_Result FakeController::SendNotification(AAX_CTypeID type, const void* data, uint32_t size)
{
    // Only the data pointer and size are kept, not a copy, so the bytes can be read only while the
    // caller's buffer lives.
    notifications.push_back({type, data, size});
    return log.Record("SendNotification");
}

AAX_Result FakeController::GetHybridSignalLatency(int32_t*) { return log.Record("GetHybridSignalLatency"); }

AAX_Result FakeController::GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp)
{
    *timestamp = 1234;
    return log.Record("GetCurrentAutomationTimestamp");
}

AAX_Result FakeController::GetHostName(AAX_IString* name)
{
    name->Set("FakeHost");
    return log.Record("GetHostName");
}

AAX_Result FakeController::GetPlugInTargetPlatform(int32_t*) { return log.Record("GetPlugInTargetPlatform"); }

AAX_Result FakeController::GetIsAudioSuite(AAX_CBoolean* isAudioSuite)
{
    *isAudioSuite = 0;
    return log.Record("GetIsAudioSuite");
}

// The four copy-table methods record the target page table and log the call, but return copyResult
// instead of the log's result, so a test can fail table copies on their own.
AAX_Result FakeController::CopyTableForEffect(AAX_CPropertyValue, AAX_CPropertyValue, AAX_CPropertyValue, uint32_t,
                                              int32_t, IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    log.Record("CopyTableForEffect");
    return copyResult;
}

AAX_Result FakeController::CopyTableForLayout(const char*, const char*, uint32_t, int32_t, IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    log.Record("CopyTableForLayout");
    return copyResult;
}

AAX_Result FakeController::CopyTableForEffectFromFile(const char*, AAX_ETextEncoding, AAX_CPropertyValue,
                                                      AAX_CPropertyValue, AAX_CPropertyValue, uint32_t, int32_t,
                                                      IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    log.Record("CopyTableForEffectFromFile");
    return copyResult;
}

AAX_Result FakeController::CopyTableForLayoutFromFile(const char*, AAX_ETextEncoding, const char*, uint32_t, int32_t,
                                                      IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    log.Record("CopyTableForLayoutFromFile");
    return copyResult;
}

FakeAutomationDelegate::FakeAutomationDelegate()
{
    Answer(IID_IAAXAutomationDelegateV1, static_cast<AAX_IACFAutomationDelegate*>(this));
}

AAX_Result FakeAutomationDelegate::RegisterParameter(AAX_CParamID parameterID)
{
    return log.Record("register " + Text(parameterID));
}

AAX_Result FakeAutomationDelegate::UnregisterParameter(AAX_CParamID parameterID)
{
    return log.Record("unregister " + Text(parameterID));
}

// The request is logged first, with the value shown through %g (for example "set gain 0.5"). If
// applyTo is set, the value is then pushed straight back into that object as a parameter update,
// imitating the host's round trip. The log's result is returned, not the update's.
AAX_Result FakeAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue)
{
    const AAX_Result result = log.Record("set " + Text(parameterID) + " " + Number(normalizedValue));
    if (applyTo != nullptr)
        applyTo->UpdateParameterNormalizedValue(parameterID, normalizedValue, AAX_eUpdateSource_Parameter);
    return result;
}

AAX_Result FakeAutomationDelegate::PostCurrentValue(AAX_CParamID parameterID, double normalizedValue)
{
    return log.Record("current " + Text(parameterID) + " " + Number(normalizedValue));
}

AAX_Result FakeAutomationDelegate::PostTouchRequest(AAX_CParamID parameterID)
{
    return log.Record("touch " + Text(parameterID));
}

AAX_Result FakeAutomationDelegate::PostReleaseRequest(AAX_CParamID parameterID)
{
    return log.Record("release " + Text(parameterID));
}

AAX_Result FakeAutomationDelegate::GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    *touched = 0;
    return log.Record("touched? " + Text(parameterID));
}

FakeTransport::FakeTransport()
{
    Answer(IID_IAAXTransportV1, static_cast<AAX_IACFTransport*>(this));
    Answer(IID_IAAXTransportV2, static_cast<AAX_IACFTransport_V2*>(this));
    Answer(IID_IAAXTransportV3, static_cast<AAX_IACFTransport_V3*>(this));
}

AAX_Result FakeTransport::GetCurrentTempo(double* beatsPerMinute)
{
    *beatsPerMinute = 120.0;
    return log.Record("GetCurrentTempo");
}

AAX_Result FakeTransport::GetCurrentMeter(int32_t*, int32_t*) { return log.Record("GetCurrentMeter"); }

AAX_Result FakeTransport::IsTransportPlaying(bool*) { return log.Record("IsTransportPlaying"); }

AAX_Result FakeTransport::GetCurrentTickPosition(int64_t*) { return log.Record("GetCurrentTickPosition"); }

AAX_Result FakeTransport::GetCurrentLoopPosition(bool*, int64_t*, int64_t*)
{
    return log.Record("GetCurrentLoopPosition");
}

AAX_Result FakeTransport::GetCurrentNativeSampleLocation(int64_t*)
{
    return log.Record("GetCurrentNativeSampleLocation");
}

AAX_Result FakeTransport::GetCustomTickPosition(int64_t*, int64_t) { return log.Record("GetCustomTickPosition"); }

AAX_Result FakeTransport::GetBarBeatPosition(int32_t*, int32_t*, int64_t*, int64_t)
{
    return log.Record("GetBarBeatPosition");
}

AAX_Result FakeTransport::GetTicksPerQuarter(uint32_t*) { return log.Record("GetTicksPerQuarter"); }

AAX_Result FakeTransport::GetCurrentTicksPerBeat(uint32_t*) { return log.Record("GetCurrentTicksPerBeat"); }

AAX_Result FakeTransport::GetTimelineSelectionStartPosition(int64_t*)
{
    return log.Record("GetTimelineSelectionStartPosition");
}

AAX_Result FakeTransport::GetTimeCodeInfo(AAX_EFrameRate*, int32_t*) { return log.Record("GetTimeCodeInfo"); }

AAX_Result FakeTransport::GetFeetFramesInfo(AAX_EFeetFramesRate*, int64_t*) { return log.Record("GetFeetFramesInfo"); }

AAX_Result FakeTransport::IsMetronomeEnabled(int32_t*) { return log.Record("IsMetronomeEnabled"); }

AAX_Result FakeTransport::GetHDTimeCodeInfo(AAX_EFrameRate*, int64_t*) { return log.Record("GetHDTimeCodeInfo"); }

FakeViewContainer::FakeViewContainer()
{
    Answer(IID_IAAXViewContainerV1, static_cast<AAX_IACFViewContainer*>(this));
    Answer(IID_IAAXViewContainerV2, static_cast<AAX_IACFViewContainer_V2*>(this));
    Answer(IID_IAAXViewContainerV3, static_cast<AAX_IACFViewContainer_V3*>(this));
}

int32_t FakeViewContainer::GetType()
{
    log.Record("GetType");
    return AAX_eViewContainer_Type_HWND;
}

void* FakeViewContainer::GetPtr()
{
    log.Record("GetPtr");
    // The address of the member nativeView stays the same for the fake's whole lifetime, so tests
    // can compare it with what the view received.
    return &nativeView;
}

AAX_Result FakeViewContainer::GetModifiers(uint32_t* modifiers)
{
    *modifiers = AAX_eModifiers_Shift;
    return log.Record("GetModifiers");
}

AAX_Result FakeViewContainer::SetViewSize(AAX_Point& size)
{
    // Vertical size comes first, so a 300-high, 200-wide request logs as "SetViewSize 300x200".
    return log.Record("SetViewSize " + Number(size.vert) + "x" + Number(size.horz));
}

AAX_Result FakeViewContainer::HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t)
{
    return log.Record("MouseDown " + Text(parameterID));
}

AAX_Result FakeViewContainer::HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t)
{
    return log.Record("MouseDrag " + Text(parameterID));
}

AAX_Result FakeViewContainer::HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t)
{
    return log.Record("MouseUp " + Text(parameterID));
}

AAX_Result FakeViewContainer::HandleMultipleParametersMouseDown(const AAX_CParamID*, uint32_t count, uint32_t)
{
    return log.Record("MultipleMouseDown " + std::to_string(count));
}

AAX_Result FakeViewContainer::HandleMultipleParametersMouseDrag(const AAX_CParamID*, uint32_t count, uint32_t)
{
    return log.Record("MultipleMouseDrag " + std::to_string(count));
}

AAX_Result FakeViewContainer::HandleMultipleParametersMouseUp(const AAX_CParamID*, uint32_t count, uint32_t)
{
    return log.Record("MultipleMouseUp " + std::to_string(count));
}

AAX_Result FakeViewContainer::HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t)
{
    return log.Record("MouseEnter " + Text(parameterID));
}

AAX_Result FakeViewContainer::HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t)
{
    return log.Record("MouseExit " + Text(parameterID));
}

FakePageTable::FakePageTable()
{
    Answer(IID_IAAXPageTableV1, static_cast<AAX_IACFPageTable*>(this));
    Answer(IID_IAAXPageTableV2, static_cast<AAX_IACFPageTable_V2*>(this));
}

AAX_Result FakePageTable::Clear() { return log.Record("Clear"); }
AAX_Result FakePageTable::Empty(AAX_CBoolean&) { return log.Record("Empty"); }
AAX_Result FakePageTable::GetNumPages(int32_t&) { return log.Record("GetNumPages"); }
AAX_Result FakePageTable::InsertPage(int32_t page) { return log.Record("InsertPage " + std::to_string(page)); }
AAX_Result FakePageTable::RemovePage(int32_t page) { return log.Record("RemovePage " + std::to_string(page)); }
AAX_Result FakePageTable::GetNumMappedParameterIDs(int32_t, int32_t&) { return log.Record("GetNumMappedParameterIDs"); }
AAX_Result FakePageTable::ClearMappedParameter(int32_t, int32_t) { return log.Record("ClearMappedParameter"); }
AAX_Result FakePageTable::GetMappedParameterID(int32_t, int32_t, AAX_IString&)
{
    return log.Record("GetMappedParameterID");
}
AAX_Result FakePageTable::MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot)
{
    return log.Record("MapParameterID " + Text(parameterID) + " " + std::to_string(page) + " " + std::to_string(slot));
}
AAX_Result FakePageTable::GetNumParametersWithNameVariations(int32_t&)
{
    return log.Record("GetNumParametersWithNameVariations");
}
AAX_Result FakePageTable::GetNameVariationParameterIDAtIndex(int32_t, AAX_IString&)
{
    return log.Record("GetNameVariationParameterIDAtIndex");
}
AAX_Result FakePageTable::GetNumNameVariationsForParameter(AAX_CParamID, int32_t&)
{
    return log.Record("GetNumNameVariationsForParameter");
}
AAX_Result FakePageTable::GetParameterNameVariationAtIndex(AAX_CParamID, int32_t, AAX_IString&, int32_t&)
{
    return log.Record("GetParameterNameVariationAtIndex");
}
AAX_Result FakePageTable::GetParameterNameVariationOfLength(AAX_CParamID, int32_t, AAX_IString&)
{
    return log.Record("GetParameterNameVariationOfLength");
}
AAX_Result FakePageTable::ClearParameterNameVariations() { return log.Record("ClearParameterNameVariations"); }
AAX_Result FakePageTable::ClearNameVariationsForParameter(AAX_CParamID)
{
    return log.Record("ClearNameVariationsForParameter");
}
AAX_Result FakePageTable::SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length)
{
    // The name variation is logged from the AAX_IString's Get text, together with the parameter
    // and the length.
    return log.Record("SetParameterNameVariation " + Text(parameterID) + " " + name.Get() + " " +
                      std::to_string(length));
}

// Wires up the test host: the factory answers for itself and makes the fakes, and the host
// forwards each interface query to the fake that handles it.
FakeHostEnvironment::FakeHostEnvironment()
{
    // The definition answers its own identifier, so a query routed to it returns the object
    // itself.
    hostDefinition.Answer(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));

    // Without this, the routed factory query below would reach a factory that refuses its own
    // identifier.
    factory.Answer(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(&factory));
    // Host services are shared, so every creation yields the same fake: one place to read traces
    // and check the reference count. The other components are built afresh for each creation.
    factory.ProvideShared(AAXCompID_HostServices, hostServices);
    factory.Provide<FakeCollection>(AAXCompID_AAXCollection);
    factory.Provide<FakeEffectDescriptor>(AAXCompID_AAXEffectDescriptor);
    factory.Provide<FakeComponentDescriptor>(AAXCompID_AAXComponentDescriptor);
    factory.Provide<FakePropertyMap>(AAXCompID_AAXPropertyMap);
    factory.Provide<FakePageTable>(AAXCompID_PageTable);

    // Routed queries call the target's QueryInterface, so the reference lands on the target, never
    // on host, which is why tests can expect the host's count to stay 0.
    host.Route(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(&factory));
    host.Route(IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*>(&descriptionHost));
    host.Route(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));
    // The cast only turns the controller into an IACFUnknown target. For each routed identifier,
    // the controller's own table then returns the correct interface pointer.
    for (const acfIID& iid : {IID_IAAXControllerV1, IID_IAAXControllerV2, IID_IAAXControllerV3,
                              IID_IAAXPageTableController, IID_IAAXPageTableControllerV2})
        host.Route(iid, static_cast<AAX_IACFController*>(&controller));
    host.Route(IID_IAAXAutomationDelegateV1, static_cast<AAX_IACFAutomationDelegate*>(&automation));
    // Transport versions 1 to 3 are routed the same way as the controller's; the transport's own
    // table picks the interface for each version.
    for (const acfIID& iid : {IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3})
        host.Route(iid, static_cast<AAX_IACFTransport*>(&transport));
}
