#pragma once

#include <AAX.h>

// The types with which the module defines two of the procedures it registers. The description
// interfaces carry them as an untyped pointer and as a process procedure over generic context
// records, but a call through any type other than the function's own is undefined behaviour, so the
// host turns the pointers back into these before calling.
//
// Both functions come from the framework's AAX wrapper. Its creation function returns the library's
// effect-parameters class; its process procedure takes the wrapper's own context records, a type no
// interface header declares, so the host names it as the wrapper does. Only the names matter here:
// the host never sees inside either type.
class AAX_CEffectParameters;

namespace AAXClasses
{
struct JUCEAlgorithmContext;
}

// Registered under kAAX_ProcPtrID_Create_EffectParameters.
using EffectParametersCreator = AAX_CEffectParameters*(AAX_CALLBACK*)();

// Registered with AddProcessProc_Native: runs one block for the instances whose context records lie
// from instancesBegin up to instancesEnd.
using AlgorithmProcess = void(AAX_CALLBACK*)(AAXClasses::JUCEAlgorithmContext* const instancesBegin[],
                                             const void* instancesEnd);
