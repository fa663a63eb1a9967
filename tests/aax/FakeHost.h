// Host-side fakes of our own for the library's tests: each implements the host's interfaces, records what
// the library asks of it and answers with configurable results. FakeHostEnvironment wires a whole host.
#pragma once

#include "FakeComponent.h"

#include "AAX_Errors.h"
#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IACFCollection.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFController.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_IACFFeatureInfo.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IACFPageTable.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IACFTransport.h"
#include "AAX_IACFViewContainer.h"
#include "AAX_UIDs.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What a fake was asked, by operation name, and the result it gives.
struct CallLog
{
    // Every operation name passed to Record is appended in call order, duplicates included, so
    // tests can check both which requests arrived and in what sequence.
    std::vector<std::string> calls;
    // One shared result answers every recorded operation. Setting it to an error makes each later
    // Record call report that error, not just the next one.
    AAX_Result result = AAX_SUCCESS;

    // The string is moved into the log, and the configured result is returned unchanged. A fake
    // method can therefore log and answer in a single return statement.
    AAX_Result Record(std::string call)
    {
        calls.push_back(std::move(call));
        return result;
    }
};

// A host-services fake. Trace messages, assertion failures and stack-trace requests each go to
// their own vector, so a test can inspect each kind without filtering one mixed log.
class FakeHostServices : public FakeObject<AAX_IACFHostServices_V3>
{
public:
    // The priority and text of one trace call, held as an owned std::string so the record stays
    // readable after the caller's buffer is gone.
    struct TraceRecord
    {
        int32_t priority;
        std::string message;
    };
    // The four arguments of one assertion-failure report. File and note are owned copies, line and
    // flags are kept as given.
    struct Assertion
    {
        std::string file;
        int32_t line;
        std::string note;
        int32_t flags;
    };

    FakeHostServices();

    AAX_Result Trace(int32_t priority, const char* message) override;
    AAX_Result StackTrace(int32_t traceFlags, int32_t stackTraceFlags, const char* message) override;
    AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

    // In the order stored, with one entry per stored call.
    std::vector<TraceRecord> traces;
    std::vector<Assertion> assertions;
    std::vector<std::string> stackTraces;
    // A result value kept on this fake itself rather than in a CallLog, because this fake has no
    // CallLog member.
    AAX_Result result = AAX_SUCCESS;
};

// Creates fakes for the components the tests provide; owns everything it created.
class FakeFactory : public FakeObject<IACFComponentFactory>
{
public:
    // Declared here but defined elsewhere. The templates below fill mProviders, and Created and
    // CreateCount read back the bookkeeping this call is meant to keep.
    acfResult CreateComponent(const acfCLSID& component, IACFUnknown* outer, const acfIID& iid, void** out) override;

    // Every creation makes a new Fake; the latest provider of a component wins.
    template <typename Fake> void Provide(const acfCLSID& component)
    {
        // Prepending puts the newest provider at index 0, so a front-to-back search reaches it
        // before any older provider of the same CLSID. The captureless lambda default-constructs a
        // new Fake on each call, so Fake must derive from FakeComponent and have a default
        // constructor. The null shared pointer marks this entry as one that builds a new object.
        mProviders.insert(mProviders.begin(),
                          {component, [] { return std::unique_ptr<FakeComponent>(new Fake()); }, nullptr});
    }
    // Every creation hands out the same object.
    void ProvideShared(const acfCLSID& component, FakeComponent& object);

    // A count per CLSID, matched against the creations this factory recorded.
    int CreateCount(const acfCLSID& component) const;
    // Filters every object the factory owns with dynamic_cast, so objects of types derived from
    // Fake also match. Results come in mCreated order, and the vector is empty when none match.
    // The pointers are not owned by the caller and stay valid only while this factory lives.
    template <typename Fake> std::vector<Fake*> Created() const
    {
        std::vector<Fake*> found;
        for (const auto& object : mCreated)
            if (auto* fake = dynamic_cast<Fake*>(object.get()))
                found.push_back(fake);
        return found;
    }

private:
    // One way to satisfy a CLSID. Either make builds a fresh object, or shared names one existing
    // object that every creation hands out.
    struct Provider
    {
        acfCLSID component;
        // Empty for entries that only carry a shared object. Check shared before calling make.
        std::function<std::unique_ptr<FakeComponent>()> make;
        // Not owned: the object given to ProvideShared must outlive this factory's use of it. It
        // is nullptr for entries added by Provide.
        FakeComponent* shared;
    };

