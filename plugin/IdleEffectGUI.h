#pragma once

#include "ModuleEventLoop.h"

#include <AAX_CEffectGUI.h>

// The library's GUI base with an idle call that runs the module's event loop (see ModuleEventLoop).
// The framework's wrapper derives its GUI object from this instead of the library's class
// (ZunAAXWrapper.cpp).
class IdleEffectGUI : public AAX_CEffectGUI
{
public:
    AAX_Result TimerWakeup() override
    {
        ModuleEventLoop::dispatchPending();
        return AAX_CEffectGUI::TimerWakeup();
    }
};
