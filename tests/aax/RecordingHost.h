// The host the library's tests run against: zunhost's own components (host/component), each with a record
// on top of what the library asked of it. A call's answer is the component's own unless the test sets the
// log's result, which then comes back instead (to see results pass through, or to play a failing host).
// TestHost wires a whole host; tests withdraw versions with host.Refuse(...).
#pragma once

#include "TestComponent.h"

#include "component/HostAutomationDelegate.h"
#include "component/HostCollection.h"
#include "component/HostComponentDescriptor.h"
#include "component/HostController.h"
#include "component/HostEffectDescriptor.h"
#include "component/HostPageTable.h"
#include "component/HostPropertyMap.h"
#include "component/HostServices.h"
#include "component/HostTransport.h"
#include "component/HostViewContainer.h"

#include "AAX_Errors.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_IACFFeatureInfo.h"
#include "AAX_IString.h"
#include "AAX_UIDs.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// A call as the logs write it: the operation's name and its arguments, e.g. "AddPrivateData 4 8 0".
namespace Calls
{
// A null text becomes "(null)", so a log line is never built from a null pointer.
inline std::string Word(const char* text) { return text != nullptr ? text : "(null)"; }
inline std::string Word(double value)
{
    char buffer[64];
    // %g drops trailing zeros: 0.25 gives "0.25", 1.0 gives "1" and 1e-7 gives "1e-07".
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}
// Integers, bools and enums are widened to long long and printed as numbers, so an enum shows its
// underlying value and true shows "1".
template <typename Integer, std::enable_if_t<std::is_integral_v<Integer> || std::is_enum_v<Integer>, int> = 0>
std::string Word(Integer value)
{
    return std::to_string(static_cast<long long>(value));
}

template <typename... Arguments> std::string Call(const char* name, const Arguments&... arguments)
{
    std::string text = name;
    ((text += " " + Word(arguments)), ...);
    return text;
}
} // namespace Calls

// What a component was asked, by operation name, and the result the test makes it give.
struct CallLog
{
    std::vector<std::string> calls;
    std::optional<AAX_Result> result; // when set, given instead of the component's own answer

    // The component's own answer is computed before Record runs, so the real component acts even
    // when the test's result replaces what it returns.
    AAX_Result Record(std::string call, AAX_Result own)
    {
        calls.push_back(std::move(call));
        return result.value_or(own);
    }
};

class RecordingHostServices : public Recorded<HostServices>
{
public:
    // One Trace call: its priority and message text.
    struct TraceRecord
    {
        int32_t priority;
        std::string message;
    };
    // One HandleAssertFailure call, with its file, line, note and flags as given.
    struct Assertion
    {
        std::string file;
        int32_t line;
        std::string note;
        int32_t flags;
    };

    RecordingHostServices() : Recorded<HostServices>(nullptr) {} // kept, not printed

    AAX_Result Trace(int32_t priority, const char* message) override
    {
        // Each call is stored before the base runs; the base's answer is returned unless result is
        // set.
        traces.push_back({priority, message});
        return result.value_or(HostServices::Trace(priority, message));
    }
    AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) override
    {
        stackTraces.push_back(message);
        return result.value_or(HostServices::StackTrace(traceFlags, stackTraceFlags, message));
    }
    AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override
    {
        assertions.push_back({file, line, note, flags});
        return result.value_or(HostServices::HandleAssertFailure(file, line, note, flags));
    }

    std::vector<TraceRecord> traces;
    std::vector<Assertion> assertions;
    std::vector<std::string> stackTraces;
    // When set, it replaces the answer of all three calls; this class keeps no CallLog.
    std::optional<AAX_Result> result;
};

// Creates the components the tests provide; owns everything it created and destroys it in the order of
// creation (a collection or descriptor lets go of what it holds before that goes).
class TestFactory : public TestObject<IACFComponentFactory>
{
public:
    TestFactory();
    ~TestFactory() override;

    acfResult CreateComponent(const acfCLSID& component, IACFUnknown* outer, const acfIID& iid, void** out) override;

