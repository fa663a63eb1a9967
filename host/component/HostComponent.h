#pragma once

#include "ComponentRef.h"

#include <atomic>

// Reference counting and interface lookup for the components the host implements. A component
// derives from the interface classes it implements (each chain ends in IACFUnknown, and the one
// QueryInterface, AddRef and Release below serve them all) and names in findInterface which
// subobject answers which identifier. It deletes itself with its last reference, unless the host
// owns it outright (HostComponent (ownedByHost)): then the host frees it, and the count only counts.
template <typename... Interfaces>
class HostComponent : public Interfaces...
{
public:
    acfResult QueryInterface(const acfIID& iid, void** out) override
    {
        if (out == nullptr)
            return ACF_E_POINTER;

        *out = findInterface(iid);

        if (*out == nullptr)
            return ACF_E_NOINTERFACE;

        AddRef();
        return ACF_OK;
    }

    acfUInt32 AddRef() override { return ++references; }

    acfUInt32 Release() override
    {
        const auto remaining = --references;

        if (remaining == 0 && deletesItself)
            delete this;

        return remaining;
    }

protected:
    struct OwnedByHost
    {};
    static constexpr OwnedByHost ownedByHost {};

    HostComponent() = default;
    explicit HostComponent(OwnedByHost) noexcept : deletesItself(false) {}
    virtual ~HostComponent() = default;

    // The subobject answering iid, or null.
    virtual void* findInterface(const acfIID& iid) = 0;

private:
    std::atomic<acfUInt32> references { 0 };
    const bool deletesItself = true;
};

// Host-private identifiers: "zunhost" and a number, distinct from every identifier of the host interface.
constexpr _acfUID hostOwnUID(uint8_t n) noexcept
{
    return { 0x7A756E68u, 0x6F73, 0x7400, { 'z', 'u', 'n', 'h', 'o', 's', 't', n } };
}

// The host's own component of type Component behind an interface a module handed back, with a
// reference for the caller; empty for anything else. Components that the host needs to recognise
// answer their private identifier Component::ownIID with themselves.
template <typename Component>
ComponentRef<Component> ownComponent(IACFUnknown* object) noexcept
{
    return ComponentRef<Component>::query(object, Component::ownIID);
}
