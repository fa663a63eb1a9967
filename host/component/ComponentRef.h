#pragma once

#include <ACF/ACFComponentModel.h>

#include <utility>

// Holds one reference to a component (the host's own or the module's) and releases it when it goes.
template <typename Interface>
class ComponentRef
{
public:
    ComponentRef() = default;

    // Takes over a reference the caller already holds (as a query or a creation hands one out).
    static ComponentRef adopt(Interface* object) noexcept
    {
        ComponentRef ref;
        ref.object = object;
        return ref;
    }

    // Adds a reference of its own.
    static ComponentRef share(Interface* object) noexcept
    {
        if (object != nullptr)
            object->AddRef();

        return adopt(object);
    }

    // Asks any component for the interface identified by iid; empty when the component does not answer it.
    static ComponentRef query(IACFUnknown* source, const acfIID& iid) noexcept
    {
        void* out = nullptr;

        if (source == nullptr || source->QueryInterface(iid, &out) != ACF_OK)
            return {};

        return adopt(static_cast<Interface*>(out));
    }

    ComponentRef(const ComponentRef& other) noexcept : object(other.object)
    {
        if (object != nullptr)
            object->AddRef();
    }

    ComponentRef(ComponentRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}

    ComponentRef& operator=(ComponentRef other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    ~ComponentRef() { reset(); }

    // Gives the reference back; returns the references the object says it has left (0 when empty).
    acfUInt32 reset() noexcept
    {
        if (auto* old = std::exchange(object, nullptr))
            return old->Release();

        return 0;
    }

    Interface* get() const noexcept { return object; }
    Interface* operator->() const noexcept { return object; }
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    Interface* object = nullptr;
};
