// The wrappers of an instance's host services: each operation reaches the one version that provides it,
// unchanged, and a missing version gives a fixed result without calling the host.
#include "RecordingHost.h"
#include "VersionedOperations.h"

#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_IPageTable.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Each entry gives the name the recording controller logs for the call, the version it belongs to,
// the call itself, and the result expected when that version is not offered. The list is rebuilt
// on every call, so tests may take their own copy.
std::vector<Operation<AAX_VController>> ControllerOperations()
{
    using C = AAX_VController;
    // These outputs are statics so the lambdas can use them without capturing anything. Their
    // values are never checked here; they only give each call somewhere to write.
    static AAX_CString text;
    static float value = 0.0f;
    static int32_t count = 0;
    static AAX_EStemFormat format = AAX_eStemFormat_None;
    static AAX_CBoolean flag = 0;
    static int64_t timestamp = 0;
    static uint32_t meters = 0;
    static AAX_CMidiPacket packet{};
    static AAX_CFieldIndex port = 0;
    // The four bytes sent as packet and notification data match the size 4 passed with them.
    static const char data[4] = {1, 2, 3, 4};
    return {
        {"GetEffectID", 1, [](C& c) { return c.GetEffectID(&text); }, -20004},
        {"GetSampleRate", 1, [](C& c) { return c.GetSampleRate(&value); }, -20004},
        {"GetInputStemFormat", 1, [](C& c) { return c.GetInputStemFormat(&format); }, -20004},
        {"GetOutputStemFormat", 1, [](C& c) { return c.GetOutputStemFormat(&format); }, -20004},
        {"GetSignalLatency", 1, [](C& c) { return c.GetSignalLatency(&count); }, -20004},
        {"GetCycleCount", 1, [](C& c) { return c.GetCycleCount(AAX_eProperty_NoID, &count); }, -20004},
        {"GetTODLocation", 1, [](C& c) { return c.GetTODLocation(&timestamp); }, -20004},
        {"SetSignalLatency 512", 1, [](C& c) { return c.SetSignalLatency(512); }, -20004},
        {"SetCycleCount", 1, [](C& c) { return c.SetCycleCount(nullptr, nullptr, 0); }, -20004},
        {"PostPacket 3", 1, [](C& c) { return c.PostPacket(3, data, 4); }, -20004},
        {"SendNotification", 2, [](C& c) { return c.SendNotification(7, data, 4); }, -20009},
        {"SendNotification", 2, [](C& c) { return c.SendNotification(7); }, -20009},
        {"GetCurrentMeterValue", 1, [](C& c) { return c.GetCurrentMeterValue(1, &value); }, -20004},
        {"GetMeterPeakValue", 1, [](C& c) { return c.GetMeterPeakValue(1, &value); }, -20004},
        {"ClearMeterPeakValue", 1, [](C& c) { return c.ClearMeterPeakValue(1); }, -20004},
        {"GetMeterCount", 1, [](C& c) { return c.GetMeterCount(&meters); }, -20004},
        {"GetMeterClipped", 1, [](C& c) { return c.GetMeterClipped(1, &flag); }, -20004},
        {"ClearMeterClipped", 1, [](C& c) { return c.ClearMeterClipped(1); }, -20004},
        {"GetNextMIDIPacket", 1, [](C& c) { return c.GetNextMIDIPacket(&port, &packet); }, -20004},
        {"GetHybridSignalLatency", 2, [](C& c) { return c.GetHybridSignalLatency(&count); }, -20009},
        {"GetCurrentAutomationTimestamp", 2, [](C& c) { return c.GetCurrentAutomationTimestamp(&timestamp); }, -20009},
        {"GetHostName", 2, [](C& c) { return c.GetHostName(&text); }, -20009},
        {"GetPlugInTargetPlatform", 3, [](C& c) { return c.GetPlugInTargetPlatform(&count); }, -20009},
        {"GetIsAudioSuite", 3, [](C& c) { return c.GetIsAudioSuite(&flag); }, -20009},
    };
}

