#pragma once

#include "HostComponent.h"

#include <AAX_IACFAutomationDelegate.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One request or report an instance sent to the host's automation service.
struct AutomationEvent
{
    enum class Kind
    {
        registered,
        unregistered,
        touch,
        setValueRequest,
        currentValue,
        release
    };

    Kind kind;
    std::string parameterID;
    double value = 0.0; // normalised; set-value requests and current values only

    bool operator==(const AutomationEvent&) const = default;
};

// The host's automation service for one instance. It keeps every event, tracks which parameters
// are touched, and queues set-value requests until the host applies them (takeSetValueRequests),
// as a host does between blocks. Instances may call it from any thread.
class HostAutomationDelegate : public HostComponent<AAX_IACFAutomationDelegate>
{
public:
    AAX_Result RegisterParameter(AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter(AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostCurrentValue(AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest(AAX_CParamID parameterID) override;
    AAX_Result GetTouchState(AAX_CParamID parameterID, AAX_CBoolean* touched) override;

    std::vector<AutomationEvent> events() const;
    std::vector<std::pair<std::string, double>> takeSetValueRequests();

protected:
    void* findInterface(const acfIID& iid) override;

private:
    AAX_Result record(AutomationEvent::Kind kind, AAX_CParamID parameterID, double value = 0.0);

    mutable std::mutex lock;
    std::vector<AutomationEvent> log;
    std::vector<std::pair<std::string, double>> pendingRequests;
    std::set<std::string> registered, touched;
};
