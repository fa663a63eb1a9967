#pragma once

// The executable's stand-ins in front of the C allocator (malloc, calloc, realloc, the aligned
// allocations, free) and the mutex locks (AllocatorStandIns.cpp). Every call in the process comes to
// them first, a dynamically loaded module's too; they count it on the calling thread while counting
// is on there, and pass it on to the C library's (or a sanitizer's) definition.
namespace AllocatorStandIns
{
struct Counts
{
    long long allocations = 0;
    long long frees = 0;
    long long mutexLocks = 0;
};

// What this thread has counted so far.
Counts countsOnThisThread() noexcept;

// Counting on this thread is on from a start to its stop; starts nest.
void startCounting() noexcept;
void stopCounting() noexcept;
} // namespace AllocatorStandIns
