#include "RecordingHost.h"

#include "AAX_IString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

std::string Number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}
} // namespace

AAX_Result RecordingHostServices::Trace(int32_t priority, const char* message)
{
    traces.push_back({priority, message});
    return result.value_or(HostServices::Trace(priority, message));
}

AAX_Result RecordingHostServices::StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message)
{
    stackTraces.push_back(message);
    return result.value_or(HostServices::StackTrace(traceFlags, stackTraceFlags, message));
}

AAX_Result RecordingHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags)
{
    assertions.push_back({file, line, note, flags});
    return result.value_or(HostServices::HandleAssertFailure(file, line, note, flags));
}

TestFactory::TestFactory() { Answer(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(this)); }

TestFactory::~TestFactory()
{
    for (auto& object : mCreated)
        object.reset();
}

acfResult TestFactory::CreateComponent(const acfCLSID& component, IACFUnknown*, const acfIID& iid, void** out)
{
    *out = nullptr;
    mCreations.push_back(component);
    for (const Provider& provider : mProviders)
    {
        if (provider.component != component)
            continue;
        TestComponent* object = provider.shared;
        if (object == nullptr)
        {
            mCreated.push_back(provider.make());
            object = mCreated.back().get();
        }
        return object->QueryFor(iid, out);
    }
    return ACF_E_NOINTERFACE;
}

void TestFactory::ProvideShared(const acfCLSID& component, TestComponent& object)
{
    mProviders.insert(mProviders.begin(), {component, nullptr, &object});
}

int TestFactory::CreateCount(const acfCLSID& component) const
{
    return static_cast<int>(std::count(mCreations.begin(), mCreations.end(), component));
}

AAX_CBoolean RecordingPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value)
{
    asked.insert(property);
    return HostPropertyMap::GetProperty(property, value);
}

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    added.emplace_back(property, value);
    return HostPropertyMap::AddProperty(property, value);
}

AAX_CBoolean RecordingPropertyMap::GetPointerProperty(AAX_EProperty property, const void** value)
{
    asked.insert(property);
    return HostPropertyMap::GetPointerProperty(property, value);
}

std::map<int32_t, int32_t> RecordingPropertyMap::Values() const
{
    std::map<int32_t, int32_t> values;
    for (const auto& [property, value] : contents().values)
        values[property] = value;
    return values;
}

std::map<int32_t, const void*> RecordingPropertyMap::Pointers() const
{
    return {contents().pointers.begin(), contents().pointers.end()};
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, IACFUnknown* effectDescriptor)
{
    effects.emplace_back(Text(effectID), effectDescriptor);
    return log.Record("AddEffect " + Text(effectID), HostCollection::AddEffect(effectID, effectDescriptor));
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name)
{
    return log.Record("SetManufacturerName " + Text(name), HostCollection::SetManufacturerName(name));
}

AAX_Result RecordingCollection::AddPackageName(const char* name)
{
    return log.Record("AddPackageName " + Text(name), HostCollection::AddPackageName(name));
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version)
{
    return log.Record("SetPackageVersion " + std::to_string(version), HostCollection::SetPackageVersion(version));
}

AAX_Result RecordingCollection::SetProperties(IACFUnknown* properties)
{
    return log.Record("SetProperties", HostCollection::SetProperties(properties));
}

AAX_Result RecordingEffectDescriptor::AddComponent(IACFUnknown* componentDescriptor)
{
    return log.Record("AddComponent", HostEffectDescriptor::AddComponent(componentDescriptor));
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name)
{
    return log.Record("AddName " + Text(name), HostEffectDescriptor::AddName(name));
}

AAX_Result RecordingEffectDescriptor::AddCategory(uint32_t category)
{
    return log.Record("AddCategory " + std::to_string(category), HostEffectDescriptor::AddCategory(category));
}

AAX_Result RecordingEffectDescriptor::AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID)
{
    return log.Record("AddCategoryBypassParameter " + std::to_string(category) + " " + Text(parameterID),
                      HostEffectDescriptor::AddCategoryBypassParameter(category, parameterID));
}