    // Every creation makes a new Component; the latest provider of a component wins.
    template <typename Component> void Provide(const acfCLSID& component)
    {
        // The lambda makes a new Component on each call, so Component must derive from
        // TestComponent.
        mProviders.insert(mProviders.begin(),
                          {component, [] { return std::unique_ptr<TestComponent>(new Component()); }, nullptr});
    }
    // Every creation hands out the same object.
    void ProvideShared(const acfCLSID& component, TestComponent& object);

    int CreateCount(const acfCLSID& component) const;
    // Walks only the owned objects, in creation order, keeping those of the asked type; shared
    // objects are never listed.
    template <typename Component> std::vector<Component*> Created() const
    {
        std::vector<Component*> found;
        for (const auto& object : mCreated)
            if (auto* each = dynamic_cast<Component*>(object.get()))
                found.push_back(each);
        return found;
    }

private:
    // The shown providers have either a maker or a shared object, never both.
    struct Provider
    {
        acfCLSID component;
        std::function<std::unique_ptr<TestComponent>()> make;
        TestComponent* shared;
    };

    // Newest provider first, so a later registration shadows an earlier one for the same class ID.
    std::vector<Provider> mProviders;
    std::vector<std::unique_ptr<TestComponent>> mCreated;
    // Every class ID requested, in order, whether or not it was created.
    std::vector<acfCLSID> mCreations;
};

class RecordingPropertyMap : public Recorded<HostPropertyMap>
{
public:
    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) override
    {
        // Value and pointer reads land in one set, so a property read many times appears once.
        asked.insert(property);
        return HostPropertyMap::GetProperty(property, value);
    }
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override
    {
        // Recorded before the base call, so rejected additions are listed too.
        added.emplace_back(property, value);
        return HostPropertyMap::AddProperty(property, value);
    }
    AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) override
    {
        asked.insert(property);
        return HostPropertyMap::GetPointerProperty(property, value);
    }

    // What the map holds, by property number.
    std::map<int32_t, int32_t> Values() const;
    std::map<int32_t, const void*> Pointers() const;

    std::vector<std::pair<int32_t, int32_t>> added; // every AddProperty, in order
    std::set<int32_t> asked;                        // property numbers read
};

class RecordingCollection : public Recorded<HostCollection>
{
public:
    AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) override
    {
        // The ID is stored as text, with null shown as "(null)", beside the descriptor pointer as
        // given.
        effects.emplace_back(Calls::Word(effectID), effectDescriptor);
        return log.Record(Calls::Call("AddEffect", effectID), HostCollection::AddEffect(effectID, effectDescriptor));
    }
    AAX_Result SetManufacturerName(const char* name) override
    {
        return log.Record(Calls::Call("SetManufacturerName", name), HostCollection::SetManufacturerName(name));
    }
    AAX_Result AddPackageName(const char* name) override
    {
        return log.Record(Calls::Call("AddPackageName", name), HostCollection::AddPackageName(name));
    }
    AAX_Result SetPackageVersion(uint32_t version) override
    {
        return log.Record(Calls::Call("SetPackageVersion", version), HostCollection::SetPackageVersion(version));
    }
    AAX_Result SetProperties(IACFUnknown* properties) override
    {
        // Only the name is logged; the map pointer is not.
        return log.Record("SetProperties", HostCollection::SetProperties(properties));
    }

    CallLog log;
    std::vector<std::pair<std::string, IACFUnknown*>> effects; // as handed over
};

class RecordingEffectDescriptor : public Recorded<HostEffectDescriptor>
{
public:
    using Base = HostEffectDescriptor;

