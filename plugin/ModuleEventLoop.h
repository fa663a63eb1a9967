#pragma once

// The framework's event loop inside the module. On this platform no run loop is shared between a
// host and the modules it loads, so the module's timers, repaints and window events wait in the
// framework's queue until the host's idle call (TimerWakeup, made regularly on the host's
// user-interface thread) has them dispatched here. That thread is the one the host makes its other
// non-audio calls on, so the framework's objects are only ever touched from one thread.
class ModuleEventLoop
{
public:
    // Makes the calling thread the framework's message thread and dispatches what is pending.
    static void dispatchPending();
};