AAX_Result RecordingEffectDescriptor::AddProcPtr(void* procedure, AAX_CProcPtrID procedureID)
{
    return log.Record("AddProcPtr " + std::to_string(procedureID), HostEffectDescriptor::AddProcPtr(procedure, procedureID));
}

AAX_Result RecordingEffectDescriptor::SetProperties(IACFUnknown* properties)
{
    return log.Record("SetProperties", HostEffectDescriptor::SetProperties(properties));
}

AAX_Result RecordingEffectDescriptor::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    return log.Record("AddResourceInfo " + std::to_string(type) + " " + Text(info),
                      HostEffectDescriptor::AddResourceInfo(type, info));
}

AAX_Result RecordingEffectDescriptor::AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties)
{
    return log.Record("AddMeterDescription " + std::to_string(meterID) + " " + Text(name),
                      HostEffectDescriptor::AddMeterDescription(meterID, name, properties));
}

AAX_Result RecordingEffectDescriptor::AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                                        uint32_t channelMask)
{
    return log.Record("AddControlMIDINode " + std::to_string(nodeID) + " " + Text(name),
                      HostEffectDescriptor::AddControlMIDINode(nodeID, type, name, channelMask));
}

AAX_Result RecordingComponentDescriptor::Clear() { return log.Record("Clear", HostComponentDescriptor::Clear()); }

AAX_Result RecordingComponentDescriptor::AddReservedField(AAX_CFieldIndex field, uint32_t fieldType)
{
    return log.Record("AddReservedField " + std::to_string(field) + " " + std::to_string(fieldType),
                      HostComponentDescriptor::AddReservedField(field, fieldType));
}

AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return log.Record("AddAudioIn " + std::to_string(field), HostComponentDescriptor::AddAudioIn(field));
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return log.Record("AddAudioOut " + std::to_string(field), HostComponentDescriptor::AddAudioOut(field));
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return log.Record("AddAudioBufferLength " + std::to_string(field), HostComponentDescriptor::AddAudioBufferLength(field));
}

AAX_Result RecordingComponentDescriptor::AddSampleRate(AAX_CFieldIndex field)
{
    return log.Record("AddSampleRate " + std::to_string(field), HostComponentDescriptor::AddSampleRate(field));
}

AAX_Result RecordingComponentDescriptor::AddClock(AAX_CFieldIndex field)
{
    return log.Record("AddClock " + std::to_string(field), HostComponentDescriptor::AddClock(field));
}

AAX_Result RecordingComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
    return log.Record("AddSideChainIn " + std::to_string(field), HostComponentDescriptor::AddSideChainIn(field));
}

AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type)
{
    return log.Record("AddDataInPort " + std::to_string(field) + " " + std::to_string(packetSize) + " " +
                          std::to_string(type),
                      HostComponentDescriptor::AddDataInPort(field, packetSize, type));
}

AAX_Result RecordingComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    return log.Record("AddAuxOutputStem " + std::to_string(field) + " " + std::to_string(stemFormat) + " " +
                          Text(name),
                      HostComponentDescriptor::AddAuxOutputStem(field, stemFormat, name));
}

AAX_Result RecordingComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options)
{
    return log.Record("AddPrivateData " + std::to_string(field) + " " + std::to_string(size) + " " +
                          std::to_string(options),
                      HostComponentDescriptor::AddPrivateData(field, size, options));
}

AAX_Result RecordingComponentDescriptor::AddDmaInstance(AAX_CFieldIndex field, AAX_IDma::EMode mode)
{
    return log.Record("AddDmaInstance " + std::to_string(field) + " " + std::to_string(mode),
                      HostComponentDescriptor::AddDmaInstance(field, mode));
}

AAX_Result RecordingComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
    return log.Record("AddMeters " + std::to_string(field) + " " + std::to_string(meterCount),
                      HostComponentDescriptor::AddMeters(field, meterIDs, meterCount));
}

AAX_Result RecordingComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                     uint32_t channelMask)
{
    return log.Record("AddMIDINode " + std::to_string(field) + " " + std::to_string(type) + " " + Text(name),
                      HostComponentDescriptor::AddMIDINode(field, type, name, channelMask));
}

