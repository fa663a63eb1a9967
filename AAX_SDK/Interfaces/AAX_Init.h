// The library's workers behind the module's exported entry points (AAX_Exports.cpp). A null output pointer
// gives AAX_ERROR_NULL_ARGUMENT.
#pragma once

#include "AAX.h"
#include "ACF/ACFComponentModel.h"

AAX_Result AAXRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition);
AAX_Result AAXRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFComponentDefinition** definition);
AAX_Result AAXGetClassFactory(IACFUnknown* host, const acfCLSID& clsid, const acfIID& iid, void** factory);
AAX_Result AAXCanUnloadNow(IACFUnknown* host);
AAX_Result AAXStartup(IACFUnknown* host);
AAX_Result AAXShutdown(IACFUnknown* host);
AAX_Result AAXGetSDKVersion(uint64_t* version);
