// The component-model side of the test fakes: reference counting that never deletes (the test owns every
// fake, and checks the count), and a table of the identifiers a fake answers.
#pragma once

#include "ACF/ACFComponentModel.h"

#include <map>
#include <vector>

class FakeComponent
{
public:
    virtual ~FakeComponent() = default;

    int RefCount() const { return mRefCount; }
    // How often the fake was asked for iid, answered or not.
    int QueryCount(const acfIID& iid) const;

    // Answers iid with pointer (already converted to the interface type).
    void Answer(const acfIID& iid, void* pointer);
    // Answers iid with success and a null pointer, as a broken host might.
    void AnswerNull(const acfIID& iid);
    // Passes queries for iid on to another object.
    void Route(const acfIID& iid, IACFUnknown* target);
    void Refuse(const acfIID& iid);

    // QueryInterface on whichever interface of the fake answers iid.
    acfResult QueryFor(const acfIID& iid, void** out) { return Query(iid, out); }

protected:
    acfResult Query(const acfIID& iid, void** out);
    acfUInt32 Ref() { return static_cast<acfUInt32>(++mRefCount); }
    acfUInt32 Unref() { return static_cast<acfUInt32>(--mRefCount); }

private:
    struct Entry
    {
        acfIID iid;
        void* pointer;
        IACFUnknown* target;
    };

    std::vector<Entry> mEntries;
    std::vector<acfIID> mQueries;
    int mRefCount = 0;
};

// A fake implementing the given host interfaces; each must derive from IACFUnknown.
template <typename... Interfaces> class FakeObject : public FakeComponent, public Interfaces...
{
public:
    acfResult QueryInterface(const acfIID& iid, void** out) override { return Query(iid, out); }
    acfUInt32 AddRef() override { return Ref(); }
    acfUInt32 Release() override { return Unref(); }
};
