// The description wrappers: collection, effect and component descriptors, property maps, the description
// host and feature information.
#include "HostServicesFixture.h"
#include "VersionedOperations.h"

#include "AAX_Errors.h"
#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VFeatureInfo.h"
#include "AAX_VPropertyMap.h"

#include <memory>

namespace
{
// Host-side recording descriptor that refuses the second interface version, so the wrapper can
// only reach version one.
struct EffectDescriptorV1Only : RecordingEffectDescriptor
{
    EffectDescriptorV1Only() { Refuse(IID_IAAXEffectDescriptorV2); }
};

// Refuses versions two and three, leaving the wrapper with only the first component descriptor
// interface.
struct ComponentDescriptorV1Only : RecordingComponentDescriptor
{
    ComponentDescriptorV1Only()
    {
        Refuse(IID_IAAXComponentDescriptorV2);
        Refuse(IID_IAAXComponentDescriptorV3);
    }
};

// Answers property map versions one and two but refuses three, which makes the wrapper keep
// pointer properties itself.
struct PropertyMapV1V2 : RecordingPropertyMap
{
    PropertyMapV1V2() { Refuse(IID_IAAXPropertyMapV3); }
};

// Returns the single object of this type the factory made, or null when it made none or more than
// one, so an ASSERT_NE on the result also catches unexpected extra creations.
template <typename Component> Component* OnlyCreated(const TestFactory& factory)
{
    const auto created = factory.Created<Component>();
    return created.size() == 1 ? created[0] : nullptr;
}

// Two distinct no-op procedures, so tests can compare registered pointers and tell one procedure
// from the other.
void ProcedureA(void* const[], const void*) {}
void ProcedureB(void* const[], const void*) {}

// With no host, every accessor answers null and every operation fails with one shared code.
// NewDescriptor still hands back an object, whose own operations fail with that same code.
TEST(Collection, ANullHostLeavesEveryOperationWithoutHost)
{
    AAX_VCollection collection(nullptr);
    EXPECT_EQ(collection.GetIUnknown(), nullptr);
    EXPECT_EQ(collection.DescriptionHost(), nullptr);
    EXPECT_EQ(static_cast<const AAX_VCollection&>(collection).DescriptionHost(), nullptr);
    EXPECT_EQ(collection.HostDefinition(), nullptr);
    EXPECT_EQ(collection.NewPropertyMap(), nullptr);
    AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->AddName("ZunMusic"), -20004);
    EXPECT_EQ(collection.AddEffect("com.corvath.zunmusic", descriptor), -20004);
    EXPECT_EQ(collection.SetManufacturerName("Corvath"), -20004);
    EXPECT_EQ(collection.AddPackageName("ZunMusic"), -20004);
    EXPECT_EQ(collection.SetPackageVersion(0x00010002), -20004);
    EXPECT_EQ(collection.SetProperties(nullptr), -20004);
}

