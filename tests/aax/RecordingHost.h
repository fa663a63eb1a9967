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
#include "AAX_UIDs.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a component was asked, by operation name, and the result the test makes it give.
struct CallLog
{
    std::vector<std::string> calls;
    std::optional<AAX_Result> result; // when set, given instead of the component's own answer

    AAX_Result Record(std::string call, AAX_Result own)
    {
        calls.push_back(std::move(call));
        return result.value_or(own);
    }
};

class RecordingHostServices : public Recorded<HostServices>
{
public:
    struct TraceRecord
    {
        int32_t priority;
        std::string message;
    };
    struct Assertion
    {
        std::string file;
        int32_t line;
        std::string note;
        int32_t flags;
    };

    RecordingHostServices() : Recorded<HostServices>(nullptr) {}

    AAX_Result Trace(int32_t priority, const char* message) override;
    AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) override;
    AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

    std::vector<TraceRecord> traces;
    std::vector<Assertion> assertions;
    std::vector<std::string> stackTraces;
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
        mProviders.insert(mProviders.begin(),
                          {component, [] { return std::unique_ptr<TestComponent>(new Component()); }, nullptr});
    }
    // Every creation hands out the same object.
    void ProvideShared(const acfCLSID& component, TestComponent& object);

    int CreateCount(const acfCLSID& component) const;
    template <typename Component> std::vector<Component*> Created() const
    {
        std::vector<Component*> found;
        for (const auto& object : mCreated)
            if (auto* each = dynamic_cast<Component*>(object.get()))
                found.push_back(each);
        return found;
    }

private:
    struct Provider
    {
        acfCLSID component;
        std::function<std::unique_ptr<TestComponent>()> make;
        TestComponent* shared;
    };

    std::vector<Provider> mProviders;
    std::vector<std::unique_ptr<TestComponent>> mCreated;
    std::vector<acfCLSID> mCreations;
};

class RecordingPropertyMap : public Recorded<HostPropertyMap>
{
public:
    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) override;
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) override;

    // What the map holds, by property number.
    std::map<int32_t, int32_t> Values() const;
    std::map<int32_t, const void*> Pointers() const;

    std::vector<std::pair<int32_t, int32_t>> added; // every AddProperty, in order
    std::set<int32_t> asked;                        // property numbers read
};

class RecordingCollection : public Recorded<HostCollection>
{
public:
    AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;
    AAX_Result SetProperties(IACFUnknown* properties) override;

    CallLog log;
    std::vector<std::pair<std::string, IACFUnknown*>> effects; // as handed over
};

class RecordingEffectDescriptor : public Recorded<HostEffectDescriptor>
{
public:
    AAX_Result AddComponent(IACFUnknown* componentDescriptor) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID) override;
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID procedureID) override;
    AAX_Result SetProperties(IACFUnknown* properties) override;
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties) override;
    AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                  uint32_t channelMask) override;

    CallLog log;
};

class RecordingComponentDescriptor : public Recorded<HostComponentDescriptor>
{
public:
    struct NativeProc
    {
        AAX_CProcessProc process;
        IACFUnknown* properties;
        AAX_CInstanceInitProc init;
        AAX_CBackgroundProc background;
    };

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

    CallLog log;                      // operation and arguments, e.g. "AddPrivateData 4 8 0"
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

    AAX_ESupportLevel level = AAX_eSupportLevel_ByProperty;
    RecordingPropertyMap* properties = nullptr;
};

class TestDescriptionHost : public TestObject<AAX_IACFDescriptionHost>
{
public:
    TestDescriptionHost();

    AAX_Result AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo) override;

    TestFeatureInfo stemFormats;
    std::vector<AAX_Feature_UID> asked;
};

// The host's controller, with the page-table copies the library asks of a host, which zunhost does not
// offer: this record answers those itself.
class RecordingController : public PacketDelegate,
                            public Recorded<HostController>,
                            public AAX_IACFPageTableController_V2
{
public:
    struct Packet
    {
        AAX_CFieldIndex field;
        std::vector<unsigned char> bytes;
    };
    struct Notification
    {
        AAX_CTypeID type;
        const void* data;
        uint32_t size;
    };

    static InstanceSetup Setup(); // 48 kHz stereo, not offline

    RecordingController();

    acfResult QueryInterface(const acfIID& iid, void** out) override { return Recorded::QueryInterface(iid, out); }
    acfUInt32 AddRef() override { return Recorded::AddRef(); }
    acfUInt32 Release() override { return Recorded::Release(); }

    AAX_Result deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;

    AAX_Result GetEffectID(AAX_IString* effectID) override;
    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) override;
    AAX_Result GetSignalLatency(int32_t* samples) override;
    AAX_Result GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) override;
    AAX_Result GetTODLocation(AAX_CTimeOfDay* location) override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_Result SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                             int32_t numCycleCounts) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
    AAX_Result GetCurrentMeterValue(AAX_CTypeID meterID, float* value) override;
    AAX_Result GetMeterPeakValue(AAX_CTypeID meterID, float* value) override;
    AAX_Result ClearMeterPeakValue(AAX_CTypeID meterID) override;
    AAX_Result GetMeterCount(uint32_t* count) override;
    AAX_Result GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) override;
    AAX_Result ClearMeterClipped(AAX_CTypeID meterID) override;
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override;
    AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result GetHybridSignalLatency(int32_t* samples) override;
    AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) override;
    AAX_Result GetHostName(AAX_IString* name) override;
    AAX_Result GetPlugInTargetPlatform(int32_t* platform) override;
    AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) override;
    AAX_Result CopyTableForEffect(AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                  AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                  IACFUnknown* pageTable) override;
    AAX_Result CopyTableForLayout(const char* effectID, const char* layoutName, uint32_t tableType,
                                  int32_t tablePageSize, IACFUnknown* pageTable) override;
    AAX_Result CopyTableForEffectFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                          AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                          AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* pageTable) override;
    AAX_Result CopyTableForLayoutFromFile(const char* pageTableFilePath, AAX_ETextEncoding encoding,
                                          const char* layoutName, uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* pageTable) override;

    CallLog log;
    std::vector<Packet> packets;             // as they reached the host's context record
    std::vector<Notification> notifications;
    std::vector<IACFUnknown*> copyTargets;   // the table each page-table copy request was given
    AAX_Result copyResult = AAX_SUCCESS;
};

