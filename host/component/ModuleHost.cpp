/*
 * Acts as the host object a module's entry points are given. CreateComponent builds the
 * description components a module asks for by class ID, and AcquireFeatureProperties answers only
 * the stem-format feature. findInterface exposes the factory, description-host and definition
 * interfaces. The host-services object is made once and shared by every request for it, while
 * every other class ID gets a new object per call.
 */
#include "ModuleHost.h"

#include "HostCollection.h"
#include "HostPageTable.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

ModuleHost::ModuleHost(bool stemFormatAnswer) : hostServices(ComponentRef<HostServices>::share(new HostServices()))
{
    // Left empty otherwise, which makes AcquireFeatureProperties answer unknown ID for the
    // stem-format feature as for any other.
    if (stemFormatAnswer)
        stemFormats = HostFeatureInfo::stemFormats();
}

acfResult ModuleHost::CreateComponent(const acfCLSID& component, IACFUnknown* outer, const acfIID& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;

    *out = nullptr;

    if (outer != nullptr)
        return AAX_ERROR_INVALID_ARGUMENT; // the host's components do not aggregate

    // Holds the component only while it is asked for iid; what the caller receives rests on the
    // reference that query's answer carries.
    ComponentRef<IACFUnknown> created;

    if (component == AAXCompID_HostServices)
        created = ComponentRef<IACFUnknown>::share(static_cast<AAX_IACFHostServices_V3*>(hostServices.get()));
    else if (component == AAXCompID_AAXCollection)
        created = ComponentRef<IACFUnknown>::share(static_cast<AAX_IACFCollection*>(new HostCollection()));
    else if (component == AAXCompID_AAXEffectDescriptor)
        created =
            ComponentRef<IACFUnknown>::share(static_cast<AAX_IACFEffectDescriptor_V2*>(new HostEffectDescriptor()));
    else if (component == AAXCompID_AAXComponentDescriptor)
        created = ComponentRef<IACFUnknown>::share(
            static_cast<AAX_IACFComponentDescriptor_V3*>(new HostComponentDescriptor()));
    else if (component == AAXCompID_AAXPropertyMap)
        created = ComponentRef<IACFUnknown>::share(static_cast<AAX_IACFPropertyMap_V3*>(new HostPropertyMap()));
    else if (component == AAXCompID_PageTable)
        created = ComponentRef<IACFUnknown>::share(static_cast<AAX_IACFPageTable_V2*>(new HostPageTable()));
    else
        return AAX_ERROR_UNKNOWN_ID;

    return created->QueryInterface(iid, out);
}

AAX_Result ModuleHost::AcquireFeatureProperties(const AAX_Feature_UID& feature, IACFUnknown** featureInfo)
{
    if (featureInfo == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *featureInfo = nullptr;

    if (feature != AAXATTR_ClientFeature_StemFormat || !stemFormats)
        return AAX_ERROR_UNKNOWN_ID;

    *featureInfo = static_cast<AAX_IACFFeatureInfo*>(stemFormats.get());
    return AAX_SUCCESS;
}

void* ModuleHost::findInterface(const acfIID& iid)
{
    // IACFUnknown resolves through the factory base, the same pointer unknown() returns, so
    // identity comparisons of the host's unknown agree.
    if (iid == IID_IACFUnknown || iid == IID_IACFComponentFactory)
        return static_cast<IACFComponentFactory*>(this);

    if (iid == IID_IAAXDescriptionHostV1)
        return static_cast<AAX_IACFDescriptionHost*>(this);

    if (iid == IID_IACFDefinition)
        return static_cast<IACFDefinition*>(this);

    return nullptr;
}