// The null descriptor is refused inside the wrapper, which is why the expected log starts with the
// later AddEffect. The package version 0x00010002 reaches the host as 65538, which is 0x10000 + 2.
TEST(Collection, ForwardsToTheHostAndRefusesANullDescriptor)
{
    TestHost env;
    {
        AAX_VCollection collection(&env.host);
        RecordingCollection* host = OnlyCreated<RecordingCollection>(env.factory);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(collection.AddEffect("com.corvath.zunmusic", nullptr), -20004);
        AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
        EXPECT_EQ(collection.AddEffect("com.corvath.zunmusic", descriptor), AAX_SUCCESS);
        EXPECT_EQ(collection.SetManufacturerName("Corvath"), AAX_SUCCESS);
        EXPECT_EQ(collection.AddPackageName("ZunForMusic"), AAX_SUCCESS);
        EXPECT_EQ(collection.AddPackageName("ZunMusic"), AAX_SUCCESS);
        EXPECT_EQ(collection.SetPackageVersion(0x00010002), AAX_SUCCESS);
        EXPECT_EQ(collection.SetProperties(collection.NewPropertyMap()), AAX_SUCCESS);

        const std::vector<std::string> expected = {"AddEffect com.corvath.zunmusic", "SetManufacturerName Corvath",
                                                   "AddPackageName ZunForMusic",     "AddPackageName ZunMusic",
                                                   "SetPackageVersion 65538",        "SetProperties"};
        EXPECT_EQ(host->log.calls, expected);
        ASSERT_EQ(host->effects.size(), 1u);
        // The host receives the descriptor's host-side object, not the wrapper the test passed in.
        EXPECT_EQ(host->effects[0].second,
                  static_cast<AAX_IACFEffectDescriptor*>(OnlyCreated<RecordingEffectDescriptor>(env.factory)));
    }
    // After the wrappers leave scope, every reference they took on the host, the description host
    // and the definition must be back to zero.
    EXPECT_EQ(env.host.RefCount(), 0);
    for (RecordingCollection* collection : env.factory.Created<RecordingCollection>())
        EXPECT_EQ(collection->RefCount(), 0);
    for (RecordingEffectDescriptor* descriptor : env.factory.Created<RecordingEffectDescriptor>())
        EXPECT_EQ(descriptor->RefCount(), descriptor == OnlyCreated<RecordingEffectDescriptor>(env.factory) ? 1 : 0)
            << "the collection deletes the descriptors it made; only the host's collection keeps the one it took";
    for (RecordingPropertyMap* map : env.factory.Created<RecordingPropertyMap>())
        EXPECT_EQ(map->RefCount(), 0);
    EXPECT_EQ(env.descriptionHost.RefCount(), 0);
    EXPECT_EQ(env.hostDefinition.RefCount(), 0);
}

// When the host answers null for the component factory, each of these three constructors throws a
// plain int and leaves no reference on the host. Creating a property map does not throw.
TEST(Collection, ANullFactoryIsThrownAsAnInteger)
{
    TestHost env;
    env.host.AnswerNull(IID_IACFComponentFactory);
    for (const auto& construct : std::vector<std::function<void()>>{
             [&] { AAX_VCollection collection(&env.host); }, [&] { AAX_VEffectDescriptor descriptor(&env.host); },
             [&] { AAX_VComponentDescriptor component(&env.host); }})
    {
        try
        {
            construct();
            ADD_FAILURE() << "no exception";
        }
        catch (int code)
        {
            // Compared as unsigned because the code has its high bit set and would be negative as
            // an int.
            EXPECT_EQ(static_cast<uint32_t>(code), 0x80000005u);
        }
    }
    EXPECT_EQ(env.host.RefCount(), 0);

    std::unique_ptr<AAX_VPropertyMap> map(AAX_VPropertyMap::Create(&env.host));
    ASSERT_NE(map, nullptr) << "a map stays empty instead";
    // A map built without a factory has no host object, so its operations fail and GetIUnknown is
    // null.
    EXPECT_EQ(map->AddProperty(AAX_eProperty_ProductID, 1), -20004);
    EXPECT_EQ(map->GetIUnknown(), nullptr);
}

