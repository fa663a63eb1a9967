#pragma once

#include "tests/support/AllocatorStandIns.h"

// Counts, on this thread while an instance is alive, the calls of the C allocator (malloc, calloc,
// realloc, the aligned allocations and free, and so also every operator new and delete) and the
// mutex locks taken: by its own code, the system's libraries and any module it loads (through the
// stand-ins of AllocatorStandIns.h, which the executable compiles in with AllocationCounter.cpp).
// Other threads and other times are not counted, so tests elsewhere in the binary are unaffected.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Memory asked for or resized: malloc, calloc, realloc, the aligned allocations.
    long long allocations() const;
    // Memory given back: free of anything but a null pointer.
    long long frees() const;
    // Mutexes locked or tried (pthread_mutex_*lock, pthread_rwlock_*lock).
    long long mutexLocks() const;
    // Every call of the allocator, allocations and frees.
    long long count() const;

private:
    AllocatorStandIns::Counts start;
};

// How many calls of the allocator body makes on this thread.
template <typename Body>
long long allocationsDuring(Body&& body)
{
    const AllocationCounter counter;
    body();
    return counter.count();
}
