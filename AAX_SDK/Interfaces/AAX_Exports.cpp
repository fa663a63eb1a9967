// The module's exported entry points. This file is compiled into the module's own translation unit (the
// framework's wrapper includes it), so it includes everything it needs. No exception leaves the module:
// one that escapes a worker becomes ACF_E_UNEXPECTED.
#include "ACF/ACFPluginExports.h"
#include "AAX_Init.h"

namespace
{
template <typename Worker> acfResult AAXGuardedExport(Worker worker) noexcept
{
    try
    {
        return worker();
    }
    catch (...)
    {
        return ACF_E_UNEXPECTED;
    }
}
} // namespace

ACF_EXPORT acfResult ACFRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition)
{
    return AAXGuardedExport([&] { return AAXRegisterPlugin(host, definition); });
}

ACF_EXPORT acfResult ACFRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFComponentDefinition** definition)
{
    return AAXGuardedExport([&] { return AAXRegisterComponent(host, index, definition); });
}

ACF_EXPORT acfResult ACFGetClassFactory(IACFUnknown* host, const acfCLSID& clsid, const acfIID& iid, void** factory)
{
    return AAXGuardedExport([&] { return AAXGetClassFactory(host, clsid, iid, factory); });
}

ACF_EXPORT acfResult ACFCanUnloadNow(IACFUnknown* host)
{
    return AAXGuardedExport([&] { return AAXCanUnloadNow(host); });
}

ACF_EXPORT acfResult ACFStartup(IACFUnknown* host)
{
    return AAXGuardedExport([&] { return AAXStartup(host); });
}

ACF_EXPORT acfResult ACFShutdown(IACFUnknown* host)
{
    return AAXGuardedExport([&] { return AAXShutdown(host); });
}

ACF_EXPORT acfResult ACFGetSDKVersion(uint64_t* version)
{
    return AAXGuardedExport([&] { return AAXGetSDKVersion(version); });
}
