// An owner-aware, non-counting lock: a thread that already holds it neither blocks nor releases it again,
// so only its outermost guard releases. If the system mutex cannot be created every operation does nothing.
#pragma once

#include <memory>

class AAX_CMutex
{
public:
    AAX_CMutex();
    ~AAX_CMutex();

    AAX_CMutex(const AAX_CMutex&) = delete;
    AAX_CMutex& operator=(const AAX_CMutex&) = delete;

    bool Lock();   // false when the caller already holds it (nothing happens then)
    void Unlock(); // only the owner releases

private:
    struct Record;
    std::unique_ptr<Record> mRecord;
};

// Locks for its lifetime; releases only what it took.
class AAX_StLock_Guard
{
public:
    explicit AAX_StLock_Guard(AAX_CMutex& mutex) : mMutex(&mutex), mLocked(mutex.Lock()) {}
    ~AAX_StLock_Guard()
    {
        if (mLocked)
            mMutex->Unlock();
    }

    AAX_StLock_Guard(const AAX_StLock_Guard&) = delete;
    AAX_StLock_Guard& operator=(const AAX_StLock_Guard&) = delete;

private:
    AAX_CMutex* mMutex;
    bool mLocked;
};