    AAX_Result AddComponent(IACFUnknown* descriptor) override
    {
        return log.Record("AddComponent", Base::AddComponent(descriptor));
    }
    AAX_Result AddName(const char* name) override
    {
        return log.Record(Calls::Call("AddName", name), Base::AddName(name));
    }
    AAX_Result AddCategory(uint32_t category) override
    {
        return log.Record(Calls::Call("AddCategory", category), Base::AddCategory(category));
    }
    AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID id) override
    {
        return log.Record(Calls::Call("AddCategoryBypassParameter", category, id),
                          Base::AddCategoryBypassParameter(category, id));
    }
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID id) override
    {
        // The log keeps the ID but not the procedure address.
        return log.Record(Calls::Call("AddProcPtr", id), Base::AddProcPtr(procedure, id));
    }
    AAX_Result SetProperties(IACFUnknown* properties) override
    {
        return log.Record("SetProperties", Base::SetProperties(properties));
    }
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override
    {
        return log.Record(Calls::Call("AddResourceInfo", type, info), Base::AddResourceInfo(type, info));
    }
    AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties) override
    {
        // The meter's properties are not logged.
        return log.Record(Calls::Call("AddMeterDescription", meterID, name),
                          Base::AddMeterDescription(meterID, name, properties));
    }
    AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                  uint32_t channels) override
    {
        // The log keeps the node ID and name but not its type or channel count.
        return log.Record(Calls::Call("AddControlMIDINode", nodeID, name),
                          Base::AddControlMIDINode(nodeID, type, name, channels));
    }

    CallLog log;
};

class RecordingComponentDescriptor : public Recorded<HostComponentDescriptor>
{
public:
    using Base = HostComponentDescriptor;
    using Field = AAX_CFieldIndex;

    // One native process-procedure registration, with the arguments as passed.
    struct NativeProc
    {
        AAX_CProcessProc process;
        IACFUnknown* properties;
        AAX_CInstanceInitProc init;
        AAX_CBackgroundProc background;
    };

    AAX_Result Clear() override { return log.Record("Clear", Base::Clear()); }
    AAX_Result AddReservedField(Field field, uint32_t type) override
    {
        return log.Record(Calls::Call("AddReservedField", field, type), Base::AddReservedField(field, type));
    }
    AAX_Result AddAudioIn(Field field) override
    {
        return log.Record(Calls::Call("AddAudioIn", field), Base::AddAudioIn(field));
    }
    AAX_Result AddAudioOut(Field field) override
    {
        return log.Record(Calls::Call("AddAudioOut", field), Base::AddAudioOut(field));
    }
    AAX_Result AddAudioBufferLength(Field field) override
    {
        return log.Record(Calls::Call("AddAudioBufferLength", field), Base::AddAudioBufferLength(field));
    }
    AAX_Result AddSampleRate(Field field) override
    {
        return log.Record(Calls::Call("AddSampleRate", field), Base::AddSampleRate(field));
    }
    AAX_Result AddClock(Field field) override
    {
        return log.Record(Calls::Call("AddClock", field), Base::AddClock(field));
    }
    AAX_Result AddSideChainIn(Field field) override
    {
        return log.Record(Calls::Call("AddSideChainIn", field), Base::AddSideChainIn(field));
    }
    AAX_Result AddDataInPort(Field field, uint32_t packetSize, AAX_EDataInPortType type) override
    {
        return log.Record(Calls::Call("AddDataInPort", field, packetSize, type),
                          Base::AddDataInPort(field, packetSize, type));
    }
    AAX_Result AddAuxOutputStem(Field field, int32_t stemFormat, const char* name) override
    {
        return log.Record(Calls::Call("AddAuxOutputStem", field, stemFormat, name),
                          Base::AddAuxOutputStem(field, stemFormat, name));
    }
    AAX_Result AddPrivateData(Field field, int32_t size, uint32_t options) override
    {
        return log.Record(Calls::Call("AddPrivateData", field, size, options),
                          Base::AddPrivateData(field, size, options));
    }
    AAX_Result AddDmaInstance(Field field, AAX_IDma::EMode mode) override
    {
        return log.Record(Calls::Call("AddDmaInstance", field, mode), Base::AddDmaInstance(field, mode));
    }
    AAX_Result AddMeters(Field field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override
    {
        // The log keeps the meter count, not the IDs.
        return log.Record(Calls::Call("AddMeters", field, meterCount), Base::AddMeters(field, meterIDs, meterCount));
    }
    AAX_Result AddMIDINode(Field field, AAX_EMIDINodeType type, const char* name, uint32_t channels) override
    {
        // The log leaves out the channel count.
        return log.Record(Calls::Call("AddMIDINode", field, type, name),
                          Base::AddMIDINode(field, type, name, channels));
    }
    AAX_Result AddProcessProc_Native(AAX_CProcessProc process, IACFUnknown* properties, AAX_CInstanceInitProc init,
                                     AAX_CBackgroundProc background, AAX_CSelector* procID) override
    {
        nativeProcs.push_back({process, properties, init, background});
        return log.Record("AddProcessProc_Native",
                          Base::AddProcessProc_Native(process, properties, init, background, procID));
    }
    AAX_Result AddProcessProc_TI(const char* libraryFile, const char* process, IACFUnknown* properties,
                                 const char* init, const char* background, AAX_CSelector* procID) override
    {
        // The library file's text serves as the name, giving "<library> <process>". The temporary
        // string lasts to the end of the full expression, and Call has copied it by then.
        tiProcs.push_back(Calls::Call(Calls::Word(libraryFile).c_str(), process));
        return log.Record("AddProcessProc_TI",
                          Base::AddProcessProc_TI(libraryFile, process, properties, init, background, procID));
    }
    AAX_Result AddTemporaryData(Field field, uint32_t size) override
    {
        return log.Record(Calls::Call("AddTemporaryData", field, size), Base::AddTemporaryData(field, size));
    }
    AAX_Result AddProcessProc(IACFUnknown* properties, AAX_CSelector* procIDs, int32_t procIDsSize) override
    {
        // The log keeps only the size of the ID list.
        return log.Record(Calls::Call("AddProcessProc", procIDsSize),
                          Base::AddProcessProc(properties, procIDs, procIDsSize));
    }

    CallLog log;
    std::vector<NativeProc> nativeProcs; // every registration asked for, taken or not
    std::vector<std::string> tiProcs;    // library file and procedure
};

// The description host's answer about the stem formats: a support level and, when given, a map of levels.
class TestFeatureInfo : public TestObject<AAX_IACFFeatureInfo>
{
public:
    TestFeatureInfo();