TEST(Collection, DescriptionHostFeaturesAndHostDefinition)
{
    TestHost env;
    RecordingPropertyMap stemFormats;
    // Marks stereo as supported in the map that the stem-format feature hands out below.
    stemFormats.AddProperty(static_cast<AAX_EProperty>(AAX_eStemFormat_Stereo), AAX_eSupportLevel_Supported);
    env.descriptionHost.stemFormats.properties = &stemFormats;
    {
        AAX_VCollection collection(&env.host);
        EXPECT_EQ(collection.HostDefinition(), static_cast<IACFDefinition*>(&env.hostDefinition));
        const AAX_IDescriptionHost* description = collection.DescriptionHost();
        ASSERT_NE(description, nullptr);
        // A feature the host does not know comes back as null rather than as an empty feature
        // object.
        EXPECT_EQ(description->AcquireFeatureProperties(IID_IACFUnknown), nullptr) << "a feature the host refuses";

        std::unique_ptr<const AAX_IFeatureInfo> feature(
            description->AcquireFeatureProperties(AAXATTR_ClientFeature_StemFormat));
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->ID(), AAXATTR_ClientFeature_StemFormat);
        AAX_ESupportLevel level = AAX_eSupportLevel_Uninitialized;
        EXPECT_EQ(feature->SupportLevel(level), AAX_SUCCESS);
        EXPECT_EQ(level, AAX_eSupportLevel_ByProperty);

        std::unique_ptr<const AAX_IPropertyMap> properties(feature->AcquireProperties());
        ASSERT_NE(properties, nullptr);
        AAX_CPropertyValue value = 0;
        // GetProperty answers nonzero and fills the value when the property is present, and zero
        // when it is absent, as for 5.1 here.
        EXPECT_NE(properties->GetProperty(static_cast<AAX_EProperty>(AAX_eStemFormat_Stereo), &value), 0);
        EXPECT_EQ(value, AAX_eSupportLevel_Supported);
        EXPECT_EQ(properties->GetProperty(static_cast<AAX_EProperty>(AAX_eStemFormat_5_1), &value), 0);
    }
    EXPECT_EQ(env.descriptionHost.stemFormats.RefCount(), 0) << "only the wrappers' own references were taken";
    EXPECT_EQ(stemFormats.RefCount(), 0);

    // Without a map on the host side, AcquireProperties yields null. A feature info built around a
    // null object fails SupportLevel with the wrappers' shared code.
    env.descriptionHost.stemFormats.properties = nullptr;
    AAX_VFeatureInfo noMap(&env.descriptionHost.stemFormats, AAXATTR_ClientFeature_StemFormat);
    EXPECT_EQ(noMap.AcquireProperties(), nullptr);
    AAX_VFeatureInfo notAFeature(nullptr, AAXATTR_ClientFeature_StemFormat);
    AAX_ESupportLevel level = AAX_eSupportLevel_Supported;
    EXPECT_EQ(notAFeature.SupportLevel(level), -20004);

    // A host that refuses the description-host interface gives a collection whose DescriptionHost
    // is null.
    TestHost plain;
    plain.host.Refuse(IID_IAAXDescriptionHostV1);
    AAX_VCollection collection(&plain.host);
    EXPECT_EQ(collection.DescriptionHost(), nullptr);
}

TEST(EffectDescriptor, OperationsAndTheSecondVersion)
{
    using E = AAX_VEffectDescriptor;
    // Each entry gives the log line the host should record, the interface version the call needs,
    // the call itself and the result expected when that version is missing. AddControlMIDINode is
    // the only entry here that needs version two.
    const std::vector<Operation<E>> operations = {
        {"AddName ZunMusic", 1, [](E& e) { return e.AddName("ZunMusic"); }, -20004},
        {"AddCategory 8192", 1, [](E& e) { return e.AddCategory(0x2000); }, -20004},
        {"AddCategoryBypassParameter 8192 MasterBypassID", 1,
         [](E& e) { return e.AddCategoryBypassParameter(0x2000, "MasterBypassID"); }, -20004},
        {"AddProcPtr 1", 1, [](E& e) { return e.AddProcPtr(nullptr, kAAX_ProcPtrID_Create_EffectGUI); }, -20004},
        {"SetProperties", 1, [](E& e) { return e.SetProperties(e.NewPropertyMap()); }, -20004},
        {"AddResourceInfo 1 ZunAAXPageTable.xml", 1,
         [](E& e) { return e.AddResourceInfo(AAX_eResourceType_PageTable, "ZunAAXPageTable.xml"); }, -20004},
        {"AddMeterDescription 7 Out", 1, [](E& e) { return e.AddMeterDescription(7, "Out", nullptr); }, -20004},
        {"AddComponent", 1, [](E& e) { return e.AddComponent(e.NewComponentDescriptor()); }, -20004},
        {"AddControlMIDINode 5 Ctl", 2,
         [](E& e) { return e.AddControlMIDINode(5, AAX_eMIDINodeType_LocalInput, "Ctl", 1); }, -20009},
    };
    // With one offered, the factory builds the version-one-only descriptor. With two, it builds
    // the default recording descriptor, which answers both versions.
    for (int offered = 1; offered <= 2; ++offered)
    {
        TestHost env;
        if (offered == 1)
            env.factory.Provide<EffectDescriptorV1Only>(AAXCompID_AAXEffectDescriptor);
        AAX_VEffectDescriptor descriptor(&env.host);
        RecordingEffectDescriptor* host = OnlyCreated<RecordingEffectDescriptor>(env.factory);
        ASSERT_NE(host, nullptr);
        ExpectVersions(operations, descriptor, host->log, offered);
    }
    // A null host offers no version at all, so every operation gets its fallback result and
    // nothing is logged.
    AAX_VEffectDescriptor empty(nullptr);
    CallLog unused;
    ExpectVersions(operations, empty, unused, 0);
}