AAX_Result RecordingComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc, IACFUnknown* properties,
                                                               AAX_CInstanceInitProc instanceInitProc,
                                                               AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID)
{
    nativeProcs.push_back({processProc, properties, instanceInitProc, backgroundProc});
    return log.Record("AddProcessProc_Native", HostComponentDescriptor::AddProcessProc_Native(
                                                   processProc, properties, instanceInitProc, backgroundProc, procID));
}

AAX_Result RecordingComponentDescriptor::AddProcessProc_TI(const char* libraryFile, const char* processProc,
                                                           IACFUnknown* properties, const char* instanceInitProc,
                                                           const char* backgroundProc, AAX_CSelector* procID)
{
    tiProcs.push_back(Text(libraryFile) + " " + Text(processProc));
    return log.Record("AddProcessProc_TI", HostComponentDescriptor::AddProcessProc_TI(libraryFile, processProc, properties,
                                                                                      instanceInitProc, backgroundProc,
                                                                                      procID));
}

AAX_Result RecordingComponentDescriptor::AddTemporaryData(AAX_CFieldIndex field, uint32_t size)
{
    return log.Record("AddTemporaryData " + std::to_string(field) + " " + std::to_string(size),
                      HostComponentDescriptor::AddTemporaryData(field, size));
}

AAX_Result RecordingComponentDescriptor::AddProcessProc(IACFUnknown* properties, AAX_CSelector* procIDs, int32_t procIDsSize)
{
    return log.Record("AddProcessProc " + std::to_string(procIDsSize),
                      HostComponentDescriptor::AddProcessProc(properties, procIDs, procIDsSize));
}

TestFeatureInfo::TestFeatureInfo() { Answer(IID_IAAXFeatureInfoV1, static_cast<AAX_IACFFeatureInfo*>(this)); }

AAX_Result TestFeatureInfo::SupportLevel(AAX_ESupportLevel* supportLevel)
{
    *supportLevel = level;
    return AAX_SUCCESS;
}

AAX_Result TestFeatureInfo::AcquireProperties(IACFUnknown** map)
{
    *map = properties != nullptr ? static_cast<AAX_IACFPropertyMap*>(properties) : nullptr;
    return AAX_SUCCESS;
}

TestDescriptionHost::TestDescriptionHost()
{
    Answer(IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*>(this));
}

AAX_Result TestDescriptionHost::AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo)
{
    asked.push_back(feature);
    *featureInfo = nullptr;
    if (feature != AAXATTR_ClientFeature_StemFormat)
        return AAX_ERROR_UNIMPLEMENTED;
    *featureInfo = static_cast<AAX_IACFFeatureInfo*>(&stemFormats);
    return AAX_SUCCESS;
}

InstanceSetup RecordingController::Setup()
{
    InstanceSetup setup;
    setup.effectID = "com.corvath.zunmusic";
    return setup;
}

RecordingController::RecordingController() : Recorded<HostController>(Setup(), *this)
{
    Answer(IID_IAAXPageTableController, static_cast<AAX_IACFPageTableController*>(this));
    Answer(IID_IAAXPageTableControllerV2, static_cast<AAX_IACFPageTableController_V2*>(this));
}

AAX_Result RecordingController::deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    packets.push_back({field, std::vector<unsigned char>(bytes, bytes + size)});
    return AAX_SUCCESS;
}

AAX_Result RecordingController::GetEffectID(AAX_IString* effectID)
{
    return log.Record("GetEffectID", HostController::GetEffectID(effectID));
}

AAX_Result RecordingController::GetSampleRate(AAX_CSampleRate* rate)
{
    return log.Record("GetSampleRate", HostController::GetSampleRate(rate));
}

AAX_Result RecordingController::GetInputStemFormat(AAX_EStemFormat* format)
{
    return log.Record("GetInputStemFormat", HostController::GetInputStemFormat(format));
}

AAX_Result RecordingController::GetOutputStemFormat(AAX_EStemFormat* format)
{
    return log.Record("GetOutputStemFormat", HostController::GetOutputStemFormat(format));
}

AAX_Result RecordingController::GetSignalLatency(int32_t* samples)
{
    return log.Record("GetSignalLatency", HostController::GetSignalLatency(samples));
}

