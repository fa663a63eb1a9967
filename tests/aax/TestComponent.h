// The component-model side of the test host: reference counting that never deletes (the test owns every
// object, and checks the count), and a table through which a test makes an object answer, refuse or pass on
// an identifier whatever the object itself would do.
#pragma once

#include "ACF/ACFComponentModel.h"

#include <vector>

class TestComponent
{
public:
    virtual ~TestComponent() = default;

    int RefCount() const { return mRefCount; }
    // How often the object was asked for iid, answered or not.
    int QueryCount(const acfIID& iid) const;

    // Answers iid with pointer (already converted to the interface type).
    void Answer(const acfIID& iid, void* pointer);
    // Answers iid with success and a null pointer, as a broken host might.
    void AnswerNull(const acfIID& iid);
    // Passes queries for iid on to another object.
    void Route(const acfIID& iid, IACFUnknown* target);
    // Refuses iid, as a host without that interface (or version) does.
    void Refuse(const acfIID& iid);

    // QueryInterface on whichever interface of the object answers iid.
    acfResult QueryFor(const acfIID& iid, void** out) { return Query(iid, out); }

protected:
    // The table's answer for iid, or else the object's own (by default none).
    acfResult Query(const acfIID& iid, void** out);
    virtual acfResult QueryItself(const acfIID&, void**) { return ACF_E_NOINTERFACE; }

    acfUInt32 Ref() { return static_cast<acfUInt32>(++mRefCount); }
    acfUInt32 Unref() { return static_cast<acfUInt32>(--mRefCount); }

private:
    enum class Kind
    {
        answer,
        route,
        refuse
    };
    struct Entry
    {
        acfIID iid;
        Kind kind;
        void* pointer;
        IACFUnknown* target;
    };

    void Set(const Entry& entry);

    std::vector<Entry> mEntries;
    std::vector<acfIID> mQueries;
    int mRefCount = 0;
};

// A test object implementing the given interfaces itself; each must derive from IACFUnknown. It answers only
// what its table says.
template <typename... Interfaces> class TestObject : public TestComponent, public Interfaces...
{
public:
    acfResult QueryInterface(const acfIID& iid, void** out) override { return Query(iid, out); }
    acfUInt32 AddRef() override { return Ref(); }
    acfUInt32 Release() override { return Unref(); }
};

// One of the host's own components (host/component), owned by the test: it answers what the host's
// component answers unless its table says otherwise, and its count never deletes it.
template <typename HostComponentType> class Recorded : public TestComponent, public HostComponentType
{
public:
    using HostComponentType::HostComponentType;

    acfResult QueryInterface(const acfIID& iid, void** out) override { return Query(iid, out); }
    acfUInt32 AddRef() override { return Ref(); }
    acfUInt32 Release() override { return Unref(); }

protected:
    acfResult QueryItself(const acfIID& iid, void** out) override
    {
        return HostComponentType::QueryInterface(iid, out);
    }
};
