/*
 * Answers interface queries from a small table in which each identifier maps to a pointer, a
 * success-with-null, or a route to another object. Query logs every request first, then uses the
 * matching entry.
 */
#include "FakeComponent.h"

#include <algorithm>

int FakeComponent::QueryCount(const acfIID& iid) const
{
    return static_cast<int>(std::count(mQueries.begin(), mQueries.end(), iid));
}

void FakeComponent::Answer(const acfIID& iid, void* pointer)
{
    // Dropping any earlier entry first keeps at most one entry per identifier, so the latest
    // Answer or Route wins.
    Refuse(iid);
    mEntries.push_back({iid, pointer, nullptr});
}

void FakeComponent::AnswerNull(const acfIID& iid) { Answer(iid, nullptr); }

void FakeComponent::Route(const acfIID& iid, IACFUnknown* target)
{
    Refuse(iid);
    mEntries.push_back({iid, nullptr, target});
}

void FakeComponent::Refuse(const acfIID& iid)
{
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.iid == iid; }),
                   mEntries.end());
}

acfResult FakeComponent::Query(const acfIID& iid, void** out)
{
    mQueries.push_back(iid);
    *out = nullptr;
    for (const Entry& entry : mEntries)
    {
        if (entry.iid != iid)
            continue;
        if (entry.target != nullptr)
            return entry.target->QueryInterface(iid, out);
        // A null answer returns ACF_OK without taking a reference, which mimics a broken host.
        // Routed identifiers add a reference to the target, never to this fake.
        if (entry.pointer != nullptr)
            Ref();
        *out = entry.pointer;
        return ACF_OK;
    }
    return ACF_E_NOINTERFACE;
}