TEST(ComponentDescriptor, FieldOperationsAndTheSecondVersion)
{
    using C = AAX_VComponentDescriptor;
    // Static because the lambdas below capture nothing and so cannot refer to a local array with
    // automatic storage.
    static const AAX_CTypeID meters[] = {1, 2};
    // The logged lines show the defaults the wrapper forwards: AddDataInPort(3, 4) reaches the
    // host as "3 4 1" and AddPrivateData(4, 8) as "4 8 0".
    const std::vector<Operation<C>> operations = {
        {"Clear", 1, [](C& c) { return c.Clear(); }, -20004},
        {"AddAudioIn 0", 1, [](C& c) { return c.AddAudioIn(0); }, -20004},
        {"AddAudioOut 1", 1, [](C& c) { return c.AddAudioOut(1); }, -20004},
        {"AddAudioBufferLength 2", 1, [](C& c) { return c.AddAudioBufferLength(2); }, -20004},
        {"AddSampleRate 3", 1, [](C& c) { return c.AddSampleRate(3); }, -20004},
        {"AddClock 3", 1, [](C& c) { return c.AddClock(3); }, -20004},
        {"AddSideChainIn 7", 1, [](C& c) { return c.AddSideChainIn(7); }, -20004},
        {"AddDataInPort 3 4 1", 1, [](C& c) { return c.AddDataInPort(3, 4); }, -20004},
        {"AddAuxOutputStem 0 65538 Aux", 1, [](C& c) { return c.AddAuxOutputStem(0, 0x00010002, "Aux"); }, -20004},
        {"AddPrivateData 4 8 0", 1, [](C& c) { return c.AddPrivateData(4, 8); }, -20004},
        {"AddDmaInstance 5 1", 1, [](C& c) { return c.AddDmaInstance(5, AAX_IDma::eMode_Burst); }, -20004},
        {"AddMeters 6 2", 1, [](C& c) { return c.AddMeters(6, meters, 2); }, -20004},
        {"AddMIDINode 8 0 In", 1, [](C& c) { return c.AddMIDINode(8, AAX_eMIDINodeType_LocalInput, "In", 1); }, -20004},
        {"AddReservedField 9 2", 1, [](C& c) { return c.AddReservedField(9, 2); }, -20004},
        {"AddProcessProc_Native", 1,
         [](C& c) { return c.AddProcessProc_Native(ProcedureA, c.NewPropertyMap(), nullptr, nullptr, nullptr); },
         -20004},
        {"AddProcessProc_TI", 1,
         [](C& c) { return c.AddProcessProc_TI("lib", "proc", c.NewPropertyMap(), nullptr, nullptr, nullptr); },
         -20004},
        {"AddTemporaryData 4 16", 2, [](C& c) { return c.AddTemporaryData(4, 16); }, -20009},
    };
    for (int offered = 1; offered <= 2; ++offered)
    {
        TestHost env;
        if (offered == 1)
            env.factory.Provide<ComponentDescriptorV1Only>(AAXCompID_AAXComponentDescriptor);
        {
            AAX_VComponentDescriptor component(&env.host);
            RecordingComponentDescriptor* host = OnlyCreated<RecordingComponentDescriptor>(env.factory);
            ASSERT_NE(host, nullptr);
            ExpectVersions(operations, component, host->log, offered);
            // Only the AddProcessProc_Native entry registers a native procedure. Its map was the
            // first one created, so the host must have received front()'s host object.
            ASSERT_EQ(host->nativeProcs.size(), 1u);
            EXPECT_EQ(host->nativeProcs[0].properties,
                      static_cast<AAX_IACFPropertyMap_V3*>(env.factory.Created<RecordingPropertyMap>().front()))
                << "the map's host object";
        }
        // Once the component is gone, every map it made through NewPropertyMap has been released.
        for (RecordingPropertyMap* map : env.factory.Created<RecordingPropertyMap>())
            EXPECT_EQ(map->RefCount(), 0) << "the component deletes the maps it made";
    }
    AAX_VComponentDescriptor empty(nullptr);
    CallLog unused;
    ExpectVersions(operations, empty, unused, 0);
}