    // Newest first, because Provide inserts at the front. Several entries may carry the same
    // CLSID.
    std::vector<Provider> mProviders;
    // Sole owner of factory-made fakes. They are destroyed with the factory, which ends the
    // validity of pointers returned by Created.
    std::vector<std::unique_ptr<FakeComponent>> mCreated;
    // A list of CLSIDs kept apart from mCreated.
    std::vector<acfCLSID> mCreations;
};

// A property-map fake whose plain values and pointer values live in separate maps.
class FakePropertyMap : public FakeObject<AAX_IACFPropertyMap_V3>
{
public:
    FakePropertyMap();

    AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) override;
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result RemoveProperty(AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray(AAX_EProperty, const AAX_SPlugInIdentifierTriad*, uint32_t) override;
    AAX_CBoolean GetPropertyWithIDArray(AAX_EProperty, const AAX_SPlugInIdentifierTriad**, uint32_t*) override;
    AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) override;
    AAX_Result AddPointerProperty(AAX_EProperty property, const void* value) override;

    // Pairs of property number and value. Unlike a map, this keeps repeated additions of one
    // property and their order.
    std::vector<std::pair<int32_t, int32_t>> added; // in order
    // One value per property number, so a later entry for the same key replaces an earlier one.
    std::map<int32_t, int32_t> values;
    // Pointers are kept as given, never dereferenced or owned here.
    std::map<int32_t, const void*> pointers;
    // A set, so reading one property many times leaves a single entry; it shows which properties
    // were read, not how often.
    std::set<int32_t> asked; // property numbers read
    AAX_Result result = AAX_SUCCESS;
};

// Implements two interfaces in one object, so the library can reach the collection and the plug-in
// definition through the same fake.
class FakeCollection : public FakeObject<AAX_IACFCollection, IACFPluginDefinition>
{
public:
    FakeCollection();

    AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;
    AAX_Result SetProperties(IACFUnknown* properties) override;

    CallLog log;
    // The effect ID copied into a string, paired with the descriptor pointer as passed. The vector
    // holds raw pointers and takes no ownership.
    std::vector<std::pair<std::string, IACFUnknown*>> effects;
    std::string manufacturer;
    std::vector<std::string> packageNames;
    // Zero until the library sets a version. Tests comparing against zero cannot tell "unset" from
    // "set to zero".
    uint32_t packageVersion = 0;
};

// An effect-descriptor fake with a CallLog and a list of component descriptors in the order they
// are held.
class FakeEffectDescriptor : public FakeObject<AAX_IACFEffectDescriptor_V2>
{
public:
    FakeEffectDescriptor();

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
    // Raw, unowned pointers, so the component descriptors must outlive any test that reads them.
    std::vector<IACFUnknown*> components;
};

class FakeComponentDescriptor : public FakeObject<AAX_IACFComponentDescriptor_V3>
{
public:
    // The four pointers given to AddProcessProc_Native, minus the procID out-parameter. The
    // procedures are kept so a test can call them directly.
    struct NativeProc
    {
        AAX_CProcessProc process;
        // Held as passed, not owned.
        IACFUnknown* properties;
        AAX_CInstanceInitProc init;
        AAX_CBackgroundProc background;
    };

    FakeComponentDescriptor();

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

    CallLog log; // operation and arguments, e.g. "AddPrivateData 4 8 0"
    // Native process procedures in stored order.
    std::vector<NativeProc> nativeProcs;
    std::vector<std::string> tiProcs; // library file and procedure
    // A selector counter that starts at 100 rather than 0.
    AAX_CSelector nextProcID = 100;
};

class FakeFeatureInfo : public FakeObject<AAX_IACFFeatureInfo>
{
public:
    FakeFeatureInfo();

    AAX_Result SupportLevel(AAX_ESupportLevel* level) override;
    AAX_Result AcquireProperties(IACFUnknown** properties) override;

