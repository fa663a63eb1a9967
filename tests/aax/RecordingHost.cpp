/*
 * Builds the test host's factory, feature answer, controller, automation delegate and whole-host
 * wiring declared in the header. The factory keeps its providers newest first, and each creation
 * request picks the first provider whose class ID matches. That provider either supplies one
 * shared object or makes a new object the factory owns, and then queries it for the asked
 * interface. TestHost's constructor first registers the providers on the factory and then routes
 * each interface ID on the host object to the member that serves it.
 */
#include "RecordingHost.h"

#include <algorithm>

TestFactory::TestFactory() { Answer(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(this)); }

// Resetting each pointer in turn destroys the created objects first-made-first, as the header
// promises; the vector's own destructor would not pin that order.
TestFactory::~TestFactory()
{
    for (auto& object : mCreated)
        object.reset();
}

// The outer argument is unused. Every request is recorded before any lookup, so CreateCount also
// counts requests for class IDs nobody provides and requests whose query fails.
acfResult TestFactory::CreateComponent(const acfCLSID& component, IACFUnknown*, const acfIID& iid, void** out)
{
    *out = nullptr;
    mCreations.push_back(component);
    // Providers are inserted at the front, so the newest one for a class ID is met first:
    // Provide<A>(X) then Provide<B>(X) leaves [B, A], and creating X yields a B.
    for (const Provider& provider : mProviders)
    {
        if (provider.component != component)
            continue;
        // A shared object is handed out as is and never owned; otherwise a new object joins
        // mCreated and stays there even if the query below fails.
        TestComponent* object = provider.shared;
        if (object == nullptr)
        {
            mCreated.push_back(provider.make());
            object = mCreated.back().get();
        }
        // Only the first matching provider is tried: if it lacks the interface, the error comes
        // back without falling through to older providers.
        return object->QueryFor(iid, out);
    }
    return ACF_E_NOINTERFACE;
}

void TestFactory::ProvideShared(const acfCLSID& component, TestComponent& object)
{
    // The empty maker marks a shared provider; the object is not owned and must outlive every
    // creation that returns it.
    mProviders.insert(mProviders.begin(), {component, nullptr, &object});
}

int TestFactory::CreateCount(const acfCLSID& component) const
{
    return static_cast<int>(std::count(mCreations.begin(), mCreations.end(), component));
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
    // The map's range constructor keeps the first pointer for a repeated property, unlike Values,
    // which keeps the last.
    return {contents().pointers.begin(), contents().pointers.end()};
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
    // Every feature is recorded, including those refused. The out pointer is cleared first, so a
    // refusal leaves it null.
    asked.push_back(feature);
    *featureInfo = nullptr;
    if (feature != AAXATTR_ClientFeature_StemFormat)
        return AAX_ERROR_UNIMPLEMENTED;
    *featureInfo = static_cast<AAX_IACFFeatureInfo*>(&stemFormats);
    return AAX_SUCCESS;
}

InstanceSetup RecordingController::Setup()
{
    // All fields except the effect ID keep InstanceSetup's defaults.
    InstanceSetup setup;
    setup.effectID = "com.corvath.zunmusic";
    return setup;
}

// The controller passes itself as the base's packet target. PacketDelegate is the first base, so
// it is already constructed when this reference reaches Recorded<HostController>.
RecordingController::RecordingController() : Recorded<HostController>(Setup(), *this)
{
    Answer(IID_IAAXPageTableController, static_cast<AAX_IACFPageTableController*>(this));
    Answer(IID_IAAXPageTableControllerV2, static_cast<AAX_IACFPageTableController_V2*>(this));
}

AAX_Result RecordingController::deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The bytes are copied so the record survives the caller's buffer; a zero size records an
    // empty vector.
    packets.push_back({field, std::vector<unsigned char>(bytes, bytes + size)});
    return AAX_SUCCESS;
}

AAX_Result RecordingAutomationDelegate::PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue)
{
    // The base call runs first and its answer goes through the log, so log.result can replace it.
    const AAX_Result result = log.Record(Calls::Call("set", parameterID, normalizedValue),
                                         HostAutomationDelegate::PostSetValueRequest(parameterID, normalizedValue));
    // With an effect set, the requests the base holds are taken and applied to that effect at
    // once. This happens even when the log's result reports a failure.
    if (applyTo != nullptr)
        for (const auto& [id, value] : takeSetValueRequests())
            applyTo->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Parameter);
    return result;
}

TestHost::TestHost()
{
    hostDefinition.Answer(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));

    // Host services are shared so every creation returns the one record the test inspects; the
    // other component kinds are made fresh each time and found through Created<T>().
    factory.ProvideShared(AAXCompID_HostServices, hostServices);
    factory.Provide<RecordingCollection>(AAXCompID_AAXCollection);
    factory.Provide<RecordingEffectDescriptor>(AAXCompID_AAXEffectDescriptor);
    factory.Provide<RecordingComponentDescriptor>(AAXCompID_AAXComponentDescriptor);
    factory.Provide<RecordingPropertyMap>(AAXCompID_AAXPropertyMap);
    factory.Provide<RecordingPageTable>(AAXCompID_PageTable);

    host.Route(IID_IACFComponentFactory, static_cast<IACFComponentFactory*>(&factory));
    host.Route(IID_IAAXDescriptionHostV1, static_cast<AAX_IACFDescriptionHost*>(&descriptionHost));
    host.Route(IID_IACFDefinition, static_cast<IACFDefinition*>(&hostDefinition));
    // One controller object serves all three controller versions and both page-table versions.
    for (const acfIID& iid : {IID_IAAXControllerV1, IID_IAAXControllerV2, IID_IAAXControllerV3,
                              IID_IAAXPageTableController, IID_IAAXPageTableControllerV2})
        host.Route(iid, static_cast<AAX_IACFController*>(&controller));
    host.Route(IID_IAAXAutomationDelegateV1, static_cast<AAX_IACFAutomationDelegate*>(&automation));
    for (const acfIID& iid : {IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3})
        host.Route(iid, static_cast<AAX_IACFTransport*>(&transport));
}