    AAX_Result SupportLevel(AAX_ESupportLevel* level) override;
    AAX_Result AcquireProperties(IACFUnknown** properties) override;

    // Tests set the level and the map directly before the library asks.
    AAX_ESupportLevel level = AAX_eSupportLevel_ByProperty;
    // Not owned; while null, AcquireProperties hands back null.
    RecordingPropertyMap* properties = nullptr;
};

class TestDescriptionHost : public TestObject<AAX_IACFDescriptionHost>
{
public:
    TestDescriptionHost();

    AAX_Result AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo) override;

    // The only feature this host answers.
    TestFeatureInfo stemFormats;
    // Every feature asked, in order, including refused ones.
    std::vector<AAX_Feature_UID> asked;
};

// The host's controller, with the page-table copies the library asks of a host, which zunhost does not
// offer: this record answers those itself.
class RecordingController : public PacketDelegate,
                            public Recorded<HostController>,
                            public AAX_IACFPageTableController_V2
{
public:
    using Base = HostController;
    using Meter = AAX_CTypeID;
    using Value = AAX_CPropertyValue;

    // A delivered packet with its own copy of the bytes.
    struct Packet
    {
        AAX_CFieldIndex field;
        std::vector<unsigned char> bytes;
    };
    // Keeps the caller's data pointer, not a copy, so the bytes are only readable while the
    // sender's buffer lives.
    struct Notification
    {
        AAX_CTypeID type;
        const void* data;
        uint32_t size;
    };

    static InstanceSetup Setup(); // 48 kHz stereo, not offline

    RecordingController();

    // Both the Recorded base and the page-table interface declare these three methods. One
    // override each serves both bases, so there is a single reference count and a single query
    // path.
    acfResult QueryInterface(const acfIID& iid, void** out) override { return Recorded::QueryInterface(iid, out); }
    acfUInt32 AddRef() override { return Recorded::AddRef(); }
    acfUInt32 Release() override { return Recorded::Release(); }

    // Where the host's controller hands the posted packets.
    AAX_Result deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;

    AAX_Result GetEffectID(AAX_IString* id) override { return log.Record("GetEffectID", Base::GetEffectID(id)); }
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) override
    {
        return log.Record("GetSampleRate", Base::GetSampleRate(rate));
    }
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) override
    {
        return log.Record("GetInputStemFormat", Base::GetInputStemFormat(format));
    }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) override
    {
        return log.Record("GetOutputStemFormat", Base::GetOutputStemFormat(format));
    }
    AAX_Result GetSignalLatency(int32_t* samples) override
    {
        return log.Record("GetSignalLatency", Base::GetSignalLatency(samples));
    }
    AAX_Result GetCycleCount(AAX_EProperty which, Value* cycles) override
    {
        return log.Record("GetCycleCount", Base::GetCycleCount(which, cycles));
    }
    AAX_Result GetTODLocation(AAX_CTimeOfDay* location) override
    {
        return log.Record("GetTODLocation", Base::GetTODLocation(location));
    }
    AAX_Result SetSignalLatency(int32_t samples) override
    {
        return log.Record(Calls::Call("SetSignalLatency", samples), Base::SetSignalLatency(samples));
    }
    AAX_Result SetCycleCount(AAX_EProperty* which, Value* cycles, int32_t count) override
    {
        return log.Record("SetCycleCount", Base::SetCycleCount(which, cycles, count));
    }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        // Only the field is logged; the bytes reach packets if the base hands them to
        // deliverPacket.
        return log.Record(Calls::Call("PostPacket", field), Base::PostPacket(field, data, size));
    }
    AAX_Result GetCurrentMeterValue(Meter meter, float* value) override
    {
        return log.Record("GetCurrentMeterValue", Base::GetCurrentMeterValue(meter, value));
    }
    AAX_Result GetMeterPeakValue(Meter meter, float* value) override
    {
        return log.Record("GetMeterPeakValue", Base::GetMeterPeakValue(meter, value));
    }
    AAX_Result ClearMeterPeakValue(Meter meter) override
    {
        return log.Record("ClearMeterPeakValue", Base::ClearMeterPeakValue(meter));
    }
    AAX_Result GetMeterCount(uint32_t* count) override
    {
        return log.Record("GetMeterCount", Base::GetMeterCount(count));
    }
    AAX_Result GetMeterClipped(Meter meter, AAX_CBoolean* clipped) override
    {
        return log.Record("GetMeterClipped", Base::GetMeterClipped(meter, clipped));
    }
    AAX_Result ClearMeterClipped(Meter meter) override
    {
        return log.Record("ClearMeterClipped", Base::ClearMeterClipped(meter));
    }
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override
    {
        return log.Record("GetNextMIDIPacket", Base::GetNextMIDIPacket(port, packet));
    }
    AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) override
    {
        // Stored before the base call, so the record holds notifications the base rejects.
        notifications.push_back({type, data, size});
        return log.Record("SendNotification", Base::SendNotification(type, data, size));
    }
    AAX_Result GetHybridSignalLatency(int32_t* samples) override
    {
        return log.Record("GetHybridSignalLatency", Base::GetHybridSignalLatency(samples));
    }
    AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) override
    {
        return log.Record("GetCurrentAutomationTimestamp", Base::GetCurrentAutomationTimestamp(timestamp));
    }
    AAX_Result GetHostName(AAX_IString* name) override { return log.Record("GetHostName", Base::GetHostName(name)); }
    AAX_Result GetPlugInTargetPlatform(int32_t* platform) override
    {
        return log.Record("GetPlugInTargetPlatform", Base::GetPlugInTargetPlatform(platform));
    }
    AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) override
    {
        return log.Record("GetIsAudioSuite", Base::GetIsAudioSuite(isAudioSuite));
    }

    // The page-table copies never reach the base. Every argument but the target table is ignored,
    // and the answer is copyResult unless the log's result overrides it.
    AAX_Result CopyTableForEffect(Value, Value, Value, uint32_t, int32_t, IACFUnknown* table) override
    {
        return Copy("CopyTableForEffect", table);
    }
    AAX_Result CopyTableForLayout(const char*, const char*, uint32_t, int32_t, IACFUnknown* table) override
    {
        return Copy("CopyTableForLayout", table);
    }
    AAX_Result CopyTableForEffectFromFile(const char*, AAX_ETextEncoding, Value, Value, Value, uint32_t, int32_t,
                                          IACFUnknown* table) override
    {
        return Copy("CopyTableForEffectFromFile", table);
    }
    AAX_Result CopyTableForLayoutFromFile(const char*, AAX_ETextEncoding, const char*, uint32_t, int32_t,
                                          IACFUnknown* table) override
    {
        return Copy("CopyTableForLayoutFromFile", table);
    }

    CallLog log;
    std::vector<Packet> packets; // as they reached the host's context record
    std::vector<Notification> notifications;
    std::vector<IACFUnknown*> copyTargets; // the table each page-table copy request was given
    // What every page-table copy returns unless log.result is set.
    AAX_Result copyResult = AAX_SUCCESS;

