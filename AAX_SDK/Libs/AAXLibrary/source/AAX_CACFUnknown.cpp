/*
 * Reference counting and interface lookup for objects made by this module. The public IACFUnknown
 * calls reach the nested PrivateUnknown, which forwards them to its owner's Internal methods. A
 * process-wide atomic counter tracks how many such objects are alive. The last Release runs
 * FinalRelease and then ReclaimMemory, which deletes the object, so every instance must come from
 * new.
 */
#include "AAX_CACFUnknown.h"

#include "AAX_UIDs.h"

std::atomic<acfUInt32> CACFUnknown::m_ActiveObjects{0};

CACFUnknown::CACFUnknown() : mOuterUnknown(&mPrivateUnknown), mPrivateUnknown(this) { ++m_ActiveObjects; }

CACFUnknown::~CACFUnknown() { --m_ActiveObjects; }

acfUInt32 CACFUnknown::GetActiveObjectCount() { return m_ActiveObjects.load(); }

acfResult CACFUnknown::InitializeInstance(IACFUnknown*) { return ACF_OK; }

void CACFUnknown::FinalRelease() {}

void CACFUnknown::ReclaimMemory() { delete this; }

acfResult CACFUnknown::InternalQueryInterface(const acfIID& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    *out = nullptr;
    // Only the base identifier is answered here; any other gives ACF_E_NOINTERFACE with *out
    // already null.
    if (iid != IID_IACFUnknown)
        return ACF_E_NOINTERFACE;
    *out = static_cast<IACFUnknown*>(&mPrivateUnknown);
    mPrivateUnknown.AddRef();
    return ACF_OK;
}

acfUInt32 CACFUnknown::InternalAddRef() { return ++mRefCount; }

acfUInt32 CACFUnknown::InternalRelease()
{
    const acfUInt32 count = --mRefCount;
    if (count == 0)
    {
        // FinalRelease runs while the object is still whole; count is a local, so it can still be
        // returned after the delete.
        FinalRelease();
        ReclaimMemory();
    }
    return count;
}

acfResult CACFUnknown::PrivateUnknown::QueryInterface(const acfIID& iid, void** out)
{
    return mOwner->InternalQueryInterface(iid, out);
}

acfUInt32 CACFUnknown::PrivateUnknown::AddRef() { return mOwner->InternalAddRef(); }

acfUInt32 CACFUnknown::PrivateUnknown::Release() { return mOwner->InternalRelease(); }
