// The exported entry points, the process-wide host services and plug-in registration.
#include "HostServicesFixture.h"
#include "TestEffect.h"

#include "AAX_CHostServices.h"
#include "AAX_Exception.h"
#include "AAX_ICollection.h"
#include "AAX_VHostServices.h"

#include <clocale>
#include <stdexcept>

namespace
{
// ACFGetSDKVersion writes one fixed value. ACFRegisterComponent reports ACF_OK but hands back no
// component, and ACFGetClassFactory is unimplemented. Each output starts out non-null, so the
// checks prove that the call overwrites it rather than leaving it alone.
TEST(EntryPoints, SdkVersionComponentsAndClassFactory)
{
    uint64_t version = 0;
    EXPECT_EQ(ACFGetSDKVersion(&version), ACF_OK);
    EXPECT_EQ(version, 0x0000020501344DC8u);

    // The pointer is seeded with an unrelated non-null address, so the null check below can only
    // pass if ACFRegisterComponent actually wrote null.
    auto* component = reinterpret_cast<IACFComponentDefinition*>(&version);
    EXPECT_EQ(ACFRegisterComponent(nullptr, 7, &component), ACF_OK);
    EXPECT_EQ(component, nullptr);

    void* factory = &version;
    EXPECT_EQ(ACFGetClassFactory(nullptr, IID_IACFUnknown, IID_IACFUnknown, &factory), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(factory, nullptr);
}

TEST(EntryPoints, NullOutputsAreRefused)
{
    // Every exported entry point checks its output pointer before anything else and answers
    // AAX_ERROR_NULL_ARGUMENT when it is null.
    EXPECT_EQ(ACFGetSDKVersion(nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(ACFRegisterComponent(nullptr, 0, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(ACFGetClassFactory(nullptr, IID_IACFUnknown, IID_IACFUnknown, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(ACFRegisterPlugin(nullptr, nullptr), AAX_ERROR_NULL_ARGUMENT);
}

// With no host installed, Trace and HandleAssertFailure still return AAX_SUCCESS but reach
// nothing. The same holds after shutdown, by which time every reference that start-up took on the
// host services and factory has been given back.
TEST(EntryPoints, TracesBeforeStartupAndAfterShutdownAreDropped)
{
    TestHost env;
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "early"), AAX_SUCCESS);
    EXPECT_EQ(AAX_CHostServices::HandleAssertFailure("file", 1, "x", 1), AAX_SUCCESS);
    ASSERT_EQ(ACFStartup(&env.host), ACF_OK);
    ASSERT_EQ(ACFShutdown(&env.host), ACF_OK);
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "late"), AAX_SUCCESS);
    EXPECT_TRUE(env.hostServices.traces.empty());
    EXPECT_TRUE(env.hostServices.assertions.empty());
    EXPECT_EQ(env.hostServices.RefCount(), 0) << "shutdown releases every version";
    EXPECT_EQ(env.factory.RefCount(), 0);
}

// A second ACFStartup returns ACF_OK but changes nothing: traces still go to the first host, and
// the second host's factory is never even queried.
TEST(EntryPoints, SecondStartupKeepsTheFirstHostAndShutdownTwiceIsHarmless)
{
    TestHost first;
    TestHost second;
    ASSERT_EQ(ACFStartup(&first.host), ACF_OK);
    ASSERT_EQ(ACFStartup(&second.host), ACF_OK);
    AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "hello");
    EXPECT_EQ(first.hostServices.traces.size(), 1u);
    EXPECT_TRUE(second.hostServices.traces.empty());
    EXPECT_EQ(second.factory.QueryCount(IID_IACFComponentFactory), 0);

    // Shutdown works without being told which host to drop. Repeating it is accepted, and the
    // first host ends with no references held.
    EXPECT_EQ(ACFShutdown(nullptr), ACF_OK);
    EXPECT_EQ(ACFShutdown(nullptr), ACF_OK);
    EXPECT_EQ(first.hostServices.RefCount(), 0);
}

// A host that answers the factory query with success and a null pointer makes start-up fail with
// ACF_E_UNEXPECTED. No host services are installed in that case, so traces are dropped and a later
// start-up with a working host succeeds.
TEST(EntryPoints, AHostAnsweringANullFactoryFailsStartupWithoutAWrapper)
{
    TestHost env;
    env.host.AnswerNull(IID_IACFComponentFactory);
    EXPECT_EQ(ACFStartup(&env.host), ACF_E_UNEXPECTED);
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "dropped"), AAX_SUCCESS);
    EXPECT_TRUE(env.hostServices.traces.empty());

    TestHost good;
    ASSERT_EQ(ACFStartup(&good.host), ACF_OK) << "the failed start-up left nothing behind";
    AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "kept");
    EXPECT_EQ(good.hostServices.traces.size(), 1u);
    // The installed host is process-wide, so it must be shut down here or it would leak into later
    // tests.
    ACFShutdown(nullptr);
}