AAX_Result RecordingController::GetCycleCount(AAX_EProperty which, AAX_CPropertyValue* cycles)
{
    return log.Record("GetCycleCount", HostController::GetCycleCount(which, cycles));
}

AAX_Result RecordingController::GetTODLocation(AAX_CTimeOfDay* location)
{
    return log.Record("GetTODLocation", HostController::GetTODLocation(location));
}

AAX_Result RecordingController::SetSignalLatency(int32_t samples)
{
    return log.Record("SetSignalLatency " + std::to_string(samples), HostController::SetSignalLatency(samples));
}

AAX_Result RecordingController::SetCycleCount(AAX_EProperty* which, AAX_CPropertyValue* cycles, int32_t count)
{
    return log.Record("SetCycleCount", HostController::SetCycleCount(which, cycles, count));
}

AAX_Result RecordingController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    return log.Record("PostPacket " + std::to_string(field), HostController::PostPacket(field, data, size));
}

AAX_Result RecordingController::GetCurrentMeterValue(AAX_CTypeID meterID, float* value)
{
    return log.Record("GetCurrentMeterValue", HostController::GetCurrentMeterValue(meterID, value));
}

AAX_Result RecordingController::GetMeterPeakValue(AAX_CTypeID meterID, float* value)
{
    return log.Record("GetMeterPeakValue", HostController::GetMeterPeakValue(meterID, value));
}

AAX_Result RecordingController::ClearMeterPeakValue(AAX_CTypeID meterID)
{
    return log.Record("ClearMeterPeakValue", HostController::ClearMeterPeakValue(meterID));
}

AAX_Result RecordingController::GetMeterCount(uint32_t* count)
{
    return log.Record("GetMeterCount", HostController::GetMeterCount(count));
}

AAX_Result RecordingController::GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped)
{
    return log.Record("GetMeterClipped", HostController::GetMeterClipped(meterID, clipped));
}

AAX_Result RecordingController::ClearMeterClipped(AAX_CTypeID meterID)
{
    return log.Record("ClearMeterClipped", HostController::ClearMeterClipped(meterID));
}

AAX_Result RecordingController::GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet)
{
    return log.Record("GetNextMIDIPacket", HostController::GetNextMIDIPacket(port, packet));
}

AAX_Result RecordingController::SendNotification(AAX_CTypeID type, const void* data, uint32_t size)
{
    notifications.push_back({type, data, size});
    return log.Record("SendNotification", HostController::SendNotification(type, data, size));
}

AAX_Result RecordingController::GetHybridSignalLatency(int32_t* samples)
{
    return log.Record("GetHybridSignalLatency", HostController::GetHybridSignalLatency(samples));
}

AAX_Result RecordingController::GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp)
{
    return log.Record("GetCurrentAutomationTimestamp", HostController::GetCurrentAutomationTimestamp(timestamp));
}

AAX_Result RecordingController::GetHostName(AAX_IString* name)
{
    return log.Record("GetHostName", HostController::GetHostName(name));
}

AAX_Result RecordingController::GetPlugInTargetPlatform(int32_t* platform)
{
    return log.Record("GetPlugInTargetPlatform", HostController::GetPlugInTargetPlatform(platform));
}

AAX_Result RecordingController::GetIsAudioSuite(AAX_CBoolean* isAudioSuite)
{
    return log.Record("GetIsAudioSuite", HostController::GetIsAudioSuite(isAudioSuite));
}

AAX_Result RecordingController::CopyTableForEffect(AAX_CPropertyValue, AAX_CPropertyValue, AAX_CPropertyValue, uint32_t,
                                                   int32_t, IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    return log.Record("CopyTableForEffect", copyResult);
}

AAX_Result RecordingController::CopyTableForLayout(const char*, const char*, uint32_t, int32_t, IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    return log.Record("CopyTableForLayout", copyResult);
}

AAX_Result RecordingController::CopyTableForEffectFromFile(const char*, AAX_ETextEncoding, AAX_CPropertyValue,
                                                           AAX_CPropertyValue, AAX_CPropertyValue, uint32_t, int32_t,
                                                           IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    return log.Record("CopyTableForEffectFromFile", copyResult);
}