// Records every request; with an effect set, applies the set-value requests back to it at once, as a host does
// between blocks.
class RecordingAutomationDelegate : public Recorded<HostAutomationDelegate>
{
public:
    AAX_Result RegisterParameter(AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter(AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;
    AAX_Result GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched) override;

    CallLog log; // e.g. "touch D", "set D 0.25", "release D", "current D 0.25"
    AAX_IACFEffectParameters* applyTo = nullptr;
};

class RecordingTransport : public Recorded<HostTransport>
{
public:
    RecordingTransport() : Recorded<HostTransport>(48000.0) {}

    AAX_Result GetCurrentTempo(double* beatsPerMinute) override;
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) override;
    AAX_Result IsTransportPlaying(bool* isPlaying) override;
    AAX_Result GetCurrentTickPosition(int64_t* ticks) override;
    AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) override;
    AAX_Result GetCustomTickPosition(int64_t* ticks, int64_t sampleLocation) override;
    AAX_Result GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                  int64_t sampleLocation) override;
    AAX_Result GetTicksPerQuarter(uint32_t* ticks) override;
    AAX_Result GetCurrentTicksPerBeat(uint32_t* ticks) override;
    AAX_Result GetTimelineSelectionStartPosition(int64_t* sampleLocation) override;
    AAX_Result GetTimeCodeInfo(AAX_EFrameRate* frameRate, int32_t* offset) override;
    AAX_Result GetFeetFramesInfo(AAX_EFeetFramesRate* rate, int64_t* offset) override;
    AAX_Result IsMetronomeEnabled(int32_t* enabled) override;
    AAX_Result GetHDTimeCodeInfo(AAX_EFrameRate* frameRate, int64_t* offset) override;

    CallLog log;
};

// The window a view container stands for: its native view is the address of nativeView.
struct TestWindow : ViewWindow
{
    void* nativeView() const noexcept override { return const_cast<int*>(&nativeViewTarget); }
    void resize(int, int) override {}

    int nativeViewTarget = 0;
};

class RecordingViewContainer : public TestWindow, public Recorded<HostViewContainer>
{
public:
    RecordingViewContainer() : Recorded<HostViewContainer>(static_cast<TestWindow&>(*this)) {}

    int32_t GetType() override;
    void* GetPtr() override;
    AAX_Result GetModifiers(uint32_t* modifiers) override;
    AAX_Result SetViewSize(AAX_Point& size) override;
    AAX_Result HandleParameterMouseDown(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDown(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDrag(const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseUp(const AAX_CParamID* parameterIDs, uint32_t count,
                                               uint32_t modifiers) override;
    AAX_Result HandleParameterMouseEnter(AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseExit(AAX_CParamID parameterID, uint32_t modifiers) override;

    CallLog log;
};

class RecordingPageTable : public Recorded<HostPageTable>
{
public:
    AAX_Result Clear() override;
    AAX_Result Empty(AAX_CBoolean& isEmpty) override;
    AAX_Result GetNumPages(int32_t& numPages) override;
    AAX_Result InsertPage(int32_t page) override;
    AAX_Result RemovePage(int32_t page) override;
    AAX_Result GetNumMappedParameterIDs(int32_t page, int32_t& numIDs) override;
    AAX_Result ClearMappedParameter(int32_t page, int32_t slot) override;
    AAX_Result GetMappedParameterID(int32_t page, int32_t slot, AAX_IString& parameterID) override;
    AAX_Result MapParameterID(AAX_CParamID parameterID, int32_t page, int32_t slot) override;
    AAX_Result GetNumParametersWithNameVariations(int32_t& numParameters) override;
    AAX_Result GetNameVariationParameterIDAtIndex(int32_t index, AAX_IString& parameterID) override;
    AAX_Result GetNumNameVariationsForParameter(AAX_CParamID parameterID, int32_t& numVariations) override;
    AAX_Result GetParameterNameVariationAtIndex(AAX_CParamID parameterID, int32_t index, AAX_IString& name,
                                                int32_t& length) override;
    AAX_Result GetParameterNameVariationOfLength(AAX_CParamID parameterID, int32_t length, AAX_IString& name) override;
    AAX_Result ClearParameterNameVariations() override;
    AAX_Result ClearNameVariationsForParameter(AAX_CParamID parameterID) override;
    AAX_Result SetParameterNameVariation(AAX_CParamID parameterID, const AAX_IString& name, int32_t length) override;

    CallLog log;
};

// A whole host: the object handed to the module, answering every interface through the components below.
struct TestHost
{
    TestHost();

    TestObject<IACFUnknown> host;
    TestFactory factory;
    RecordingHostServices hostServices;
    TestDescriptionHost descriptionHost;
    TestObject<IACFDefinition> hostDefinition;
    RecordingController controller;
    RecordingAutomationDelegate automation;
    RecordingTransport transport;
};