// Any version a host does not offer must be skipped, and any version it does offer must be used,
// for every controller operation.
TEST(Controller, EachOperationNeedsItsVersion)
{
    // The versions are listed in order, so the third entry is version 3. The accessor picks the
    // recording controller out of each test host built, so calls can be checked against its log.
    ExpectVersionsOverHosts(ControllerOperations(), {IID_IAAXControllerV1, IID_IAAXControllerV2, IID_IAAXControllerV3},
                            [](TestHost& env) -> RecordingController& { return env.controller; });
}

TEST(Controller, ANullHostGivesEveryFallback)
{
    // With no host there is nothing to record, so this log exists only to fill the argument.
    CallLog unused;
    AAX_VController controller(nullptr);
    // Offering 0 means no version is available, so every entry must give its fallback result.
    ExpectVersions(ControllerOperations(), controller, unused, 0);
    // Copying a page table has no fallback entry in the list, so it is checked on its own: with no
    // host it gives null.
    EXPECT_EQ(controller.CreateTableCopyForEffect(1, 2, 3, 4, 5), nullptr);
}

TEST(Controller, ValuesComeBackThroughTheWrapper)
{
    TestHost env;
    AAX_VController controller(&env.host);
    AAX_CSampleRate rate = 0.0f;
    EXPECT_EQ(controller.GetSampleRate(&rate), AAX_SUCCESS);
    // Both values come from the test host's recording controller, passed through the wrapper
    // unchanged.
    EXPECT_EQ(rate, 48000.0f);
    AAX_CString name;
    EXPECT_EQ(controller.GetHostName(&name), AAX_SUCCESS);
    EXPECT_STREQ(name.Get(), "zunhost");
}