AAX_Result RecordingController::CopyTableForLayoutFromFile(const char*, AAX_ETextEncoding, const char*, uint32_t, int32_t,
                                                           IACFUnknown* pageTable)
{
    copyTargets.push_back(pageTable);
    return log.Record("CopyTableForLayoutFromFile", copyResult);
}

AAX_Result RecordingAutomationDelegate::RegisterParameter(AAX_CParamID parameterID)
{
    return log.Record("register " + Text(parameterID), HostAutomationDelegate::RegisterParameter(parameterID));
}

AAX_Result RecordingAutomationDelegate::UnregisterParameter(AAX_CParamID parameterID)
{
    return log.Record("unregister " + Text(parameterID), HostAutomationDelegate::UnregisterParameter(parameterID));
}

AAX_Result RecordingAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue)
{
    const AAX_Result result = log.Record("set " + Text(parameterID) + " " + Number(normalizedValue),
                                         HostAutomationDelegate::PostSetValueRequest(parameterID, normalizedValue));
    if (applyTo != nullptr)
        for (const auto& [id, value] : takeSetValueRequests())
            applyTo->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Parameter);
    return result;
}

AAX_Result RecordingAutomationDelegate::PostCurrentValue(AAX_CParamID parameterID, double normalizedValue)
{
    return log.Record("current " + Text(parameterID) + " " + Number(normalizedValue),
                      HostAutomationDelegate::PostCurrentValue(parameterID, normalizedValue));
}

AAX_Result RecordingAutomationDelegate::PostTouchRequest(AAX_CParamID parameterID)
{
    return log.Record("touch " + Text(parameterID), HostAutomationDelegate::PostTouchRequest(parameterID));
}

AAX_Result RecordingAutomationDelegate::PostReleaseRequest(AAX_CParamID parameterID)
{
    return log.Record("release " + Text(parameterID), HostAutomationDelegate::PostReleaseRequest(parameterID));
}

AAX_Result RecordingAutomationDelegate::GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    return log.Record("touched? " + Text(parameterID), HostAutomationDelegate::GetTouchState(parameterID, touched));
}

AAX_Result RecordingTransport::GetCurrentTempo(double* beatsPerMinute)
{
    return log.Record("GetCurrentTempo", HostTransport::GetCurrentTempo(beatsPerMinute));
}

AAX_Result RecordingTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator)
{
    return log.Record("GetCurrentMeter", HostTransport::GetCurrentMeter(numerator, denominator));
}

AAX_Result RecordingTransport::IsTransportPlaying(bool* isPlaying)
{
    return log.Record("IsTransportPlaying", HostTransport::IsTransportPlaying(isPlaying));
}

AAX_Result RecordingTransport::GetCurrentTickPosition(int64_t* ticks)
{
    return log.Record("GetCurrentTickPosition", HostTransport::GetCurrentTickPosition(ticks));
}

AAX_Result RecordingTransport::GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick)
{
    return log.Record("GetCurrentLoopPosition", HostTransport::GetCurrentLoopPosition(looping, loopStartTick, loopEndTick));
}

AAX_Result RecordingTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation)
{
    return log.Record("GetCurrentNativeSampleLocation", HostTransport::GetCurrentNativeSampleLocation(sampleLocation));
}

AAX_Result RecordingTransport::GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation)
{
    return log.Record("GetCustomTickPosition", HostTransport::GetCustomTickPosition(ticks, sampleLocation));
}

AAX_Result RecordingTransport::GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                                  int64_t sampleLocation)
{
    return log.Record("GetBarBeatPosition", HostTransport::GetBarBeatPosition(bars, beats, displayTicks, sampleLocation));
}

AAX_Result RecordingTransport::GetTicksPerQuarter(uint32_t* ticks)
{
    return log.Record("GetTicksPerQuarter", HostTransport::GetTicksPerQuarter(ticks));
}

AAX_Result RecordingTransport::GetCurrentTicksPerBeat(uint32_t* ticks)
{
    return log.Record("GetCurrentTicksPerBeat", HostTransport::GetCurrentTicksPerBeat(ticks));
}

