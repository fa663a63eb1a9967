// The component model through which the host and the plug-in module reach each other: reference-counted
// objects that answer queries for 16-byte interface identifiers, and the factory through which the plug-in
// asks the host to create the host's own components.
//
// Conventions for both sides:
// - QueryInterface writes a pointer to the requested interface type (already converted, so the caller may
//   static_cast the void* straight to that interface) and adds one reference, which the caller releases.
// - CreateComponent hands out a new component with one reference for the caller.
// - Interfaces carry no virtual destructor: an object is destroyed by its last Release, never by delete
//   through an interface pointer, so the destructors are protected.
#pragma once

#include <cstdint>

using acfResult = int32_t;
using acfUInt32 = uint32_t;

// Results of the component model itself (the plug-in's own results are the AAX_Result codes).
inline constexpr acfResult ACF_OK = 0;
inline constexpr acfResult ACF_E_NOINTERFACE = static_cast<acfResult>(0x80000004u); // identifier not answered
inline constexpr acfResult ACF_E_POINTER = static_cast<acfResult>(0x80000005u);     // a required pointer was null
inline constexpr acfResult ACF_E_UNEXPECTED = static_cast<acfResult>(0x8000FFFFu);  // an exception reached an export

// A 16-byte identifier in the usual globally-unique-identifier layout.
struct _acfUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

using acfUID = _acfUID;
using acfIID = _acfUID;   // identifies an interface
using acfCLSID = _acfUID; // identifies a component the host can create

// Field by field and byte by byte.
constexpr bool operator==(const _acfUID& a, const _acfUID& b) noexcept
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

constexpr bool operator!=(const _acfUID& a, const _acfUID& b) noexcept { return !(a == b); }

class IACFUnknown
{
public:
    virtual acfResult QueryInterface(const acfIID& iid, void** out) = 0;
    virtual acfUInt32 AddRef() = 0;
    virtual acfUInt32 Release() = 0;

protected:
    ~IACFUnknown() = default;
};

// A described thing (the host's own definition, a plug-in, a component); carries nothing beyond its identity.
class IACFDefinition : public IACFUnknown
{
protected:
    ~IACFDefinition() = default;
};

// What the module hands the host from ACFRegisterPlugin: the host's collection object, answering this interface.
class IACFPluginDefinition : public IACFDefinition
{
protected:
    ~IACFPluginDefinition() = default;
};

// What ACFRegisterComponent would hand out; this module registers no extra components.
class IACFComponentDefinition : public IACFDefinition
{
protected:
    ~IACFComponentDefinition() = default;
};

// Offered by the host: creates the host's components (host services, description objects, page tables).
class IACFComponentFactory : public IACFUnknown
{
public:
    // outer is always null here (no aggregation); *out receives the requested interface with one reference.
    virtual acfResult CreateComponent(const acfCLSID& component, IACFUnknown* outer, const acfIID& iid, void** out) = 0;

protected:
    ~IACFComponentFactory() = default;
};
