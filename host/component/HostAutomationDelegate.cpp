/*
 * Records an instance's automation calls in a capped event log and in the registered, touched and
 * pending-request state. All of it sits under one mutex, so calls from any thread stay consistent.
 * Every post goes through record, which checks the parameter and updates the state before logging.
 */
#include "HostAutomationDelegate.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

namespace
{
// Enough for hours of automation; beyond it the log stops growing but requests keep working.
constexpr std::size_t maxLoggedEvents = 1'000'000;
} // namespace

// Any event other than registration is refused for a parameter that was never registered or has
// been unregistered, and it leaves no trace in the log. Registering twice succeeds and logs twice,
// while the set keeps one entry.
AAX_Result HostAutomationDelegate::record(AutomationEvent::Kind kind, AAX_CParamID parameterID, double value)
{
    using Kind = AutomationEvent::Kind;

    if (parameterID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> guard(lock);

    if (kind != Kind::registered && registered.count(parameterID) == 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    switch (kind)
    {
        case Kind::registered: registered.insert(parameterID); break;
        case Kind::unregistered:
            registered.erase(parameterID);
            // Unregistering also drops a touch, so a later GetTouchState reports the parameter as
            // untouched.
            touched.erase(parameterID);
            break;
        case Kind::touch: touched.insert(parameterID); break;
        case Kind::release: touched.erase(parameterID); break;
        case Kind::setValueRequest: pendingRequests.emplace_back(parameterID, value); break;
        // Current values change no state; they are only logged.
        case Kind::currentValue: break;
    }

    // Once the cap is reached the state still changes and requests still queue; only the log stops
    // growing.
    if (log.size() < maxLoggedEvents)
        log.push_back({ kind, parameterID, value });

    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::RegisterParameter(AAX_CParamID id)
{
    return record(AutomationEvent::Kind::registered, id);
}
AAX_Result HostAutomationDelegate::UnregisterParameter(AAX_CParamID id)
{
    return record(AutomationEvent::Kind::unregistered, id);
}
AAX_Result HostAutomationDelegate::PostTouchRequest(AAX_CParamID id)
{
    return record(AutomationEvent::Kind::touch, id);
}
AAX_Result HostAutomationDelegate::PostReleaseRequest(AAX_CParamID id)
{
    return record(AutomationEvent::Kind::release, id);
}

AAX_Result HostAutomationDelegate::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
    return record(AutomationEvent::Kind::setValueRequest, id, normalizedValue);
}

AAX_Result HostAutomationDelegate::PostCurrentValue(AAX_CParamID id, double normalizedValue)
{
    return record(AutomationEvent::Kind::currentValue, id, normalizedValue);
}

// Answers 0 for any identifier that is not touched, whether or not it is registered; registration
// is not checked here.
AAX_Result HostAutomationDelegate::GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* isTouched)
{
    if (parameterID == nullptr || isTouched == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> guard(lock);
    *isTouched = touched.count(parameterID) != 0 ? 1 : 0;
    return AAX_SUCCESS;
}

std::vector<AutomationEvent> HostAutomationDelegate::events() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return log;
}

std::vector<std::pair<std::string, double>> HostAutomationDelegate::takeSetValueRequests()
{
    const std::lock_guard<std::mutex> guard(lock);
    // Hands over the queue and leaves it empty in one locked step. A request posted concurrently
    // lands either in this batch or in the next one.
    return std::exchange(pendingRequests, {});
}

// This component answers no host-private identifier, so ownComponent cannot recover it from a
// module's pointer.
void* HostAutomationDelegate::findInterface(const acfIID& iid)
{
    if (iid == IID_IACFUnknown || iid == IID_IAAXAutomationDelegateV1)
        return static_cast<AAX_IACFAutomationDelegate*>(this);

    return nullptr;
}