TEST(Controller, AMissingVersionTwoStillClearsTheAutomationTimestamp)
{
    TestHost env;
    // Refusing versions 2 and 3 leaves only version 1, which lacks the timestamp query.
    env.host.Refuse(IID_IAAXControllerV2);
    env.host.Refuse(IID_IAAXControllerV3);
    AAX_VController controller(&env.host);
    // Starting from 99 shows that the output is overwritten with 0 even though the call fails.
    AAX_CTimestamp timestamp = 99;
    EXPECT_EQ(controller.GetCurrentAutomationTimestamp(&timestamp), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(timestamp, 0);
}

TEST(Controller, TheShortNotificationCarriesNoData)
{
    TestHost env;
    AAX_VController controller(&env.host);
    // The one-argument form of SendNotification must reach the host as a notification with no
    // data.
    EXPECT_EQ(controller.SendNotification(AAX_FourCC("ASPv")), AAX_SUCCESS);
    ASSERT_EQ(env.controller.notifications.size(), 1u);
    EXPECT_EQ(env.controller.notifications[0].type, AAX_FourCC("ASPv"));
    EXPECT_EQ(env.controller.notifications[0].data, nullptr);
    EXPECT_EQ(env.controller.notifications[0].size, 0u);
}

using TableCopy = std::function<AAX_IPageTable*(const AAX_VController&)>;

// The four page-table copy calls, each paired with the name the recording controller logs for it.
// The vector is built once, on first use, and shared by the tests below.
const std::vector<std::pair<const char*, TableCopy>>& TableCopies()
{
    static const std::vector<std::pair<const char*, TableCopy>> copies =
        {
            {"CopyTableForEffect", [](const AAX_VController& c) { return c.CreateTableCopyForEffect(1, 2, 3, 4, 5); }},
            {"CopyTableForLayout", [](const AAX_VController& c) { return c.CreateTableCopyForLayout("e", "l", 4, 5); }},
            {"CopyTableForEffectFromFile",
             [](const AAX_VController& c) {
        return c.CreateTableCopyForEffectFromFile("f", AAX_eTextEncoding_UTF8, 1, 2, 3, 4, 5);
             }},
            {"CopyTableForLayoutFromFile",
             [](const AAX_VController& c) {
        return c.CreateTableCopyForLayoutFromFile("f", AAX_eTextEncoding_UTF8, "l", 4, 5);
             }},
                                                                };
    return copies;
}

// Each copy gets a fresh host, so the factory's created list and the reference counts start empty.
TEST(Controller, PageTableCopiesAreNewHostTablesOwnedByTheCaller)
{
    for (const auto& [name, copy] : TableCopies())
    {
        // The inner scope destroys the controller before the factory's count is checked at the end
        // of the loop.
        TestHost env;
        {
            AAX_VController controller(&env.host);
            // The unique_ptr takes the returned table, so its reset below is the caller's release.
            std::unique_ptr<AAX_IPageTable> table(copy(controller));
            ASSERT_NE(table, nullptr) << name;
            EXPECT_EQ(env.controller.log.calls.back(), name);
            EXPECT_EQ(table->InsertPage(0), AAX_SUCCESS);
            // The copy must have created exactly one host page table through the factory.
            const auto tables = env.factory.Created<RecordingPageTable>();
            ASSERT_EQ(tables.size(), 1u) << name;
            EXPECT_EQ(tables[0]->log.calls.back(), "InsertPage 0");
            int32_t pages = 0;
            EXPECT_EQ(tables[0]->GetNumPages(pages), AAX_SUCCESS);
            // Reading the count straight from the host table shows that the wrapper's InsertPage
            // went into that table.
            EXPECT_EQ(pages, 1) << name << ": the page went into the host's table";
            table.reset();
            // After reset, no reference to the host table is left, so neither the creation nor the
            // wrapper kept one.
            EXPECT_EQ(tables[0]->RefCount(), 0) << name << ": the creation reference and the wrapper's are gone";
        }
        // Once the controller is gone, every factory reference it took has been given back.
        EXPECT_EQ(env.factory.RefCount(), 0) << name;
    }
}

TEST(Controller, FailedOrImpossibleCopiesGiveNull)
{
    for (const auto& [name, copy] : TableCopies())
    {
        TestHost failing;
        // A failing result from the recording controller makes the copy fail after a table may
        // already have been created.
        failing.controller.copyResult = -20700;
        {
            AAX_VController controller(&failing.host);
            EXPECT_EQ(copy(controller), nullptr) << name;
        }
        // A failed copy may or may not have created tables; any it did create must end
        // unreferenced.
        for (RecordingPageTable* table : failing.factory.Created<RecordingPageTable>())
            EXPECT_EQ(table->RefCount(), 0) << name << ": the unused table is released";

        // Without either page-table controller interface the copy cannot be requested at all, so
        // no table may be created.
        TestHost withoutCopier;
        withoutCopier.host.Refuse(IID_IAAXPageTableController);
        withoutCopier.host.Refuse(IID_IAAXPageTableControllerV2);
        AAX_VController controller(&withoutCopier.host);
        EXPECT_EQ(copy(controller), nullptr) << name;
        EXPECT_EQ(withoutCopier.factory.CreateCount(AAXCompID_PageTable), 0) << name << ": nothing is created";
    }
}

// A factory that makes no page table; with handOut it still hands one out, with a reference, as it refuses.
class TableRefusingFactory : public TestObject<IACFComponentFactory>
{
public:
    // Registers this object as the answer to a component-factory query, so the host can route that
    // interface here.
    TableRefusingFactory() { Answer(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(this)); }

    // Every request fails, and the output is cleared first. With handOut, a referenced table is
    // still written out, so the caller must release it despite the failure.
    acfResult CreateComponent(const acfCLSID&, IACFUnknown*, const acfIID&, void** out) override
    {
        *out = nullptr;
        if (handOut)
        {
            table.AddRef();
            *out = static_cast<AAX_IACFPageTable_V2*>(&table);
        }
        return ACF_E_NOINTERFACE;
    }

    // Decides whether the failing CreateComponent still hands out the table.
    bool handOut = false;
    // An embedded table whose reference count shows whether the caller released what was handed
    // out.
    RecordingPageTable table;
};

// The copy is still requested from the host when no table can be made, with a null table, whether
// the factory is missing or refuses.
TEST(Controller, WithoutATableTheCopyIsStillRequestedIntoNull)
{
    struct Case
    {
        const char* name;
        bool factory;
        bool handOut;
    };
    const Case cases[] = {
        {"no factory", false, false},
        {"a factory that refuses", true, false},
        {"a factory that refuses but hands a table out", true, true},
    };
    for (const auto& [copyName, copy] : TableCopies())
        for (const Case& c : cases)
        {
            TestHost env;
            TableRefusingFactory refusing;
            refusing.handOut = c.handOut;
            // Route sends factory queries to the refusing factory; Refuse makes the host answer no
            // factory at all.
            if (c.factory)
                env.host.Route(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(&refusing));
            else
                env.host.Refuse(IID_IACFComponentFactory);
            {
                AAX_VController controller(&env.host);
                EXPECT_EQ(copy(controller), nullptr) << copyName << ", " << c.name;
            }
            // Exactly one controller call was made, the copy itself, in every case.
            EXPECT_EQ(env.controller.log.calls, std::vector<std::string>{copyName}) << c.name;
            // The recorded copy target is null, so the host was asked to copy into nothing.
            EXPECT_EQ(env.controller.copyTargets, std::vector<IACFUnknown*>{nullptr}) << copyName << ", " << c.name;
            // With handOut, the table reference handed out despite the refusal must have been
            // released. Without it, the count was never raised.
            EXPECT_EQ(refusing.table.RefCount(), 0)
                << copyName << ", " << c.name << ": what was handed out is released";
            EXPECT_EQ(refusing.RefCount(), 0) << copyName << ", " << c.name;
        }
}

// The automation delegate has a single version, so one entry per operation covers both the offered
// and the refused case.
TEST(AutomationDelegate, ForwardsOrAnswersNullObject)
{
    using A = AAX_VAutomationDelegate;
    // Static so the captureless lambda can pass its address.
    static AAX_CBoolean touched = 0;
    const std::vector<Operation<A>> operations = {
        {"register D", 1, [](A& a) { return a.RegisterParameter("D"); }, -20004},
        {"unregister D", 1, [](A& a) { return a.UnregisterParameter("D"); }, -20004},
        {"set D 0.5", 1, [](A& a) { return a.PostSetValueRequest("D", 0.5); }, -20004},
        {"current D 0.25", 1, [](A& a) { return a.PostCurrentValue("D", 0.25); }, -20004},
        {"touch D", 1, [](A& a) { return a.PostTouchRequest("D"); }, -20004},
        {"release D", 1, [](A& a) { return a.PostReleaseRequest("D"); }, -20004},
        {"touched? D", 1, [](A& a) { return a.GetTouchState("D", &touched); }, -20004},
    };
    ExpectVersionsOverHosts(operations, {IID_IAAXAutomationDelegateV1},
                            [](TestHost& env) -> RecordingAutomationDelegate& { return env.automation; });
}

// Transport operations span three versions. Versions 2 and 3 share one fallback result, and
// version 1 has a different one.
TEST(Transport, EachOperationNeedsItsVersion)
{
    using T = AAX_VTransport;
    static double tempo = 0.0;
    static int32_t a = 0, b = 0;
    static bool flag = false;
    static int64_t position = 0, end = 0;
    static uint32_t ticks = 0;
    static AAX_EFrameRate rate = AAX_eFrameRate_Undeclared;
    static AAX_EFeetFramesRate feetRate = AAX_eFeetFramesRate_24;
    const std::vector<Operation<T>> operations = {
        {"GetCurrentTempo", 1, [](T& t) { return t.GetCurrentTempo(&tempo); }, -20004},
        {"GetCurrentMeter", 1, [](T& t) { return t.GetCurrentMeter(&a, &b); }, -20004},
        {"IsTransportPlaying", 1, [](T& t) { return t.IsTransportPlaying(&flag); }, -20004},
        {"GetCurrentTickPosition", 1, [](T& t) { return t.GetCurrentTickPosition(&position); }, -20004},
        {"GetCurrentLoopPosition", 1, [](T& t) { return t.GetCurrentLoopPosition(&flag, &position, &end); }, -20004},
        {"GetCurrentNativeSampleLocation", 1, [](T& t) { return t.GetCurrentNativeSampleLocation(&position); }, -20004},
        {"GetCustomTickPosition", 1, [](T& t) { return t.GetCustomTickPosition(&position, 10); }, -20004},
        {"GetBarBeatPosition", 1, [](T& t) { return t.GetBarBeatPosition(&a, &b, &position, 10); }, -20004},
        {"GetTicksPerQuarter", 1, [](T& t) { return t.GetTicksPerQuarter(&ticks); }, -20004},
        {"GetCurrentTicksPerBeat", 1, [](T& t) { return t.GetCurrentTicksPerBeat(&ticks); }, -20004},
        {"GetTimelineSelectionStartPosition", 2, [](T& t) { return t.GetTimelineSelectionStartPosition(&position); },
         -20009},
        {"GetTimeCodeInfo", 2, [](T& t) { return t.GetTimeCodeInfo(&rate, &a); }, -20009},
        {"GetFeetFramesInfo", 2, [](T& t) { return t.GetFeetFramesInfo(&feetRate, &position); }, -20009},
        {"IsMetronomeEnabled", 2, [](T& t) { return t.IsMetronomeEnabled(&a); }, -20009},
        {"GetHDTimeCodeInfo", 3, [](T& t) { return t.GetHDTimeCodeInfo(&rate, &position); }, -20009},
    };
    ExpectVersionsOverHosts(operations, {IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3},
                            [](TestHost& env) -> RecordingTransport& { return env.transport; });
}

// Unlike the controller, the wrapper here is built over a recording container directly rather than
// over a test host.
TEST(ViewContainer, EachOperationNeedsItsVersion)
{
    using V = AAX_VViewContainer;
    static uint32_t modifiers = 0;
    // SetViewSize's log name, "520x750", must match this size.
    static AAX_Point size(520.0f, 750.0f);
    static const AAX_CParamID ids[] = {"D", "G"};
    // SetViewSize is the one operation whose fallback is success rather than an error.
    const std::vector<Operation<V>> operations = {
        {"GetModifiers", 1, [](V& v) { return v.GetModifiers(&modifiers); }, -20009},
        {"SetViewSize 520x750", 1, [](V& v) { return v.SetViewSize(size); }, AAX_SUCCESS},
        {"MouseDown D", 1, [](V& v) { return v.HandleParameterMouseDown("D", 0); }, -20009},
        {"MouseDrag D", 1, [](V& v) { return v.HandleParameterMouseDrag("D", 0); }, -20009},
        {"MouseUp D", 1, [](V& v) { return v.HandleParameterMouseUp("D", 0); }, -20009},
        {"MultipleMouseDown 2", 2, [](V& v) { return v.HandleMultipleParametersMouseDown(ids, 2, 0); }, -20009},
        {"MultipleMouseDrag 2", 2, [](V& v) { return v.HandleMultipleParametersMouseDrag(ids, 2, 0); }, -20009},
        {"MultipleMouseUp 2", 2, [](V& v) { return v.HandleMultipleParametersMouseUp(ids, 2, 0); }, -20009},
        {"MouseEnter D", 3, [](V& v) { return v.HandleParameterMouseEnter("D", 0); }, -20009},
        {"MouseExit D", 3, [](V& v) { return v.HandleParameterMouseExit("D", 0); }, -20009},
    };
    const acfIID versions[] = {IID_IAAXViewContainerV1, IID_IAAXViewContainerV2, IID_IAAXViewContainerV3};
    // Offered counts from 0 (nothing) to 3 (every version). For example, offered 1 refuses
    // versions 2 and 3.
    for (int offered = 0; offered <= 3; ++offered)
    {
        RecordingViewContainer container;
        // The versions array is zero-based, so version v sits at index v - 1.
        for (int version = offered + 1; version <= 3; ++version)
            container.Refuse(versions[version - 1]);
        AAX_VViewContainer wrapper(&container);
        // The container's own log is checked, since there is no host object in between.
        ExpectVersions(operations, wrapper, container.log, offered);
    }
}

TEST(ViewContainer, TypeAndNativeViewWithAndWithoutContainer)
{
    RecordingViewContainer container;
    AAX_VViewContainer wrapper(&container);
    EXPECT_EQ(wrapper.GetType(), AAX_eViewContainer_Type_HWND);
    EXPECT_EQ(wrapper.GetPtr(), container.nativeView());

    // A wrapper over no container reports type 0, a null native view, and success for SetViewSize.
    AAX_VViewContainer empty(nullptr);
    EXPECT_EQ(empty.GetType(), 0);
    EXPECT_EQ(empty.GetPtr(), nullptr);
    AAX_Point size(1.0f, 2.0f);
    EXPECT_EQ(empty.SetViewSize(size), AAX_SUCCESS);
}

TEST(ViewContainer, DestructionReleasesNothing)
{
    RecordingViewContainer container;
    {
        AAX_VViewContainer wrapper(&container);
        // The count of 3 is taken while the wrapper lives, and must be unchanged after it is
        // destroyed.
        EXPECT_EQ(container.RefCount(), 3);
    }
    EXPECT_EQ(container.RefCount(), 3) << "the container is the host's; the wrapper gives nothing back";
}

// The page-table wrapper has two versions, so offered runs from 0 to 2.
TEST(PageTable, EachOperationNeedsItsVersion)
{
    using P = AAX_VPageTable;
    static AAX_CBoolean empty = 0;
    static int32_t number = 0, length = 0;
    static AAX_CString text;
    static const AAX_CString name("Dist");
    const std::vector<Operation<P>> operations = {
        {"Clear", 1, [](P& p) { return p.Clear(); }, -20009},
        {"Empty", 1, [](P& p) { return p.Empty(empty); }, -20009},
        {"GetNumPages", 1, [](P& p) { return p.GetNumPages(number); }, -20009},
        {"InsertPage 1", 1, [](P& p) { return p.InsertPage(1); }, -20009},
        {"RemovePage 1", 1, [](P& p) { return p.RemovePage(1); }, -20009},
        {"GetNumMappedParameterIDs", 1, [](P& p) { return p.GetNumMappedParameterIDs(0, number); }, -20009},
        {"ClearMappedParameter", 1, [](P& p) { return p.ClearMappedParameter(0, 1); }, -20009},
        {"GetMappedParameterID", 1, [](P& p) { return p.GetMappedParameterID(0, 1, text); }, -20009},
        {"MapParameterID D 0 1", 1, [](P& p) { return p.MapParameterID("D", 0, 1); }, -20009},
        {"GetNumParametersWithNameVariations", 2, [](P& p) { return p.GetNumParametersWithNameVariations(number); },
         -20009},
        {"GetNameVariationParameterIDAtIndex", 2, [](P& p) { return p.GetNameVariationParameterIDAtIndex(0, text); },
         -20009},
        {"GetNumNameVariationsForParameter", 2, [](P& p) { return p.GetNumNameVariationsForParameter("D", number); },
         -20009},
        {"GetParameterNameVariationAtIndex", 2,
         [](P& p) { return p.GetParameterNameVariationAtIndex("D", 0, text, length); }, -20009},
        {"GetParameterNameVariationOfLength", 2, [](P& p) { return p.GetParameterNameVariationOfLength("D", 4, text); },
         -20009},
        {"ClearParameterNameVariations", 2, [](P& p) { return p.ClearParameterNameVariations(); }, -20009},
        {"ClearNameVariationsForParameter", 2, [](P& p) { return p.ClearNameVariationsForParameter("D"); }, -20009},
        {"SetParameterNameVariation D Dist 4", 2, [](P& p) { return p.SetParameterNameVariation("D", name, 4); },
         -20009},
    };
    for (int offered = 0; offered <= 2; ++offered)
    {
        RecordingPageTable table;
        // For example, offered 1 refuses only version 2. Offered 0 refuses both.
        if (offered < 2)
            table.Refuse(IID_IAAXPageTableV2);
        if (offered < 1)
            table.Refuse(IID_IAAXPageTableV1);
        {
            AAX_VPageTable wrapper(&table);
            ExpectVersions(operations, wrapper, table.log, offered);
        }
        // Unlike the view container wrapper, destroying this wrapper leaves the table with no
        // references.
        EXPECT_EQ(table.RefCount(), 0);
    }
}
} // namespace