private:
    // Stores the target first, then logs the name with copyResult as the component's own answer.
    AAX_Result Copy(const char* name, IACFUnknown* table)
    {
        copyTargets.push_back(table);
        return log.Record(name, copyResult);
    }
};

// Records every request; with an effect set, applies the set-value requests back to it at once, as a host does
// between blocks.
class RecordingAutomationDelegate : public Recorded<HostAutomationDelegate>
{
public:
    using Base = HostAutomationDelegate;

    AAX_Result RegisterParameter(AAX_CParamID id) override
    {
        return log.Record(Calls::Call("register", id), Base::RegisterParameter(id));
    }
    AAX_Result UnregisterParameter(AAX_CParamID id) override
    {
        return log.Record(Calls::Call("unregister", id), Base::UnregisterParameter(id));
    }
    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
    AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override
    {
        return log.Record(Calls::Call("current", id, normalizedValue), Base::PostCurrentValue(id, normalizedValue));
    }
    AAX_Result PostTouchRequest(AAX_CParamID id) override
    {
        return log.Record(Calls::Call("touch", id), Base::PostTouchRequest(id));
    }
    AAX_Result PostReleaseRequest(AAX_CParamID id) override
    {
        return log.Record(Calls::Call("release", id), Base::PostReleaseRequest(id));
    }
    AAX_Result GetTouchState(AAX_CParamID id, AAX_CBoolean* isTouched) override
    {
        return log.Record(Calls::Call("touched?", id), Base::GetTouchState(id, isTouched));
    }

