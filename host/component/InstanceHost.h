#pragma once

#include "HostAutomationDelegate.h"
#include "HostController.h"
#include "HostTransport.h"
#include "ModuleHost.h"

// The host object an instance's effect-parameters and GUI objects are initialised with. It hands
// out the instance's controller, automation service and transport, the host's component factory,
// and (for the GUI) the instance's effect-parameters object; each answer carries a reference on the
// object that gives it.
class InstanceHost : public HostComponent<IACFUnknown>
{
public:
    InstanceHost(ModuleHost& moduleHostIn, InstanceSetup setup, PacketDelegate& packets);

    acfResult QueryInterface(const acfIID& iid, void** out) override;

    // The effect the GUI is linked to; null until the effect exists and again once it is gone.
    void setEffect(IACFUnknown* effectIn) noexcept { effect = effectIn; }

    HostController& controller() noexcept { return *controllerObject.get(); }
    HostAutomationDelegate& automation() noexcept { return *automationObject.get(); }
    HostTransport& transport() noexcept { return *transportObject.get(); }

protected:
    void* findInterface(const acfIID& iid) override;

private:
    ModuleHost& moduleHost;
    ComponentRef<HostTransport> transportObject;
    ComponentRef<HostAutomationDelegate> automationObject;
    ComponentRef<HostController> controllerObject; // last: it takes the setup over
    IACFUnknown* effect = nullptr;
};
