// The framework's own AAX wrapper, compiled from the installed modules against our host-interface library
// (AAX_SDK), with the channel formats of AAXWrapperFormats.patch: the build includes its patched copy
// (plugin/CMakeLists.txt) where the framework's juce_audio_plugin_client_AAX.cpp would include the original.
//
// Debian's framework switches the AAX format off: juce_CheckSettingMacros.h, included first by the wrapper,
// #undefs JucePlugin_Build_AAX and defines it as 0 when it is on. So it is defined here as an expression that
// is false while that header runs its checks and true everywhere after: the header defines
// JUCE_CHECKSETTINGMACROS_H only after them. The header also demands that some format is on during its
// checks; Unity is switched on for this file alone, and nothing in this translation unit acts on it.
#undef JucePlugin_Build_AAX
#define JucePlugin_Build_AAX defined(JUCE_CHECKSETTINGMACROS_H)
#define JucePlugin_Build_Unity 1
#define JUCE_INCLUDED_AAX_IN_MM 1

#include "IdleEffectGUI.h"
#include "IdleEffectParameters.h"

#include <type_traits>

// The wrapper's processor and GUI objects name the library's two bases without qualification, from inside
// its namespace AAXClasses. Declared there, the two names stand for the bases whose idle calls also run the
// module's event loop (ModuleEventLoop.h explains why). Inside the wrapper's classes a name is found among
// their bases before the namespace, so there they mean the library's classes again: the creation function
// still returns AAX_CEffectParameters*, the type a host calls it with.
namespace AAXClasses
{
using AAX_CEffectParameters = ::IdleEffectParameters;
using AAX_CEffectGUI = ::IdleEffectGUI;
} // namespace AAXClasses

#include ZUN_PATCHED_AAX_WRAPPER

#if !JucePlugin_Build_AAX
#error "the AAX wrapper was switched off"
#endif

// Should the wrapper ever leave its namespace, the idle bases would silently drop out.
static_assert(std::is_base_of_v<IdleEffectParameters, AAXClasses::JuceAAX_Processor>);
static_assert(std::is_base_of_v<IdleEffectGUI, AAXClasses::JuceAAX_GUI>);
static_assert(std::is_same_v<decltype(&AAXClasses::JuceAAX_Processor::Create), ::AAX_CEffectParameters* (*)()>);