    CallLog log; // e.g. "touch D", "set D 0.25", "release D", "current D 0.25"
    // Not owned; while null, set-value requests are only recorded and stay with the base.
    AAX_IACFEffectParameters* applyTo = nullptr;
};

class RecordingTransport : public Recorded<HostTransport>
{
public:
    using Base = HostTransport;

    RecordingTransport() : Recorded<HostTransport>(48000.0) {}

    AAX_Result GetCurrentTempo(double* bpm) override
    {
        return log.Record("GetCurrentTempo", Base::GetCurrentTempo(bpm));
    }
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) override
    {
        return log.Record("GetCurrentMeter", Base::GetCurrentMeter(numerator, denominator));
    }
    AAX_Result IsTransportPlaying(bool* isPlaying) override
    {
        return log.Record("IsTransportPlaying", Base::IsTransportPlaying(isPlaying));
    }
    AAX_Result GetCurrentTickPosition(int64_t* ticks) override
    {
        return log.Record("GetCurrentTickPosition", Base::GetCurrentTickPosition(ticks));
    }
    AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) override
    {
        return log.Record("GetCurrentLoopPosition", Base::GetCurrentLoopPosition(looping, start, end));
    }
    AAX_Result GetCurrentNativeSampleLocation(int64_t* location) override
    {
        return log.Record("GetCurrentNativeSampleLocation", Base::GetCurrentNativeSampleLocation(location));
    }
    AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t location) override
    {
        return log.Record("GetCustomTickPosition", Base::GetCustomTickPosition(ticks, location));
    }
    AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* ticks, int64_t location) override
    {
        return log.Record("GetBarBeatPosition", Base::GetBarBeatPosition(bars, beats, ticks, location));
    }
    AAX_Result GetTicksPerQuarter(uint32_t* ticks) override
    {
        return log.Record("GetTicksPerQuarter", Base::GetTicksPerQuarter(ticks));
    }
    AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) override
    {
        return log.Record("GetCurrentTicksPerBeat", Base::GetCurrentTicksPerBeat(ticks));
    }
    AAX_Result GetTimelineSelectionStartPosition(int64_t* location) override
    {
        return log.Record("GetTimelineSelectionStartPosition", Base::GetTimelineSelectionStartPosition(location));
    }
    AAX_Result GetTimeCodeInfo(AAX_EFrameRate* rate, int32_t* offset) override
    {
        return log.Record("GetTimeCodeInfo", Base::GetTimeCodeInfo(rate, offset));
    }
    AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) override
    {
        return log.Record("GetFeetFramesInfo", Base::GetFeetFramesInfo(rate, offset));
    }
    AAX_Result IsMetronomeEnabled(int32_t* enabled) override
    {
        return log.Record("IsMetronomeEnabled", Base::IsMetronomeEnabled(enabled));
    }
    AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* rate, int64_t* offset) override
    {
        return log.Record("GetHDTimeCodeInfo", Base::GetHDTimeCodeInfo(rate, offset));
    }

    CallLog log;
};

