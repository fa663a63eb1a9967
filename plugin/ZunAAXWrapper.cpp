// The framework's own AAX wrapper, compiled unchanged from the installed modules against our host-interface
// library (AAX_SDK).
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

// The wrapper's processor and GUI objects derive from the library's two bases by name. Here those names
// stand for the bases whose idle calls also run the module's event loop (ModuleEventLoop.h explains why);
// the library's headers are already included, so only the wrapper's own uses of the names are renamed.
#include "IdleEffectGUI.h"
#include "IdleEffectParameters.h"
#define AAX_CEffectGUI IdleEffectGUI
#define AAX_CEffectParameters IdleEffectParameters

#include <juce_audio_plugin_client/juce_audio_plugin_client_AAX.cpp>

#undef AAX_CEffectGUI
#undef AAX_CEffectParameters

#if !JucePlugin_Build_AAX
#error "the AAX wrapper was switched off"
#endif