AAX_Result RecordingTransport::GetTimelineSelectionStartPosition(int64_t* sampleLocation)
{
    return log.Record("GetTimelineSelectionStartPosition", HostTransport::GetTimelineSelectionStartPosition(sampleLocation));
}

AAX_Result RecordingTransport::GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset)
{
    return log.Record("GetTimeCodeInfo", HostTransport::GetTimeCodeInfo(frameRate, offset));
}

AAX_Result RecordingTransport::GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset)
{
    return log.Record("GetFeetFramesInfo", HostTransport::GetFeetFramesInfo(rate, offset));
}

AAX_Result RecordingTransport::IsMetronomeEnabled(int32_t* enabled)
{
    return log.Record("IsMetronomeEnabled", HostTransport::IsMetronomeEnabled(enabled));
}

AAX_Result RecordingTransport::GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset)
{
    return log.Record("GetHDTimeCodeInfo", HostTransport::GetHDTimeCodeInfo(frameRate, offset));
}

int32_t RecordingViewContainer::GetType()
{
    log.calls.push_back("GetType");
    return HostViewContainer::GetType();
}

void* RecordingViewContainer::GetPtr()
{
    log.calls.push_back("GetPtr");
    return HostViewContainer::GetPtr();
}

AAX_Result RecordingViewContainer::GetModifiers(uint32_t* modifiers)
{
    return log.Record("GetModifiers", HostViewContainer::GetModifiers(modifiers));
}

AAX_Result RecordingViewContainer::SetViewSize(AAX_Point& size)
{
    return log.Record("SetViewSize " + Number(size.vert) + "x" + Number(size.horz), HostViewContainer::SetViewSize(size));
}

AAX_Result RecordingViewContainer::HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers)
{
    return log.Record("MouseDown " + Text(parameterID), HostViewContainer::HandleParameterMouseDown(parameterID, modifiers));
}

AAX_Result RecordingViewContainer::HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers)
{
    return log.Record("MouseDrag " + Text(parameterID), HostViewContainer::HandleParameterMouseDrag(parameterID, modifiers));
}

AAX_Result RecordingViewContainer::HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers)
{
    return log.Record("MouseUp " + Text(parameterID), HostViewContainer::HandleParameterMouseUp(parameterID, modifiers));
}

AAX_Result RecordingViewContainer::HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                                     uint32_t modifiers)
{
    return log.Record("MultipleMouseDown " + std::to_string(count),
                      HostViewContainer::HandleMultipleParametersMouseDown(parameterIDs, count, modifiers));
}

AAX_Result RecordingViewContainer::HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                                     uint32_t modifiers)
{
    return log.Record("MultipleMouseDrag " + std::to_string(count),
                      HostViewContainer::HandleMultipleParametersMouseDrag(parameterIDs, count, modifiers));
}

AAX_Result RecordingViewContainer::HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                                                   uint32_t modifiers)
{
    return log.Record("MultipleMouseUp " + std::to_string(count),
                      HostViewContainer::HandleMultipleParametersMouseUp(parameterIDs, count, modifiers));
}

AAX_Result RecordingViewContainer::HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers)
{
    return log.Record("MouseEnter " + Text(parameterID), HostViewContainer::HandleParameterMouseEnter(parameterID, modifiers));
}

AAX_Result RecordingViewContainer::HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers)
{
    return log.Record("MouseExit " + Text(parameterID), HostViewContainer::HandleParameterMouseExit(parameterID, modifiers));
}

AAX_Result RecordingPageTable::Clear() { return log.Record("Clear", HostPageTable::Clear()); }

AAX_Result RecordingPageTable::Empty(AAX_CBoolean& isEmpty) { return log.Record("Empty", HostPageTable::Empty(isEmpty)); }

AAX_Result RecordingPageTable::GetNumPages(int32_t& numPages)
{
    return log.Record("GetNumPages", HostPageTable::GetNumPages(numPages));
}

AAX_Result RecordingPageTable::InsertPage(int32_t page)
{
    return log.Record("InsertPage " + std::to_string(page), HostPageTable::InsertPage(page));
}

