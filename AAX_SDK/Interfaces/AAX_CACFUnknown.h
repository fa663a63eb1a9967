// The reference-counted base of every object the plug-in hands to the host. A derived object answers
// QueryInterface, AddRef and Release by forwarding to GetOuterUnknown(); the count starts at 0 and the
// release that brings it back to 0 runs FinalRelease and deletes the object.
#pragma once

#include "ACF/ACFComponentModel.h"

#include <atomic>

class CACFUnknown
{
public:
    CACFUnknown();
    virtual ~CACFUnknown();

    CACFUnknown(const CACFUnknown&) = delete;
    CACFUnknown& operator=(const CACFUnknown&) = delete;

    // Live objects in the process; ACFCanUnloadNow reports it.
    static acfUInt32 GetActiveObjectCount();

    virtual acfResult InitializeInstance(IACFUnknown* outer);
    virtual void FinalRelease();
    virtual void ReclaimMemory();
    virtual acfResult InternalQueryInterface(const acfIID& iid, void** out);
    virtual acfUInt32 InternalAddRef();
    virtual acfUInt32 InternalRelease();

protected:
    IACFUnknown* GetOuterUnknown() const { return mOuterUnknown; }

private:
    // The object's own identity in the component model; forwards to its owner's Internal operations.
    class PrivateUnknown : public IACFUnknown
    {
    public:
        explicit PrivateUnknown(CACFUnknown* owner) : mOwner(owner) {}
        virtual ~PrivateUnknown() = default;

        acfResult QueryInterface(const acfIID& iid, void** out) override;
        acfUInt32 AddRef() override;
        acfUInt32 Release() override;

    private:
        CACFUnknown* mOwner;
    };

    std::atomic<acfUInt32> mRefCount{0};
    IACFUnknown* mOuterUnknown;
    PrivateUnknown mPrivateUnknown;

    static std::atomic<acfUInt32> m_ActiveObjects;
};