TEST(ComponentDescriptor, TheTypedProcedureFrontEndRegistersTheSameProcedure)
{
    struct Context
    {
        float** inputs;
    };
    // A non-capturing lambda turned into a function pointer that takes a typed context instead of
    // void pointers.
    static void (*const typed)(Context* const[], const void* const) = [](Context* const[], const void* const) {};
    TestHost env;
    AAX_VComponentDescriptor component(&env.host);
    AAX_IComponentDescriptor& asInterface = component;
    EXPECT_EQ(asInterface.AddProcessProc_Native(typed, component.NewPropertyMap()), AAX_SUCCESS);
    RecordingComponentDescriptor* host = OnlyCreated<RecordingComponentDescriptor>(env.factory);
    ASSERT_EQ(host->nativeProcs.size(), 1u);
    // Compared as void pointers because the typed and untyped procedure types differ; the host
    // must hold the same address with no init or background procedure.
    EXPECT_EQ(reinterpret_cast<void*>(host->nativeProcs[0].process), reinterpret_cast<void*>(typed));
    EXPECT_EQ(host->nativeProcs[0].init, nullptr);
    EXPECT_EQ(host->nativeProcs[0].background, nullptr);
}

class PropertyMap : public ::testing::Test
{
protected:
    // Each call creates a new host-side map through the factory, so LastHostMap below returns the
    // one behind the newest wrapper.
    std::unique_ptr<AAX_VPropertyMap> NewMap()
    {
        return std::unique_ptr<AAX_VPropertyMap>(AAX_VPropertyMap::Create(&env.host));
    }
    RecordingPropertyMap* LastHostMap() const { return env.factory.Created<RecordingPropertyMap>().back(); }

    TestHost env;
};

TEST_F(PropertyMap, StemFormatsAHostWithoutDescriptionServicesCannotKnowAreRefused)
{
    struct Case
    {
        AAX_EProperty property;
        AAX_CPropertyValue value;
        AAX_Result withoutDescriptionHost;
    };
    // Each case records the result expected when the host lacks description services. With them,
    // every case is accepted.
    const Case cases[] = {
        {AAX_eProperty_InputStemFormat, AAX_eStemFormat_7_1_2, -20039}, // 0x000D000A
        {AAX_eProperty_InputStemFormat, AAX_eStemFormat_7_1_DTS, 0},    // 0x000C0008
        {AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None, 0},      // 0xFF9C0000
        {AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Any, 0},       // 0xFFFF0000
        {AAX_eProperty_OutputStemFormat, AAX_eStemFormat_Ambi_2_ACN, -20039},
        {AAX_eProperty_OutputStemFormat, -5, -20039},
        {AAX_eProperty_PlugInID_Native, 0x000D000A, 0}, // only stem formats are checked
    };
    for (bool describing : {false, true})
    {
        TestHost local;
        // The host refuses the description-host interface only in the first pass.
        if (!describing)
            local.host.Refuse(IID_IAAXDescriptionHostV1);
        std::unique_ptr<AAX_VPropertyMap> map(AAX_VPropertyMap::Create(&local.host));
        RecordingPropertyMap* host = local.factory.Created<RecordingPropertyMap>().back();
        for (const Case& c : cases)
        {
            const AAX_Result expected = describing ? AAX_SUCCESS : c.withoutDescriptionHost;
            EXPECT_EQ(map->AddProperty(c.property, c.value), expected) << c.property << " " << c.value;
            const auto values = host->Values();
            // A property is stored on the host exactly when AddProperty succeeds; a refused stem
            // format leaves nothing behind.
            EXPECT_EQ(values.count(c.property) != 0 && values.at(c.property) == c.value, expected == AAX_SUCCESS);
            // Cleared after each case because several cases reuse the same property, and a
            // leftover value would mask a refusal.
            host->RemoveProperty(c.property);
        }
    }
}