    // Defaults to the by-property level, so without changes callers are sent on to the properties
    // below.
    AAX_ESupportLevel level = AAX_eSupportLevel_ByProperty;
    // Null by default. It is a raw pointer to a property map owned elsewhere.
    FakePropertyMap* properties = nullptr;
};

class FakeDescriptionHost : public FakeObject<AAX_IACFDescriptionHost>
{
public:
    FakeDescriptionHost();

    // Declared here. The single stemFormats member is the only feature object this fake holds.
    AAX_Result AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo) override;

    // A member object, so it lives exactly as long as the description host.
    FakeFeatureInfo stemFormats;
    // A vector, so asking for the same feature twice leaves two entries in request order.
    std::vector<AAX_Feature_UID> asked;
};

// One object implementing both the controller and the page-table controller interfaces, so
// requests through either interface can be checked against the same log.
class FakeController : public FakeObject<AAX_IACFController_V3, AAX_IACFPageTableController_V2>
{
public:
    // Stores a copy of the posted bytes in its own vector, so a packet stays checkable after the
    // library reuses its buffer.
    struct Packet
    {
        AAX_CFieldIndex field;
        std::vector<unsigned char> bytes;
    };
    // Unlike Packet, this keeps only the pointer and size. Reading data is valid only while the
    // sender's memory is still alive.
    struct Notification
    {
        AAX_CTypeID type;
        const void* data;
        uint32_t size;
    };

    FakeController();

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
    // Defaults to 48 kHz, so code reading the rate gets a real value without setup.
    AAX_CSampleRate sampleRate = 48000.0f;
    // Defaults to stereo.
    AAX_EStemFormat stemFormat = AAX_eStemFormat_Stereo;
    // In stored order, one entry per stored post.
    std::vector<Packet> packets;
    std::vector<Notification> notifications;
    std::vector<IACFUnknown*> copyTargets; // the table each page-table copy request was given
    // Kept apart from log.result, so page-table copies can be failed without changing other
    // controller answers.
    AAX_Result copyResult = AAX_SUCCESS;
};

// Records every request; with an effect set, applies set-value requests back to it as a host does.
class FakeAutomationDelegate : public FakeObject<AAX_IACFAutomationDelegate>
{
public:
    FakeAutomationDelegate();

    AAX_Result RegisterParameter(AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter(AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;
    AAX_Result GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched) override;

    // Writing each entry as text lets a test compare a whole touch/set/release sequence with one
    // vector comparison.
    CallLog log; // e.g. "touch D", "set D 0.25", "release D", "current D 0.25"
    // Not owned and null by default. A non-null effect must stay alive while the delegate is in
    // use.
    AAX_IACFEffectParameters* applyTo = nullptr;
};

// A transport fake whose CallLog records each query.
class FakeTransport : public FakeObject<AAX_IACFTransport_V3>
{
public:
    FakeTransport();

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

// A view-container fake with a CallLog and a member whose address serves as the native view.
class FakeViewContainer : public FakeObject<AAX_IACFViewContainer_V3>
{
public:
    FakeViewContainer();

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
    // The int's value is irrelevant. Its address is non-null and distinct for each container, and
    // it stays stable while the container lives.
    int nativeView = 0; // its address is the "native view"
};

// A page-table fake whose CallLog records each request.
class FakePageTable : public FakeObject<AAX_IACFPageTable_V2>
{
public:
    FakePageTable();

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

// A whole host: the object handed to the module, answering every interface through the fakes below.
// Tests withdraw versions with host.Refuse(...).
struct FakeHostEnvironment
{
    FakeHostEnvironment();

    // The plain IACFUnknown object handed to the module. The members below are the fakes behind
    // its interfaces.
    FakeObject<IACFUnknown> host;
    // Members are built in declaration order and destroyed in reverse, so host is destroyed last;
    // reordering these members changes which fakes outlive which.
    FakeFactory factory;
    FakeHostServices hostServices;
    FakeDescriptionHost descriptionHost;
    // A bare definition object with no recording of its own.
    FakeObject<IACFDefinition> hostDefinition;
    // Each fake below is a value member, so its address stays fixed for the environment's lifetime
    // and pointers to it stay valid.
    FakeController controller;
    FakeAutomationDelegate automation;
    FakeTransport transport;
};
