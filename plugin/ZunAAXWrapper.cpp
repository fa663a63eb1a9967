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

#include <juce_audio_plugin_client/juce_audio_plugin_client_AAX.cpp>

#if !JucePlugin_Build_AAX
#error "the AAX wrapper was switched off"
#endif
