/*
 * Serves as an instance's host unknown. QueryInterface answers IACFUnknown itself and sends
 * factory queries to the module host. It sends effect-parameters queries to the effect once
 * setEffect has named one, and otherwise asks the controller, automation delegate and transport in
 * turn. The three services are created here and held for the object's whole life.
 */
#include "InstanceHost.h"

#include <AAX_UIDs.h>

// Members start in declaration order, so the transport reads setup.sampleRate before the
// controller's initialiser moves the setup away.
InstanceHost::InstanceHost(ModuleHost& moduleHostIn, InstanceSetup setup, PacketDelegate& packets)
    : moduleHost(moduleHostIn),
      transportObject(ComponentRef<HostTransport>::share(new HostTransport(setup.sampleRate))),
      automationObject(ComponentRef<HostAutomationDelegate>::share(new HostAutomationDelegate())),
      controllerObject(ComponentRef<HostController>::share(new HostController(std::move(setup), packets)))
{
}

acfResult InstanceHost::QueryInterface(const acfIID& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;

    *out = nullptr;

    if (iid == IID_IACFUnknown)
        return HostComponent::QueryInterface(iid, out);

    if (iid == IID_IACFComponentFactory)
        return moduleHost.QueryInterface(iid, out);

    if (iid == IID_IAAXEffectParametersV1 || iid == IID_IAAXEffectParametersV2 || iid == IID_IAAXEffectParametersV3
        || iid == IID_IAAXEffectParametersV4)
        return effect != nullptr ? effect->QueryInterface(iid, out) : ACF_E_NOINTERFACE;

    // The first service that knows the interface answers, so one known to several is given by the
    // controller before the automation delegate and the transport.
    for (IACFUnknown* service :
         { static_cast<IACFUnknown*>(static_cast<AAX_IACFController_V3*>(controllerObject.get())),
           static_cast<IACFUnknown*>(static_cast<AAX_IACFAutomationDelegate*>(automationObject.get())),
           static_cast<IACFUnknown*>(static_cast<AAX_IACFTransport_V3*>(transportObject.get())) })
        if (service->QueryInterface(iid, out) == ACF_OK)
            return ACF_OK;

    return ACF_E_NOINTERFACE;
}

void* InstanceHost::findInterface(const acfIID& iid)
{
    return iid == IID_IACFUnknown ? static_cast<IACFUnknown*>(this) : nullptr;
}
