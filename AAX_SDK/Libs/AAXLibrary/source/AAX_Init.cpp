/*
 * Provides the plug-in's exported entry points. AAXStartup and AAXShutdown install and clear the
 * host for host services. AAXRegisterPlugin wraps the host in a collection, lets
 * GetEffectDescriptions fill it, and returns the host's plug-in definition, turning any exception
 * into a traced result code. Component registration answers nothing, the class factory answers
 * unimplemented, and AAXCanUnloadNow reports live objects.
 */
#include "AAX_Init.h"

#include "AAX_CACFUnknown.h"
#include "AAX_CHostServices.h"
#include "AAX_Errors.h"
#include "AAX_Exception.h"
#include "AAX_UIDs.h"
#include "AAX_VCollection.h"
#include "AAX_Version.h"

#include <exception>

namespace
{
constexpr const char* kRegisterFailure = "AAXRegisterPlugin exception caught: %s";

AAX_Result RegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition)
{
    // The wrapper creates the host collection and releases its own references when it goes out of
    // scope at the end of this function.
    AAX_VCollection collection(host);
    // Assigning to the checked result throws if the descriptions return a code that is not
    // accepted; AAXRegisterPlugin catches it.
    AAX_CheckedResult result = GetEffectDescriptions(&collection);
    *definition = nullptr;
    IACFUnknown* hostCollection = collection.GetIUnknown();
    // Assigning AAX_ERROR_NULL_OBJECT to the checked result throws when that code is not accepted,
    // so the success return is reached only after a successful query.
    if (hostCollection == nullptr ||
        hostCollection->QueryInterface(IID_IACFPluginDefinition, reinterpret_cast<void**>(definition)) != ACF_OK)
        result = AAX_ERROR_NULL_OBJECT;
    return AAX_SUCCESS; // the reference taken by the query is the host's
}
} // namespace

AAX_Result AAXRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition)
{
    if (definition == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // Handlers run from the most specific type to the least. ResultError must come before Any,
    // which it derives from, or its own result code would be lost.
    try
    {
        return RegisterPlugin(host, definition);
    }
    catch (const AAX::Exception::ResultError& error)
    {
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, kRegisterFailure, error.What().c_str());
        return error.Result();
    }
    catch (const AAX::Exception::Any& error)
    {
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, kRegisterFailure, error.What().c_str());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (const std::exception& error)
    {
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, kRegisterFailure, error.what());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (...)
    {
        AAX_CHostServices::Trace(AAX_eTracePriorityHost_High, kRegisterFailure, "unknown");
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
}

AAX_Result AAXRegisterComponent(IACFUnknown*, acfUInt32, IACFComponentDefinition** definition)
{
    if (definition == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *definition = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAXGetClassFactory(IACFUnknown*, const acfCLSID&, const acfIID&, void** factory)
{
    if (factory == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *factory = nullptr;
    return AAX_ERROR_UNIMPLEMENTED;
}

// The count of live objects is returned as the result, so the host sees zero only when none
// remain.
AAX_Result AAXCanUnloadNow(IACFUnknown*) { return static_cast<AAX_Result>(CACFUnknown::GetActiveObjectCount()); }

AAX_Result AAXStartup(IACFUnknown* host)
{
    AAX_CHostServices::Set(host);
    return AAX_SUCCESS;
}

AAX_Result AAXShutdown(IACFUnknown*)
{
    AAX_CHostServices::Set(nullptr);
    return AAX_SUCCESS;
}

AAX_Result AAXGetSDKVersion(uint64_t* version)
{
    if (version == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *version = (static_cast<uint64_t>(AAX_SDK_VERSION) << 32) | static_cast<uint64_t>(AAX_SDK_CURRENT_REVISION);
    return AAX_SUCCESS;
}