TEST_F(PropertyMap, PointersStayLocalWithoutTheThirdVersion)
{
    env.factory.Provide<PropertyMapV1V2>(AAXCompID_AAXPropertyMap);
    auto map = NewMap();
    int target = 0;
    // Without version three, NativeProcessProc and TIDLLFileName are kept in the wrapper, and
    // property number 43 is answered as unimplemented. The host's pointer table stays empty.
    EXPECT_EQ(map->AddPointerProperty(AAX_eProperty_NativeProcessProc, &target), AAX_SUCCESS);
    EXPECT_EQ(map->AddPointerProperty(static_cast<AAX_EProperty>(43), &target), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(map->AddPointerProperty(AAX_eProperty_TIDLLFileName, "module.so"), AAX_SUCCESS);
    EXPECT_TRUE(LastHostMap()->Pointers().empty());

    const void* value = nullptr;
    // GetPointerProperty returns 1 and fills the value when found, and 0 for an absent property or
    // a null output.
    EXPECT_EQ(map->GetPointerProperty(AAX_eProperty_NativeProcessProc, &value), 1);
    EXPECT_EQ(value, &target);
    EXPECT_EQ(map->GetPointerProperty(AAX_eProperty_TIDLLFileName, &value), 1);
    EXPECT_STREQ(static_cast<const char*>(value), "module.so");
    EXPECT_EQ(map->GetPointerProperty(AAX_eProperty_NativeBackgroundProc, &value), 0);
    EXPECT_EQ(map->GetPointerProperty(AAX_eProperty_NativeProcessProc, nullptr), 0);
    EXPECT_EQ(map->GetIUnknown(), static_cast<AAX_IACFPropertyMap_V2*>(LastHostMap())) << "the newest version held";
}

TEST_F(PropertyMap, WithAllVersionsEverythingReachesTheHost)
{
    auto map = NewMap();
    int target = 0;
    // With version three, even number 43 reaches the host's pointer table. An empty ID array is
    // accepted and removal is forwarded.
    EXPECT_EQ(map->AddPointerProperty(static_cast<AAX_EProperty>(43), &target), AAX_SUCCESS);
    EXPECT_EQ(LastHostMap()->Pointers()[43], &target);
    EXPECT_EQ(map->AddPropertyWithIDArray(AAX_eProperty_PlugInID_Native, nullptr, 0), AAX_SUCCESS);
    EXPECT_EQ(map->RemoveProperty(AAX_eProperty_ProductID), AAX_SUCCESS);
    EXPECT_EQ(map->GetIUnknown(), static_cast<AAX_IACFPropertyMap_V3*>(LastHostMap()));
}

TEST_F(PropertyMap, VersionOneOnly)
{
    struct PropertyMapV1 : RecordingPropertyMap
    {
        PropertyMapV1()
        {
            Refuse(IID_IAAXPropertyMapV2);
            Refuse(IID_IAAXPropertyMapV3);
        }
    };
    env.factory.Provide<PropertyMapV1>(AAXCompID_AAXPropertyMap);
    auto map = NewMap();
    const AAX_SPlugInIdentifierTriad* ids = nullptr;
    uint32_t count = 0;
    // Version one alone has no ID arrays: adding one is unimplemented and reading one returns 0.
    EXPECT_EQ(map->AddPropertyWithIDArray(AAX_eProperty_PlugInID_Native, nullptr, 0), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(map->GetPropertyWithIDArray(AAX_eProperty_PlugInID_Native, &ids, &count), 0);
    EXPECT_EQ(map->GetIUnknown(), static_cast<AAX_IACFPropertyMap*>(LastHostMap()));
}

TEST(DuplicatePropertyMap, CopiesPropertyNumbers10To401AndNothingElse)
{
    TestHost env;
    RecordingPropertyMap source;
    int procedure = 0;
    // Property numbers 9 and 402 sit just outside the copied range, and 10 and 401 sit on its
    // ends.
    for (const auto& [property, value] :
         std::map<int32_t, int32_t>{{9, 1}, {10, 2}, {AAX_eProperty_ProductID, 3}, {401, 4}, {402, 5}})
        source.AddProperty(static_cast<AAX_EProperty>(property), value);
    source.AddPointerProperty(AAX_eProperty_NativeProcessProc, &procedure);
    std::unique_ptr<AAX_VPropertyMap> sourceMap(AAX_VPropertyMap::Acquire(&source));

    AAX_VComponentDescriptor component(&env.host);
    AAX_IPropertyMap* copy = component.DuplicatePropertyMap(sourceMap.get());
    ASSERT_NE(copy, nullptr);
    // The source records each property number it is asked for, so the smallest and largest asked
    // give the range scanned.
    EXPECT_EQ(*source.asked.begin(), 10);
    EXPECT_EQ(*source.asked.rbegin(), 401);

    RecordingPropertyMap* host = env.factory.Created<RecordingPropertyMap>().back();
    const std::map<int32_t, int32_t> expected = {{10, 2}, {AAX_eProperty_ProductID, 3}, {401, 4}};
    EXPECT_EQ(host->Values(), expected);
    // The pointer property is copied to the new host map as well as the integer values.
    EXPECT_EQ(host->Pointers()[AAX_eProperty_NativeProcessProc], &procedure);
}

// Registering procedures by property map, by the host (version 3) or by the library itself.
class AddProcessProc : public HostServicesFixture
{
protected:
    // The host gets a version-one-only component descriptor, so AddProcessProc has to be done by
    // the wrapper itself rather than by the host.
    void SetUp() override
    {
        HostServicesFixture::SetUp();
        env.factory.Provide<ComponentDescriptorV1Only>(AAXCompID_AAXComponentDescriptor);
        component = std::make_unique<AAX_VComponentDescriptor>(&env.host);
        host = OnlyCreated<RecordingComponentDescriptor>(env.factory);
        properties = component->NewPropertyMap();
    }

    std::unique_ptr<AAX_VComponentDescriptor> component;
    RecordingComponentDescriptor* host = nullptr;
    AAX_IPropertyMap* properties = nullptr;
};

TEST_F(AddProcessProc, TheHostsThirdVersionDoesItWhenPresent)
{
    // After this call the factory builds full descriptors. back() is used because the fixture
    // already created a version-one-only one, which would make OnlyCreated return null.
    env.factory.Provide<RecordingComponentDescriptor>(AAXCompID_AAXComponentDescriptor);
    AAX_VComponentDescriptor full(&env.host);
    RecordingComponentDescriptor* fullHost = env.factory.Created<RecordingComponentDescriptor>().back();
    // With version three, the call is forwarded whole and logged with its count of 5. A null map
    // is refused.
    EXPECT_EQ(full.AddProcessProc(full.NewPropertyMap(), nullptr, 5), AAX_SUCCESS);
    EXPECT_EQ(fullHost->log.calls, std::vector<std::string>{"AddProcessProc 5"});
    EXPECT_EQ(full.AddProcessProc(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AddProcessProc, RegistersTheNativeProcedureAndWritesTheIdentifiers)
{
    properties->AddProperty(AAX_eProperty_PlugInID_Native, AAX_FourCC("jcaa"));
    properties->AddPointerProperty(AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*>(&ProcedureA));

    // Preset to 7 so the test can see which slots get written.
    AAX_CSelector ids[3] = {7, 7, 7};
    // One slot leaves no room for an identifier plus the zero end mark, so the call reports
    // overflow and writes nothing. It still registers, which is why the next call's identifier is
    // processProcs.at(1) and three native procedures exist in the end.
    EXPECT_EQ(component->AddProcessProc(properties, ids, 1), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ(ids[0], 7u) << "nothing written to a buffer without room for the end mark";
    EXPECT_EQ(component->AddProcessProc(properties, ids, 2), AAX_SUCCESS);
    EXPECT_EQ(ids[0], host->contents().processProcs.at(1).selector) << "the second registration's, from the host";
    EXPECT_EQ(ids[1], 0u);
    EXPECT_EQ(ids[2], 7u);
    EXPECT_EQ(component->AddProcessProc(properties), AAX_SUCCESS);
    ASSERT_EQ(host->nativeProcs.size(), 3u);
    EXPECT_EQ(host->nativeProcs[0].process, &ProcedureA);
    EXPECT_TRUE(Traces().empty());
}

TEST_F(AddProcessProc, TheNativeBufferLengthIsLeftOutOfTheProcedureProperties)
{
    properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, AAX_FourCC("jyaa"));
    properties->AddProperty(AAX_eProperty_NativeAudioBufferLength, 1024);
    properties->AddPointerProperty(AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*>(&ProcedureB));
    EXPECT_EQ(component->AddProcessProc(properties), AAX_SUCCESS);

    ASSERT_EQ(host->nativeProcs.size(), 1u);
    // The host receives a different map: the native buffer length is left out while the AudioSuite
    // identifier is kept.
    EXPECT_NE(host->nativeProcs[0].properties, properties->GetIUnknown());
    auto* used =
        dynamic_cast<RecordingPropertyMap*>(static_cast<AAX_IACFPropertyMap_V3*>(host->nativeProcs[0].properties));
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->Values().count(AAX_eProperty_NativeAudioBufferLength), 0u);
    EXPECT_EQ(used->Values()[AAX_eProperty_PlugInID_AudioSuite], static_cast<int32_t>(AAX_FourCC("jyaa")));
    EXPECT_TRUE(Assertions().empty());
}

TEST_F(AddProcessProc, MissingProceduresAreTracedAndRegisteredAnyway)
{
    host->log.result = AAX_SUCCESS; // a host that takes registrations without procedures, as ours does not
    properties->AddProperty(AAX_eProperty_PlugInID_Native, 1);
    properties->AddProperty(AAX_eProperty_PlugInID_TI, 2);
    // Without procedure pointers, the native registration gets a null process, and the TI
    // registration gets a null library and procedure, logged as "(null) (null)".
    EXPECT_EQ(component->AddProcessProc(properties), AAX_SUCCESS);
    ASSERT_EQ(host->nativeProcs.size(), 1u);
    EXPECT_EQ(host->nativeProcs[0].process, nullptr);
    EXPECT_EQ(host->tiProcs, std::vector<std::string>{"(null) (null)"});

    const std::string prefix = "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for ";
    // One trace for each missing value, in the order NativeProcessProc, TIDLLFileName and
    // TIProcessProc, each at the same priority.
    ASSERT_EQ(Traces().size(), 3u);
    EXPECT_EQ(Traces()[0].message, prefix + "AAX_eProperty_NativeProcessProc");
    EXPECT_EQ(Traces()[1].message, prefix + "AAX_eProperty_TIDLLFileName");
    EXPECT_EQ(Traces()[2].message, prefix + "AAX_eProperty_TIProcessProc");
    for (const auto& trace : Traces())
        EXPECT_EQ(trace.priority, 0x08000000);
}

TEST_F(AddProcessProc, AFailedNativeRegistrationSkipsTheRest)
{
    properties->AddProperty(AAX_eProperty_PlugInID_Native, 1);
    properties->AddProperty(AAX_eProperty_PlugInID_TI, 2);
    properties->AddPointerProperty(AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*>(&ProcedureA));
    // The host now fails registrations, so the native one fails first: the TI procedure is never
    // registered and no identifier is written.
    host->log.result = -20700;
    AAX_CSelector ids[4] = {};
    EXPECT_EQ(component->AddProcessProc(properties, ids, 4), -20700);
    EXPECT_TRUE(host->tiProcs.empty());
    EXPECT_EQ(ids[0], 0u);
}
} // namespace
