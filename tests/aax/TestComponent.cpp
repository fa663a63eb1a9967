/*
 * Keeps a test object's table of forced answers and its log of requested identifiers. Set holds at
 * most one entry per identifier, the newest replacing any older one. Query logs every request and
 * nulls the out pointer first, then lets a matching entry refuse, forward to another object's
 * QueryInterface, or hand back a stored pointer. With no matching entry it falls back to
 * QueryItself.
 */
#include "TestComponent.h"

#include <algorithm>

int TestComponent::QueryCount(const acfIID& iid) const
{
    return static_cast<int>(std::count(mQueries.begin(), mQueries.end(), iid));
}

void TestComponent::Set(const Entry& entry)
{
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.iid == entry.iid; }),
                   mEntries.end());
    mEntries.push_back(entry);
}

void TestComponent::Answer(const acfIID& iid, void* pointer) { Set({iid, Kind::answer, pointer, nullptr}); }

void TestComponent::AnswerNull(const acfIID& iid) { Answer(iid, nullptr); }

void TestComponent::Route(const acfIID& iid, IACFUnknown* target) { Set({iid, Kind::route, nullptr, target}); }

void TestComponent::Refuse(const acfIID& iid) { Set({iid, Kind::refuse, nullptr, nullptr}); }

acfResult TestComponent::Query(const acfIID& iid, void** out)
{
    mQueries.push_back(iid);
    *out = nullptr;
    for (const Entry& entry : mEntries)
    {
        if (entry.iid != iid)
            continue;
        switch (entry.kind)
        {
        case Kind::refuse:
            return ACF_E_NOINTERFACE;
        case Kind::route:
            return entry.target->QueryInterface(iid, out);
        case Kind::answer:
            // Only a non-null answer takes a reference, so AnswerNull leaves the count unchanged.
            if (entry.pointer != nullptr)
                Ref();
            *out = entry.pointer;
            return ACF_OK;
        }
    }
    return QueryItself(iid, out);
}
