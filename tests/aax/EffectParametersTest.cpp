// The effect-parameters object: start-up, every host query about parameters, host updates and packets.
#include "EffectFixture.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_IACFPageTable.h"

#include <cstring>

namespace
{
// Builds a float parameter with default 0. When shortened is given it adds an extra short name,
// which GetParameterNameOfLength may choose.
AAX_CParameter<float>* NewNamed(AAX_CParamID id, const char* name, const char* shortened = nullptr)
{
    auto* parameter = new AAX_CParameter<float>(id, name, 0.0f, AAX_CLinearTaperDelegate<float, 0>(),
                                                AAX_CNumberDisplayDelegate<float, 3>(), true);
    if (shortened != nullptr)
        parameter->AddShortenedName(shortened);
    return parameter;
}

// Records the bool the effect hands it (float parameters refuse bools otherwise).
class PreviewParameter : public AAX_CParameter<float>
{
public:
    // The received vector is held by reference and must outlive the parameter.
    PreviewParameter(std::vector<bool>& received)
        : AAX_CParameter<float>("PreviewID", "Preview", 0.0f, AAX_CLinearTaperDelegate<float, 0>(),
                                AAX_CNumberDisplayDelegate<float, 3>(), true),
          mReceived(received)
    {
    }
    // Records the value and reports success, so the test can see exactly which bools the effect
    // forwards from preview notifications.
    bool SetValueWithBool(bool value) override
    {
        mReceived.push_back(value);
        return true;
    }

private:
    std::vector<bool>& mReceived;
};

// A derived effect with a packet that needs no parameter, and parameters added whenever it likes.
class EffectWithOwnPacket : public TestEffect
{
public:
    // Registers packet "K" on field 7, tied to no parameter, before the base init runs. It
    // therefore exists as soon as Initialize has run.
    AAX_Result EffectInit() override
    {
        const AAX_CPacketHandler<EffectWithOwnPacket> handler(this, &EffectWithOwnPacket::FillConstant);
        mPacketDispatcher.RegisterPacket("K", 7, &handler);
        return TestEffect::EffectInit();
    }
    // Goes straight to the parameter manager, so a test can add a parameter at any time, including
    // after Uninitialize.
    void AddParameter(AAX_IParameter* parameter) { mParameterManager.AddParameter(parameter); }

private:
    // Writes the constant 1 into the packet's storage, read as an int32_t.
    AAX_Result FillConstant(AAX_CPacket& packet)
    {
        *packet.GetPtr<int32_t>() = 1;
        return AAX_SUCCESS;
    }
};

using EffectParameters = EffectFixture;

// Checks that Initialize creates the host wrappers, registers each parameter with automation, and
// keeps the bypass parameter out of the chunk.
TEST_F(EffectParameters, InitializeWrapsTheHostAndLeavesTheBypassOutOfTheChunk)
{
    EXPECT_EQ(effect->Controller(), nullptr);
    EXPECT_EQ(effect->Transport(), nullptr);
    // Set here rather than through the fixture's Initialize, because that helper clears the
    // automation log and the register calls are checked below.
    env.automation.applyTo = effect;
    ASSERT_EQ(effect->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_NE(effect->Controller(), nullptr);
    EXPECT_NE(effect->Transport(), nullptr);
    EXPECT_EQ(effect->FilteredIDs(), std::set<std::string>{"MasterBypassID"});
    // Three of the four parameters are chunked; the bypass identifier is filtered out.
    EXPECT_EQ(effect->ChunkedParameterCount(), 3);

    int32_t count = 0;
    EXPECT_EQ(effect->GetNumberOfParameters(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 4);
    AAX_CString bypass;
    EXPECT_EQ(effect->GetMasterBypassParameter(&bypass), AAX_SUCCESS);
    EXPECT_STREQ(bypass.Get(), "MasterBypassID");
    EXPECT_EQ(env.automation.log.calls,
              (std::vector<std::string>{"register D", "register DA", "register G", "register MasterBypassID"}));

    AAX_CSampleRate rate = 0.0f;
    // The controller wrapper passes the query through to the test host, which reports 48000.
    EXPECT_EQ(effect->Controller()->GetSampleRate(&rate), AAX_SUCCESS);
    EXPECT_EQ(rate, 48000.0f);
}

TEST_F(EffectParameters, AFailedEffectInitIsReturnedAndFiltersNothing)
{
    // The EffectInit result comes back from Initialize unchanged. Nothing is filtered or chunked,
    // and the bypass identifier is written as an empty string over "old".
    effect->effectInitResult = -20700;
    EXPECT_EQ(effect->Initialize(&env.host), -20700);
    EXPECT_TRUE(effect->FilteredIDs().empty());
    EXPECT_EQ(effect->ChunkedParameterCount(), 0);
    EXPECT_NE(effect->Controller(), nullptr) << "the wrappers stay until Uninitialize";
    AAX_CString bypass("old");
    effect->GetMasterBypassParameter(&bypass);
    EXPECT_STREQ(bypass.Get(), "");
}

TEST_F(EffectParameters, UnknownIdentifiersAreInvalid)
{
    Initialize();
    AAX_CBoolean flag = 1;
    int32_t integer = 0;
    double number = 0.0;
    AAX_EParameterType type = AAX_eParameterType_Discrete;
    AAX_CString text("keep");
    // Every entry uses the unknown identifier "X" except the last, which passes a null identifier.
    // All of them expect AAX_ERROR_INVALID_PARAMETER_ID.
    const std::vector<std::pair<const char*, std::function<AAX_Result()>>> operations = {
        {"IsAutomatable", [&] { return effect->GetParameterIsAutomatable("X", &flag); }},
        {"NumberOfSteps", [&] { return effect->GetParameterNumberOfSteps("X", &integer); }},
        {"DefaultNormalizedValue", [&] { return effect->GetParameterDefaultNormalizedValue("X", &number); }},
        {"SetDefault", [&] { return effect->SetParameterDefaultNormalizedValue("X", 0.5); }},
        {"Type", [&] { return effect->GetParameterType("X", &type); }},
        {"Orientation", [&] { return effect->GetParameterOrientation("X", &integer); }},
        {"ValueFromString", [&] { return effect->GetParameterValueFromString("X", &number, AAX_CString("1")); }},
        {"StringFromValue", [&] { return effect->GetParameterStringFromValue("X", 0.5, &text, 8); }},
        {"ValueString", [&] { return effect->GetParameterValueString("X", &text, 8); }},
        {"NormalizedValue", [&] { return effect->GetParameterNormalizedValue("X", &number); }},
        {"SetNormalizedValue", [&] { return effect->SetParameterNormalizedValue("X", 0.5); }},
        {"SetRelative", [&] { return effect->SetParameterNormalizedRelative("X", 0.1); }},
        {"Touch", [&] { return effect->TouchParameter("X"); }},
        {"Release", [&] { return effect->ReleaseParameter("X"); }},
        {"Update", [&] { return effect->UpdateParameterNormalizedValue("X", 0.5, AAX_eUpdateSource_Unknown); }},
        {"UpdateRelative", [&] { return effect->UpdateParameterNormalizedRelative("X", 0.1); }},
        {"Null identifier", [&] { return effect->GetParameterNormalizedValue(nullptr, &number); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_EQ(operation(), AAX_ERROR_INVALID_PARAMETER_ID) << name;
    EXPECT_EQ(flag, 0) << "the automatable flag is cleared first";
    // The string operations leave the text alone when the identifier is unknown.
    EXPECT_STREQ(text.Get(), "keep");
    // Set, touch and release on an unknown identifier never reach the host's automation.
    EXPECT_TRUE(env.automation.log.calls.empty());
}

TEST_F(EffectParameters, LookupsByIndexAndName)
{
    Initialize();
    // On failure the index is overwritten with -1, replacing the 5 set here.
    int32_t index = 5;
    EXPECT_EQ(effect->GetParameterIndex("G", &index), AAX_SUCCESS);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(effect->GetParameterIndex("X", &index), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(index, -1);

    AAX_CString id("old");
    EXPECT_EQ(effect->GetParameterIDFromIndex(1, &id), AAX_SUCCESS);
    EXPECT_STREQ(id.Get(), "DA");
    // Both -1 and 4, one past the last of four parameters, fail, and the ID string is cleared to
    // empty each time.
    for (int32_t bad : {-1, 4})
    {
        id.Set("old");
        EXPECT_EQ(effect->GetParameterIDFromIndex(bad, &id), AAX_ERROR_INVALID_PARAMETER_ID);
        EXPECT_STREQ(id.Get(), "");
    }

    AAX_CString name("old");
    EXPECT_EQ(effect->GetParameterName("DA", &name), AAX_SUCCESS);
    EXPECT_STREQ(name.Get(), "Distance Att");
    // Unlike the other queries, an unknown identifier here returns success with an empty name.
    EXPECT_EQ(effect->GetParameterName("X", &name), AAX_SUCCESS);
    EXPECT_STREQ(name.Get(), "");

    AAX_IParameter* parameter = nullptr;
    EXPECT_EQ(effect->GetParameter("G", &parameter), AAX_SUCCESS);
    ASSERT_NE(parameter, nullptr);
    EXPECT_STREQ(parameter->Identifier(), "G");
    // On failure the out pointer is set to null, so a stale pointer from the call above does not
    // survive.
    EXPECT_EQ(effect->GetParameter("X", &parameter), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(parameter, nullptr);
}

// Checks what the host is told about single parameters: automatable flag, steps, type,
// orientation, default, string conversion and value text.
TEST_F(EffectParameters, ParameterFactsAndTexts)
{
    Initialize();
    AAX_CBoolean automatable = 0;
    int32_t steps = 0, orientation = -1;
    AAX_EParameterType type = AAX_eParameterType_Discrete;
    double value = 0.0;
    EXPECT_EQ(effect->GetParameterIsAutomatable("D", &automatable), AAX_SUCCESS);
    EXPECT_EQ(automatable, 1);
    EXPECT_EQ(effect->GetParameterNumberOfSteps("D", &steps), AAX_SUCCESS);
    EXPECT_EQ(steps, 128);
    EXPECT_EQ(effect->GetParameterType("D", &type), AAX_SUCCESS);
    EXPECT_EQ(type, AAX_eParameterType_Continuous);
    EXPECT_EQ(effect->GetParameterOrientation("D", &orientation), AAX_SUCCESS);
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(effect->GetParameterDefaultNormalizedValue("G", &value), AAX_SUCCESS);
    EXPECT_EQ(value, 0.75);
    // A default set here is what later reads of the default return: G goes from 0.75 to 0.5.
    EXPECT_EQ(effect->SetParameterDefaultNormalizedValue("G", 0.5), AAX_SUCCESS);
    effect->GetParameterDefaultNormalizedValue("G", &value);
    EXPECT_EQ(value, 0.5);

    EXPECT_EQ(effect->GetParameterValueFromString("D", &value, AAX_CString("0.125")), AAX_SUCCESS);
    EXPECT_EQ(value, 0.125);
    // A failed conversion leaves the output untouched, so 9.0 survives.
    value = 9.0;
    EXPECT_EQ(effect->GetParameterValueFromString("D", &value, AAX_CString("near")),
              AAX_ERROR_INVALID_STRING_CONVERSION);
    EXPECT_EQ(value, 9.0);

    AAX_CString text("old");
    // The last argument limits the text's length. D at 0.5 with limit 4 gives "0.50". DA gives
    // "0.500" with limit 10 and "0" with limit 1.
    EXPECT_EQ(effect->GetParameterStringFromValue("D", 0.5, &text, 4), AAX_SUCCESS);
    EXPECT_STREQ(text.Get(), "0.50");
    EXPECT_EQ(effect->GetParameterValueString("DA", &text, 10), AAX_SUCCESS);
    EXPECT_STREQ(text.Get(), "0.500");
    EXPECT_EQ(effect->GetParameterValueString("DA", &text, 1), AAX_SUCCESS);
    EXPECT_STREQ(text.Get(), "0");
}

TEST_F(EffectParameters, StepCountsBeyondInt32AreAnOverflow)
{
    Initialize();
    AAX_IParameter* parameter = nullptr;
    effect->GetParameter("D", &parameter);
    // 0x80000000 is 2^31, one more than the largest int32_t. The query reports an overflow and
    // leaves steps at 7.
    parameter->SetNumberOfSteps(0x80000000u);
    int32_t steps = 7;
    EXPECT_EQ(effect->GetParameterNumberOfSteps("D", &steps), AAX_ERROR_SIGNED_INT_OVERFLOW);
    EXPECT_EQ(steps, 7);
}

TEST_F(EffectParameters, SettingsGoToTheHostAsRequestsAndComeBackAsUpdates)
{
    Initialize();
    // The effect does not apply the value itself. It sends touch, set and release to the host, and
    // the host's answer ("current D 0.5") is what changes the value and counts one change.
    EXPECT_EQ(effect->SetParameterNormalizedValue("D", 0.5), AAX_SUCCESS);
    EXPECT_EQ(env.automation.log.calls,
              (std::vector<std::string>{"touch D", "set D 0.5", "current D 0.5", "release D"}));
    EXPECT_EQ(Normalized("D"), 0.5);
    int32_t changes = -1;
    EXPECT_EQ(effect->GetNumberOfChanges(&changes), AAX_SUCCESS);
    EXPECT_EQ(changes, 1);

    env.automation.log.calls.clear();
    // UpdateParameterTouch adds nothing to the host's log; only Touch and Release reach it.
    EXPECT_EQ(effect->TouchParameter("D"), AAX_SUCCESS);
    EXPECT_EQ(effect->ReleaseParameter("D"), AAX_SUCCESS);
    EXPECT_EQ(effect->UpdateParameterTouch("D", 1), AAX_SUCCESS);
    EXPECT_EQ(env.automation.log.calls, (std::vector<std::string>{"touch D", "release D"}));
}

TEST_F(EffectParameters, RelativeChangesAreClampedToTheRange)
{
    Initialize();
    // 0.875 + 0.3 = 1.175 is clamped to 1. Each relative set logs touch, set, current and release,
    // so the second call's set sits at index 5, where 1 - 2 = -1 is clamped to 0.
    effect->SetParameterNormalizedValue("D", 0.875);
    env.automation.log.calls.clear();
    EXPECT_EQ(effect->SetParameterNormalizedRelative("D", 0.3), AAX_SUCCESS);
    EXPECT_EQ(env.automation.log.calls[1], "set D 1");
    EXPECT_EQ(effect->SetParameterNormalizedRelative("D", -2.0), AAX_SUCCESS);
    EXPECT_EQ(env.automation.log.calls[5], "set D 0");
    EXPECT_EQ(Normalized("D"), 0.0);

    env.automation.log.calls.clear();
    // The update form applies 0 + 0.25 directly and logs only the resulting current value.
    EXPECT_EQ(effect->UpdateParameterNormalizedRelative("D", 0.25), AAX_SUCCESS);
    EXPECT_EQ(Normalized("D"), 0.25);
    EXPECT_EQ(env.automation.log.calls, std::vector<std::string>{"current D 0.25"}) << "applied, not requested";
}

TEST_F(EffectParameters, HostUpdatesMarkPacketsDirtyAndCountRealChanges)
{
    // Without applyTo, the host leaves set requests unanswered. Values here change only through
    // the Update calls.
    Initialize(false);
    // The first pass sends the bypass packet once. The second sends nothing because no packet is
    // dirty.
    EXPECT_EQ(effect->GenerateCoefficients(), AAX_SUCCESS);
    ASSERT_EQ(env.controller.packets.size(), 1u) << "the new bypass packet";
    EXPECT_EQ(env.controller.packets[0].field, TestEffect::kBypassField);
    env.controller.packets.clear();
    EXPECT_EQ(effect->GenerateCoefficients(), AAX_SUCCESS);
    EXPECT_TRUE(env.controller.packets.empty());

    // Updating to the same value counts no change, yet it still marks the bypass packet dirty for
    // the next pass.
    EXPECT_EQ(effect->UpdateParameterNormalizedValue("MasterBypassID", 0.0, AAX_eUpdateSource_Unknown), AAX_SUCCESS);
    EXPECT_EQ(effect->ChangeCount(), 0) << "the same value is no change";
    effect->GenerateCoefficients();
    EXPECT_EQ(env.controller.packets.size(), 1u) << "but its packet goes out again";

    env.controller.packets.clear();
    effect->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Unknown);
    EXPECT_EQ(effect->ChangeCount(), 1);
    effect->GenerateCoefficients();
    ASSERT_EQ(env.controller.packets.size(), 1u);
    float bypass = 0.0f;
    // The packet bytes begin with the bypass value as a float.
    std::memcpy(&bypass, env.controller.packets[0].bytes.data(), sizeof(bypass));
    EXPECT_EQ(bypass, 1.0f);

    effect->UpdateParameterNormalizedValue("D", 0.5, AAX_eUpdateSource_Unknown);
    effect->GenerateCoefficients();
    EXPECT_EQ(env.controller.packets.size(), 1u) << "D has no packet";
    // D has no packet but its change still counts, bringing the total to 2.
    EXPECT_EQ(effect->ChangeCount(), 2);
}

TEST_F(EffectParameters, NameOfLengthTakesTheLongestFittingLine)
{
    // The four parameters cover a plain name, a name with a shortened form, a name of
    // newline-separated lines, and an empty name.
    effect->extraParameters = {NewNamed("N", "Distance"), NewNamed("S", "Distance", "Dst"),
                               NewNamed("L", "Distance\nDist\nD\n"), NewNamed("E", "")};
    Initialize();
    struct Case
    {
        AAX_CParamID id;
        int32_t length;
        const char* name;
    };
    // Worked cases. N at 4 cuts "Distance" to "Dist", and 0 or -1 gives "". S at 4 picks the short
    // name "Dst", and at 2 cuts it to "Ds". L picks the longest line that fits: 5 gives "Dist", 3
    // and 1 give "D". Unknown X gives "". E's empty name leaves "before".
    const Case cases[] = {
        {"N", 4, "Dist"}, {"N", 0, ""},       {"N", 20, "Distance"}, {"N", -1, ""},        {"S", 4, "Dst"},
        {"S", 2, "Ds"},   {"L", 5, "Dist"},   {"L", 1, "D"},         {"L", 9, "Distance"}, {"L", 3, "D"},
        {"X", 4, ""},     {"E", 4, "before"}, {"L", 4, "Dist"},      {"L", 8, "Distance"}, // a line exactly as long as
                                                                                           // asked for fits
    };
    for (const Case& c : cases)
    {
        AAX_CString name("before");
        EXPECT_EQ(effect->GetParameterNameOfLength(c.id, &name, c.length), AAX_SUCCESS) << c.id << " " << c.length;
        EXPECT_STREQ(name.Get(), c.name) << c.id << " " << c.length;
    }
    // A null output string is refused with a conversion error.
    EXPECT_EQ(effect->GetParameterNameOfLength("N", nullptr, 4), AAX_ERROR_INVALID_STRING_CONVERSION);
}

TEST_F(EffectParameters, PreviewNotificationsSetThePreviewParameter)
{
    std::vector<bool> received;
    effect->extraParameters = {new PreviewParameter(received)};
    Initialize();
    const int32_t on = 1, off = 0;
    // A value of 1 sends true and 0 sends false. Other notification types are ignored, and so is
    // null data with size 0.
    EXPECT_EQ(effect->NotificationReceived(AAX_FourCC("ASPv"), &on, sizeof(on)), AAX_SUCCESS);
    EXPECT_EQ(effect->NotificationReceived(AAX_FourCC("ASPv"), &off, sizeof(off)), AAX_SUCCESS);
    EXPECT_EQ(effect->NotificationReceived(AAX_eNotificationEvent_TrackNameChanged, &on, 4), AAX_SUCCESS);
    EXPECT_EQ(effect->NotificationReceived(AAX_FourCC("ASPv"), nullptr, 0), AAX_SUCCESS);
    EXPECT_EQ(received, (std::vector<bool>{true, false}));
}

TEST_F(EffectParameters, PreviewNotificationsWithoutPreviewParameterDoNothing)
{
    // With no preview parameter, the notification succeeds and nothing reaches the host.
    Initialize();
    const int32_t on = 1;
    EXPECT_EQ(effect->NotificationReceived(AAX_FourCC("ASPv"), &on, sizeof(on)), AAX_SUCCESS);
    EXPECT_TRUE(env.automation.log.calls.empty());
}

TEST_F(EffectParameters, FixedAnswersOfTheBase)
{
    Initialize();
    int32_t value = 5;
    // Unimplemented, yet the output is still zeroed.
    EXPECT_EQ(effect->GetParameterValueInfo("D", 1, &value), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(value, 0);
    uint32_t size = 5;
    // The base has no custom data and reports its size as 0.
    EXPECT_EQ(effect->GetCustomData(1, 16, nullptr, &size), AAX_SUCCESS);
    EXPECT_EQ(size, 0u);
    float out = 0.0f;
    uint32_t meterX = 0, meterY = 0;
    AAX_CMidiPacket packet{};
    EXPECT_EQ(effect->GetCurveData(AAX_eCurveType_EQ, &out, 1, &out), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(effect->GetCurveDataMeterIds(AAX_eCurveType_EQ, &meterX, &meterY), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(effect->GetCurveDataDisplayRange(AAX_eCurveType_EQ, &out, &out, &out, &out), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(effect->RenderAudio_Hybrid(nullptr), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(effect->SetCustomData(1, 0, nullptr), AAX_SUCCESS);
    EXPECT_EQ(effect->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(effect->DoMIDITransfers(), AAX_SUCCESS);
    EXPECT_EQ(effect->UpdateMIDINodes(0, packet), AAX_SUCCESS);
    EXPECT_EQ(effect->UpdateControlMIDINodes(0, packet), AAX_SUCCESS);

    unsigned char field[6] = {1, 2, 3, 4, 5, 6};
    // Exactly the first 5 bytes are zeroed; the sixth keeps its 6.
    EXPECT_EQ(effect->ResetFieldData(4, field, 5), AAX_SUCCESS);
    EXPECT_EQ(std::vector<unsigned char>(field, field + 6), (std::vector<unsigned char>{0, 0, 0, 0, 0, 6}));
}

TEST_F(EffectParameters, PageTablesGoToTheDerivedEffect)
{
    Initialize();
    RecordingPageTable table;
    // Called through the host-facing V4 interface, as a host would call it.
    const AAX_IACFEffectParameters_V4& asHost = *effect;
    // A real page table reaches the derived effect's UpdatePageTable, and the reference taken on
    // the table is given back.
    EXPECT_EQ(asHost.UpdatePageTable(1, 8, &env.host, static_cast<AAX_IACFPageTable*>(&table)), AAX_ERROR_UNIMPLEMENTED)
        << "the base fills no table";
    EXPECT_EQ(table.RefCount(), 0);
    RecordingTransport notATable;
    // An object that is not a page table, or null, returns success without a table being filled.
    EXPECT_EQ(asHost.UpdatePageTable(1, 8, &env.host, static_cast<AAX_IACFTransport*>(&notATable)), AAX_SUCCESS);
    EXPECT_EQ(asHost.UpdatePageTable(1, 8, &env.host, nullptr), AAX_SUCCESS);
}

TEST_F(EffectParameters, UninitializeRemovesParametersAndGivesBackTheHostServices)
{
    Initialize();
    EXPECT_EQ(effect->Uninitialize(), AAX_SUCCESS);
    // Parameters are unregistered in index order, and the count drops to 0.
    EXPECT_EQ(env.automation.log.calls,
              (std::vector<std::string>{"unregister D", "unregister DA", "unregister G", "unregister MasterBypassID"}));
    EXPECT_EQ(effect->Controller(), nullptr);
    EXPECT_EQ(effect->Transport(), nullptr);
    int32_t count = -1;
    effect->GetNumberOfParameters(&count);
    EXPECT_EQ(count, 0);
    // Every host service's reference count returns to zero, so the effect keeps none of them.
    EXPECT_EQ(env.controller.RefCount(), 0);
    EXPECT_EQ(env.automation.RefCount(), 0);
    EXPECT_EQ(env.transport.RefCount(), 0);
    EXPECT_EQ(env.factory.RefCount(), 0);
}

// Runs under the address sanitizer too, which would see the deleted wrappers being used.
TEST_F(EffectParameters, AfterUninitializeTheDeletedServicesAreNotUsed)
{
    // Uses its own instance, so the fixture's effect is unaffected. It is released at the end of
    // the test.
    auto* own = new EffectWithOwnPacket;
    void* reference = nullptr;
    own->QueryInterface(IID_IAAXEffectParametersV4, &reference);
    ASSERT_EQ(own->Initialize(&env.host), AAX_SUCCESS);
    ASSERT_EQ(own->Uninitialize(), AAX_SUCCESS);
    env.automation.log.calls.clear();

    // Packet "K" registered in EffectInit is still pending after Uninitialize. The returned error
    // shows the controller pointer was cleared rather than left pointing at the deleted wrapper.
    EXPECT_EQ(own->GenerateCoefficients(), AAX_ERROR_NULL_OBJECT) << "the new packet has no controller to go to";
    EXPECT_TRUE(env.controller.packets.empty());
    // The late parameter produces no register call.
    own->AddParameter(NewNamed("late", "Late"));
    EXPECT_TRUE(env.automation.log.calls.empty()) << "a parameter added now has no automation delegate";
    own->Release();
}

TEST_F(EffectParameters, ReleasingAnInitializedInstanceGivesBackTheHostServices)
{
    Initialize();
    // Release without Uninitialize. Setting effect to null makes the fixture's TearDown skip it.
    effect->Release();
    effect = nullptr;
    EXPECT_EQ(env.controller.RefCount(), 0);
    EXPECT_EQ(env.automation.RefCount(), 0);
    EXPECT_EQ(env.transport.RefCount(), 0);
    // The four log entries are the unregister calls made during destruction.
    EXPECT_EQ(env.automation.log.calls.size(), 4u) << "every parameter unregistered";
}
} // namespace

namespace
{
// Answers the value operations itself, as the framework's effect does, and records what it is asked.
class OwnValueEffect : public TestEffect
{
public:
    double current = 0.0;
    std::vector<double> asked;

    // Ignores the identifier and always reports current, so the base's relative operations read
    // this value.
    AAX_Result GetParameterNormalizedValue(AAX_CParamID, double* value) const override
    {
        *value = current;
        return AAX_SUCCESS;
    }
    // Records the value instead of contacting any host, so the test sees exactly what the base
    // computed.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID, double value) override
    {
        asked.push_back(value);
        return AAX_SUCCESS;
    }
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID, double value, AAX_EUpdateSource) override
    {
        asked.push_back(value);
        return AAX_SUCCESS;
    }
};
} // namespace

// No Initialize here: the relative operations work only through the overridden get and set.
TEST(EffectParametersOverridden, RelativeChangesReachTheOwnOperationsAlreadyClamped)
{
    auto* effect = new OwnValueEffect;
    void* reference = nullptr;
    effect->QueryInterface(IID_IAAXEffectParametersV4, &reference);
    struct Case
    {
        double current, delta, asked;
    };
    // 0.9 + 0.3 = 1.2 is clamped to 1.0. 0.5 - 2 = -1.5 is clamped to 0.0. 0.25 + 0.5 = 0.75 is
    // already in range.
    const Case cases[] = {{0.9, 0.3, 1.0}, {0.5, -2.0, 0.0}, {0.25, 0.5, 0.75}};
    for (const Case& c : cases)
    {
        effect->current = c.current;
        effect->asked.clear();
        EXPECT_EQ(effect->SetParameterNormalizedRelative("D", c.delta), AAX_SUCCESS);
        EXPECT_EQ(effect->UpdateParameterNormalizedRelative("D", c.delta), AAX_SUCCESS);
        // Each relative call reaches its own operation once, so asked holds the clamped value
        // twice.
        EXPECT_EQ(effect->asked, (std::vector<double>{c.asked, c.asked})) << c.current << " + " << c.delta;
    }
    // Uninitialize is called on an instance that was never initialised, just before the last
    // Release.
    effect->Uninitialize();
    effect->Release();
}