// The window a view container stands for; its native view is the address of a member.
struct TestWindow : ViewWindow
{
    // The member's address serves as the native view, giving each window a distinct, stable
    // pointer. The cast removes the const this method imposes.
    void* nativeView() const noexcept override { return const_cast<int*>(&nativeViewTarget); }
    // Size changes are ignored.
    void resize(int, int) override {}

    int nativeViewTarget = 0;
};

class RecordingViewContainer : public TestWindow, public Recorded<HostViewContainer>
{
public:
    using Base = HostViewContainer;
    using IDs = const AAX_CParamID*;

    // The base receives this object as its window; TestWindow is the first base, so it is built
    // before Recorded<HostViewContainer>.
    RecordingViewContainer() : Recorded<HostViewContainer>(static_cast<TestWindow&>(*this)) {}

    int32_t GetType() override
    {
        // GetType and GetPtr return no AAX_Result, so they are only logged and log.result cannot
        // change them.
        log.calls.push_back("GetType");
        return Base::GetType();
    }
    void* GetPtr() override
    {
        log.calls.push_back("GetPtr");
        return Base::GetPtr();
    }
    AAX_Result GetModifiers(uint32_t* modifiers) override
    {
        return log.Record("GetModifiers", Base::GetModifiers(modifiers));
    }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        // The log shows vertical then horizontal size: vert 300 and horz 400 give "SetViewSize
        // 300x400".
        return log.Record("SetViewSize " + Calls::Word(size.vert) + "x" + Calls::Word(size.horz),
                          Base::SetViewSize(size));
    }
    AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MouseDown", id), Base::HandleParameterMouseDown(id, modifiers));
    }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MouseDrag", id), Base::HandleParameterMouseDrag(id, modifiers));
    }
    AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MouseUp", id), Base::HandleParameterMouseUp(id, modifiers));
    }
    AAX_Result HandleMultipleParametersMouseDown(IDs ids, uint32_t count, uint32_t modifiers) override
    {
        // Only the count is logged, not the IDs.
        return log.Record(Calls::Call("MultipleMouseDown", count),
                          Base::HandleMultipleParametersMouseDown(ids, count, modifiers));
    }
    AAX_Result HandleMultipleParametersMouseDrag(IDs ids, uint32_t count, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MultipleMouseDrag", count),
                          Base::HandleMultipleParametersMouseDrag(ids, count, modifiers));
    }
    AAX_Result HandleMultipleParametersMouseUp(IDs ids, uint32_t count, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MultipleMouseUp", count),
                          Base::HandleMultipleParametersMouseUp(ids, count, modifiers));
    }
    AAX_Result HandleParameterMouseEnter(AAX_CParamID id, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MouseEnter", id), Base::HandleParameterMouseEnter(id, modifiers));
    }
    AAX_Result HandleParameterMouseExit(AAX_CParamID id, uint32_t modifiers) override
    {
        return log.Record(Calls::Call("MouseExit", id), Base::HandleParameterMouseExit(id, modifiers));
    }

    CallLog log;
};

