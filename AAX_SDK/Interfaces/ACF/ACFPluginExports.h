// The seven entry points a plug-in module exports with C linkage, and their types for a host that looks
// them up by name.
#pragma once

#include "ACFComponentModel.h"

#define ACF_EXPORT extern "C" __attribute__((visibility("default")))

// Describes the module's effects and hands the host its plug-in definition (one reference, the host's).
ACF_EXPORT acfResult ACFRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition);
// The module registers no extra components: *definition becomes null.
ACF_EXPORT acfResult ACFRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFComponentDefinition** definition);
// The module has no class factory: *factory becomes null.
ACF_EXPORT acfResult ACFGetClassFactory(IACFUnknown* host, const acfCLSID& clsid, const acfIID& iid, void** factory);
// The number of live component objects; 0 means the module may be unloaded.
ACF_EXPORT acfResult ACFCanUnloadNow(IACFUnknown* host);
// Installs, and removes, the module's access to the host's services.
ACF_EXPORT acfResult ACFStartup(IACFUnknown* host);
ACF_EXPORT acfResult ACFShutdown(IACFUnknown* host);
ACF_EXPORT acfResult ACFGetSDKVersion(uint64_t* version);

using ACFRegisterPluginProc = acfResult (*)(IACFUnknown*, IACFPluginDefinition**);
using ACFRegisterComponentProc = acfResult (*)(IACFUnknown*, acfUInt32, IACFComponentDefinition**);
using ACFGetClassFactoryProc = acfResult (*)(IACFUnknown*, const acfCLSID&, const acfIID&, void**);
using ACFCanUnloadNowProc = acfResult (*)(IACFUnknown*);
using ACFStartupProc = acfResult (*)(IACFUnknown*);
using ACFShutdownProc = acfResult (*)(IACFUnknown*);
using ACFGetSDKVersionProc = acfResult (*)(uint64_t*);