AAX_Result RecordingPageTable::RemovePage(int32_t page)
{
    return log.Record("RemovePage " + std::to_string(page), HostPageTable::RemovePage(page));
}

AAX_Result RecordingPageTable::GetNumMappedParameterIDs(int32_t page, int32_t& numIDs)
{
    return log.Record("GetNumMappedParameterIDs", HostPageTable::GetNumMappedParameterIDs(page, numIDs));
}

AAX_Result RecordingPageTable::ClearMappedParameter(int32_t page, int32_t slot)
{
    return log.Record("ClearMappedParameter", HostPageTable::ClearMappedParameter(page, slot));
}

AAX_Result RecordingPageTable::GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID)
{
    return log.Record("GetMappedParameterID", HostPageTable::GetMappedParameterID(page, slot, parameterID));
}

AAX_Result RecordingPageTable::MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot)
{
    return log.Record("MapParameterID " + Text(parameterID) + " " + std::to_string(page) + " " + std::to_string(slot),
                      HostPageTable::MapParameterID(parameterID, page, slot));
}

AAX_Result RecordingPageTable::GetNumParametersWithNameVariations(int32_t& numParameters)
{
    return log.Record("GetNumParametersWithNameVariations", HostPageTable::GetNumParametersWithNameVariations(numParameters));
}

AAX_Result RecordingPageTable::GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID)
{
    return log.Record("GetNameVariationParameterIDAtIndex",
                      HostPageTable::GetNameVariationParameterIDAtIndex(index, parameterID));
}

AAX_Result RecordingPageTable::GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations)
{
    return log.Record("GetNumNameVariationsForParameter",
                      HostPageTable::GetNumNameVariationsForParameter(parameterID, numVariations));
}

AAX_Result RecordingPageTable::GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index,
                                                                AAX_IString& name, int32_t& length)
{
    return log.Record("GetParameterNameVariationAtIndex",
                      HostPageTable::GetParameterNameVariationAtIndex(parameterID, index, name, length));
}

AAX_Result RecordingPageTable::GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length,
                                                                 AAX_IString& name)
{
    return log.Record("GetParameterNameVariationOfLength",
                      HostPageTable::GetParameterNameVariationOfLength(parameterID, length, name));
}

AAX_Result RecordingPageTable::ClearParameterNameVariations()
{
    return log.Record("ClearParameterNameVariations", HostPageTable::ClearParameterNameVariations());
}

AAX_Result RecordingPageTable::ClearNameVariationsForParameter(AAX_CParamID parameterID)
{
    return log.Record("ClearNameVariationsForParameter", HostPageTable::ClearNameVariationsForParameter(parameterID));
}

AAX_Result RecordingPageTable::SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length)
{
    return log.Record("SetParameterNameVariation " + Text(parameterID) + " " + name.Get() + " " + std::to_string(length),
                      HostPageTable::SetParameterNameVariation(parameterID, name, length));
}

TestHost::TestHost()
{
    hostDefinition.Answer(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));

    factory.ProvideShared(AAXCompID_HostServices, hostServices);
    factory.Provide<RecordingCollection>(AAXCompID_AAXCollection);
    factory.Provide<RecordingEffectDescriptor>(AAXCompID_AAXEffectDescriptor);
    factory.Provide<RecordingComponentDescriptor>(AAXCompID_AAXComponentDescriptor);
    factory.Provide<RecordingPropertyMap>(AAXCompID_AAXPropertyMap);
    factory.Provide<RecordingPageTable>(AAXCompID_PageTable);

    host.Route(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(&factory));
    host.Route(IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*>(&descriptionHost));
    host.Route(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));
    for (const acfIID& iid : {IID_IAAXControllerV1, IID_IAAXControllerV2, IID_IAAXControllerV3,
                              IID_IAAXPageTableController, IID_IAAXPageTableControllerV2})
        host.Route(iid, static_cast<AAX_IACFController*>(&controller));
    host.Route(IID_IAAXAutomationDelegateV1, static_cast<AAX_IACFAutomationDelegate*>(&automation));
    for (const acfIID& iid : {IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3})
        host.Route(iid, static_cast<AAX_IACFTransport*>(&transport));
}