class RecordingPageTable : public Recorded<HostPageTable>
{
public:
    using Base = HostPageTable;

    AAX_Result Clear() override { return log.Record("Clear", Base::Clear()); }
    AAX_Result Empty(AAX_CBoolean& isEmpty) override { return log.Record("Empty", Base::Empty(isEmpty)); }
    AAX_Result GetNumPages(int32_t& numPages) override
    {
        return log.Record("GetNumPages", Base::GetNumPages(numPages));
    }
    AAX_Result InsertPage(int32_t page) override
    {
        return log.Record(Calls::Call("InsertPage", page), Base::InsertPage(page));
    }
    AAX_Result RemovePage(int32_t page) override
    {
        return log.Record(Calls::Call("RemovePage", page), Base::RemovePage(page));
    }
    AAX_Result GetNumMappedParameterIDs(int32_t page, int32_t& count) override
    {
        return log.Record("GetNumMappedParameterIDs", Base::GetNumMappedParameterIDs(page, count));
    }
    AAX_Result ClearMappedParameter(int32_t page, int32_t slot) override
    {
        return log.Record("ClearMappedParameter", Base::ClearMappedParameter(page, slot));
    }
    AAX_Result GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& id) override
    {
        return log.Record("GetMappedParameterID", Base::GetMappedParameterID(page, slot, id));
    }
    AAX_Result MapParameterID(AAX_CParamID id, int32_t page, int32_t slot) override
    {
        return log.Record(Calls::Call("MapParameterID", id, page, slot), Base::MapParameterID(id, page, slot));
    }
    AAX_Result GetNumParametersWithNameVariations(int32_t& count) override
    {
        return log.Record("GetNumParametersWithNameVariations", Base::GetNumParametersWithNameVariations(count));
    }
    AAX_Result GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& id) override
    {
        return log.Record("GetNameVariationParameterIDAtIndex", Base::GetNameVariationParameterIDAtIndex(index, id));
    }
    AAX_Result GetNumNameVariationsForParameter(AAX_CParamID id, int32_t& count) override
    {
        return log.Record("GetNumNameVariationsForParameter", Base::GetNumNameVariationsForParameter(id, count));
    }
    AAX_Result GetParameterNameVariationAtIndex(AAX_CParamID id, int32_t index, AAX_IString& name,
                                                int32_t& length) override
    {
        return log.Record("GetParameterNameVariationAtIndex",
                          Base::GetParameterNameVariationAtIndex(id, index, name, length));
    }
    AAX_Result GetParameterNameVariationOfLength(AAX_CParamID id, int32_t length, AAX_IString& name) override
    {
        return log.Record("GetParameterNameVariationOfLength",
                          Base::GetParameterNameVariationOfLength(id, length, name));
    }
    AAX_Result ClearParameterNameVariations() override
    {
        return log.Record("ClearParameterNameVariations", Base::ClearParameterNameVariations());
    }
    AAX_Result ClearNameVariationsForParameter(AAX_CParamID id) override
    {
        return log.Record("ClearNameVariationsForParameter", Base::ClearNameVariationsForParameter(id));
    }
    AAX_Result SetParameterNameVariation(AAX_CParamID id, const AAX_IString& name, int32_t length) override
    {
        // The name variation's text and length are logged with the ID.
        return log.Record(Calls::Call("SetParameterNameVariation", id, name.Get(), length),
                          Base::SetParameterNameVariation(id, name, length));
    }

    CallLog log;
};

// A whole host: the object handed to the module, answering every interface through the components below.
struct TestHost
{
    TestHost();

    // The object handed to the module; each interface ID is routed from here to one of the members
    // below.
    TestObject<IACFUnknown> host;
    // Members are destroyed in reverse order, so the factory and everything it created outlive the
    // controller, automation delegate and transport.
    TestFactory factory;
    // Handed out by the factory as the one shared host-services object.
    RecordingHostServices hostServices;
    TestDescriptionHost descriptionHost;
    TestObject<IACFDefinition> hostDefinition;
    RecordingController controller;
    // Tests set applyTo here to have set-value requests reach an effect.
    RecordingAutomationDelegate automation;
    RecordingTransport transport;
};
