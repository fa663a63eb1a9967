/*
 * A non-recursive lock that records its owning thread. A thread that locks again gets false
 * instead of deadlocking, and only the owner can unlock. If the record or the pthread mutex cannot
 * be created, every call does nothing and Lock returns false.
 */
#include "AAX_CMutex.h"

#include <atomic>
#include <new>
#include <pthread.h>
#include <thread>

struct AAX_CMutex::Record
{
    std::atomic<std::thread::id> owner{}; // read by threads that do not hold the lock
    pthread_mutex_t mutex;
};

AAX_CMutex::AAX_CMutex()
{
    // With nothrow, an allocation failure leaves mRecord empty instead of throwing.
    std::unique_ptr<Record> record(new (std::nothrow) Record);
    if (record != nullptr && pthread_mutex_init(&record->mutex, nullptr) == 0)
        mRecord = std::move(record);
}

AAX_CMutex::~AAX_CMutex()
{
    if (mRecord != nullptr)
        pthread_mutex_destroy(&mRecord->mutex);
}

bool AAX_CMutex::Lock()
{
    if (mRecord == nullptr)
        return false;
    const std::thread::id self = std::this_thread::get_id();
    if (mRecord->owner.load() == self)
        return false;
    pthread_mutex_lock(&mRecord->mutex);
    mRecord->owner.store(self);
    return true;
}

void AAX_CMutex::Unlock()
{
    if (mRecord == nullptr || mRecord->owner.load() != std::this_thread::get_id())
        return;
    mRecord->owner.store(std::thread::id());
    pthread_mutex_unlock(&mRecord->mutex);
}