using HostServices = HostServicesFixture;

// Trace formats printf-style before calling the host. The host receives the numeric value of the
// priority enum unchanged, and whatever the host returns becomes Trace's result.
TEST_F(HostServices, TraceFormatsAndKeepsThePriority)
{
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "%s=%d", "steps", 128), AAX_SUCCESS);
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(Traces()[0].priority, 0x04000000);
    EXPECT_EQ(Traces()[0].message, "steps=128");

    // The fake returns this field from every call, so the value checked below can only have come
    // from the host.
    env.hostServices.result = -20700;
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "x"), -20700) << "the host's result comes back";
}

// Formatted text is cut to at most 511 characters: 600 'a's arrive as 511, while exactly 511 'b's
// arrive whole, so the limit includes the 511th character.
TEST_F(HostServices, LongTextIsCutTo511Characters)
{
    const std::string text(600, 'a');
    AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "%s", text.c_str());
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(Traces()[0].message, std::string(511, 'a'));

    const std::string exact(511, 'b');
    AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "%s", exact.c_str());
    EXPECT_EQ(Traces()[1].message, exact);
}

TEST_F(HostServices, TextThatCannotBeFormattedIsNotSent)
{
    // In the C locale a non-ASCII wide character has no multibyte form, so formatting fails.
    std::setlocale(LC_ALL, "C");
    // When formatting fails, Trace returns -20051 without calling the host at all.
    EXPECT_EQ(AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, "%ls", L"\u00e9"), -20051);
    EXPECT_TRUE(Traces().empty());
}

// HandleAssertFailure passes file, line, note and flags through untouched.
TEST_F(HostServices, AssertionReportsReachTheHostUnchanged)
{
    EXPECT_EQ(AAX_CHostServices::HandleAssertFailure("some/file", 42, "0 < n", 1), AAX_SUCCESS);
    ASSERT_EQ(Assertions().size(), 1u);
    EXPECT_EQ(Assertions()[0].file, "some/file");
    EXPECT_EQ(Assertions()[0].line, 42);
    EXPECT_EQ(Assertions()[0].note, "0 < n");
    EXPECT_EQ(Assertions()[0].flags, 1);
}

// Each case hides some host-services versions. Trace needs version 1, StackTrace version 2, and
// HandleAssertFailure version 3; a missing version makes only its own operation return a fallback
// code (-20004, -20009 and -20004 respectively), while the others still succeed.
TEST(HostServicesVersions, EachOperationNeedsItsVersion)
{
    struct Case
    {
        const char* name;
        std::vector<acfIID> refused;
        AAX_Result trace, stackTrace, assertion;
    };
    const Case cases[] = {
        {"all versions", {}, 0, 0, 0},
        {"no version 1", {IID_IAAXHostServicesV1}, -20004, 0, 0},
        {"no version 2", {IID_IAAXHostServicesV2}, 0, -20009, 0},
        {"no version 3", {IID_IAAXHostServicesV3}, 0, 0, -20004},
        {"no versions",
         {IID_IAAXHostServicesV1, IID_IAAXHostServicesV2, IID_IAAXHostServicesV3},
         -20004,
         -20009,
         -20004},
    };
    for (const Case& c : cases)
    {
        TestHost env;
        for (const acfIID& iid : c.refused)
            env.hostServices.Refuse(iid);
        {
            AAX_VHostServices services(&env.host);
            EXPECT_EQ(services.Trace(1, "t"), c.trace) << c.name;
            EXPECT_EQ(services.StackTrace(1, 2, "s"), c.stackTrace) << c.name;
            EXPECT_EQ(services.HandleAssertFailure("f", 1, "n", 1), c.assertion) << c.name;
        }
        // Whatever versions were found, the wrapper releases every interface it obtained, and the
        // factory it used to create them.
        EXPECT_EQ(env.hostServices.RefCount(), 0) << c.name;
        EXPECT_EQ(env.factory.RefCount(), 0) << c.name << ": the factory is released after use";
    }
}

// A host with no factory and a null host both lead to the same fallback codes as refusing every
// version. The zero creation count shows the wrapper never tried to create host services.
TEST(HostServicesVersions, AHostWithoutFactoryOrANullHostGivesTheFallbacks)
{
    TestHost env;
    env.host.Refuse(IID_IACFComponentFactory);
    for (IACFUnknown* host : {static_cast<IACFUnknown*>(&env.host), static_cast<IACFUnknown*>(nullptr)})
    {
        AAX_VHostServices services(host);
        EXPECT_EQ(services.Trace(1, "t"), -20004);
        EXPECT_EQ(services.StackTrace(1, 2, "s"), -20009);
        EXPECT_EQ(services.HandleAssertFailure("f", 1, "n", 1), -20004);
    }
    EXPECT_EQ(env.factory.CreateCount(AAXCompID_HostServices), 0);
}

