#pragma once

#include "ModuleEventLoop.h"

#include <AAX_CEffectParameters.h>

// The library's effect-parameters base with an idle call that runs the module's event loop (see
// ModuleEventLoop). The framework's wrapper derives its processor object from this instead of the
// library's class (ZunAAXWrapper.cpp).
class IdleEffectParameters : public AAX_CEffectParameters
{
public:
    AAX_Result TimerWakeup() override
    {
        ModuleEventLoop::dispatchPending();
        return AAX_CEffectParameters::TimerWakeup();
    }
};