// Registration: GetEffectDescriptions is this test binary's, steered by gDescribeEffects.
class Registration : public HostServicesFixture
{
protected:
    // gDescribeEffects is a global and some cases store lambdas that capture this fixture, so it
    // is cleared before the fixture goes away.
    void TearDown() override
    {
        gDescribeEffects = nullptr;
        HostServicesFixture::TearDown();
    }

    // Returns the one collection the factory created, or null when none, or more than one, was
    // created.
    RecordingCollection* HostCollection() const
    {
        const auto collections = env.factory.Created<RecordingCollection>();
        return collections.size() == 1 ? collections[0] : nullptr;
    }
};

// Registration has the host's factory create a collection, lets gDescribeEffects fill it, and
// returns that same object as the plug-in definition. Afterwards the only reference left is the
// host's, and the plug-in holds none on the host.
TEST_F(Registration, HandsTheHostItsCollectionAsPluginDefinition)
{
    gDescribeEffects = [](AAX_ICollection* collection) {
        collection->SetManufacturerName("Corvath");
        return AAX_SUCCESS;
    };
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ(ACFRegisterPlugin(&env.host, &definition), ACF_OK);

    RecordingCollection* collection = HostCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(definition, static_cast<IACFPluginDefinition*>(collection));
    EXPECT_EQ(collection->contents().manufacturerName, "Corvath");
    EXPECT_EQ(collection->RefCount(), 1) << "only the host's reference is left";
    EXPECT_EQ(env.host.RefCount(), 0) << "the collection wrapper gave back its reference to the host";
    EXPECT_TRUE(Traces().empty());
}

// A failing description result is returned as is; any thrown value becomes
// AAX_ERROR_UNKNOWN_EXCEPTION. Every failure is traced at one fixed priority, with the prefix
// followed by the error code, the exception text, or "unknown".
TEST_F(Registration, FailuresAreTracedAndReportedAsCodes)
{
    struct Case
    {
        const char* name;
        std::function<AAX_Result(AAX_ICollection*)> describe;
        AAX_Result expected;
        std::string trace;
    };
    const Case cases[] = {
        {"failed description", [](AAX_ICollection*) { return AAX_Result(-20700); }, -20700,
         "AAXRegisterPlugin exception caught: plug-in defined error (-20700)"},
        {"library exception", [](AAX_ICollection*) -> AAX_Result { throw AAX::Exception::Any("no memory"); },
         AAX_ERROR_UNKNOWN_EXCEPTION, "AAXRegisterPlugin exception caught: no memory"},
        {"standard exception", [](AAX_ICollection*) -> AAX_Result { throw std::runtime_error("bad layout"); },
         AAX_ERROR_UNKNOWN_EXCEPTION, "AAXRegisterPlugin exception caught: bad layout"},
        {"anything else", [](AAX_ICollection*) -> AAX_Result { throw 17; }, AAX_ERROR_UNKNOWN_EXCEPTION,
         "AAXRegisterPlugin exception caught: unknown"},
    };
    for (const Case& c : cases)
    {
        // Clearing the traces per case means the non-empty check below can only pass on a trace
        // this case produced.
        env.hostServices.traces.clear();
        gDescribeEffects = c.describe;
        IACFPluginDefinition* definition = nullptr;
        EXPECT_EQ(ACFRegisterPlugin(&env.host, &definition), c.expected) << c.name;
        ASSERT_FALSE(Traces().empty()) << c.name;
        EXPECT_EQ(Traces().back().message, c.trace) << c.name;
        EXPECT_EQ(Traces().back().priority, 0x08000000) << c.name;
        EXPECT_EQ(env.host.RefCount(), 0) << c.name;
    }
}

// The collection is made to refuse the plug-in-definition identifier in the middle of
// registration. The call then yields AAX_ERROR_NULL_OBJECT and a null definition, and drops every
// reference on the collection.
TEST_F(Registration, ACollectionWithoutPluginDefinitionGivesNullObject)
{
    gDescribeEffects = [this](AAX_ICollection*) {
        HostCollection()->Refuse(IID_IACFPluginDefinition);
        return AAX_SUCCESS;
    };
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ(ACFRegisterPlugin(&env.host, &definition), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(definition, nullptr);
    EXPECT_EQ(HostCollection()->RefCount(), 0);
}

// With the factory answering null, the failure during description is reported exactly like the
// non-standard throw above: an unknown-exception code and an "unknown" trace.
TEST_F(Registration, ANullFactoryDuringDescriptionIsAnUnknownException)
{
    env.host.AnswerNull(IID_IACFComponentFactory);
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ(ACFRegisterPlugin(&env.host, &definition), AAX_ERROR_UNKNOWN_EXCEPTION);
    ASSERT_FALSE(Traces().empty());
    EXPECT_EQ(Traces().back().message, "AAXRegisterPlugin exception caught: unknown");
}
} // namespace
