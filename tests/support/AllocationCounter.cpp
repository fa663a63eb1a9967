#include "tests/support/AllocationCounter.h"
#include "tests/support/Uninstrumented.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>

// The C allocator and the mutex locks are defined here, in the executable, so that every call in the
// process (a dynamically loaded module's too: the executable comes first in the symbol lookup) comes
// here first; each counts the call on its thread and passes it on to the definition that comes next
// in the lookup order. tests/CMakeLists.txt exports these names from the executables that compile
// this file.

// What the executable exports in front of the C library. A sanitizer's runtime calls the allocator
// while it starts, before its own checks can run: none of it carries a sanitizer's instrumentation.
#define ZUN_STANDS_IN __attribute__((visibility("default"))) ZUN_UNINSTRUMENTED

namespace
{
thread_local int countingDepth = 0;
thread_local long long allocationCount = 0;
thread_local long long freeCount = 0;
thread_local long long lockCount = 0;

ZUN_UNINSTRUMENTED void count(long long& counter)
{
    if (countingDepth > 0)
        ++counter;
}

struct NextFunctions
{
    void* (*malloc)(std::size_t);
    void* (*calloc)(std::size_t, std::size_t);
    void* (*realloc)(void*, std::size_t);
    void (*free)(void*);
    int (*posixMemalign)(void**, std::size_t, std::size_t);
    void* (*alignedAlloc)(std::size_t, std::size_t);
    void* (*memalign)(std::size_t, std::size_t);
    void* (*valloc)(std::size_t);
    void* (*pvalloc)(std::size_t);
    int (*mutexLock)(pthread_mutex_t*);
    int (*mutexTrylock)(pthread_mutex_t*);
    int (*mutexTimedlock)(pthread_mutex_t*, const struct timespec*);
    int (*rwlockRdlock)(pthread_rwlock_t*);
    int (*rwlockWrlock)(pthread_rwlock_t*);
    int (*rwlockTryrdlock)(pthread_rwlock_t*);
    int (*rwlockTrywrlock)(pthread_rwlock_t*);
};

NextFunctions nextFunctions {};
std::atomic<int> lookUpState { 0 }; // 0 not yet, 1 under way, 2 done
thread_local bool lookingUp = false;

// The look-up may itself allocate: meanwhile memory comes from here, and is never given back.
// Each block is preceded by its size, so that realloc can move it out.
constexpr std::size_t arenaHeader = alignof(std::max_align_t);
alignas(std::max_align_t) unsigned char arena[64 * 1024];
std::size_t arenaUsed = 0; // only the thread that looks up uses the arena

ZUN_UNINSTRUMENTED bool inArena(const void* pointer)
{
    const auto* byte = static_cast<const unsigned char*>(pointer);
    return byte >= arena && byte < arena + sizeof(arena);
}

ZUN_UNINSTRUMENTED void* arenaAllocate(std::size_t size)
{
    const std::size_t rounded = (size + arenaHeader - 1) / arenaHeader * arenaHeader;
    if (arenaUsed + arenaHeader + rounded > sizeof(arena))
        return nullptr;
    unsigned char* block = arena + arenaUsed + arenaHeader;
    std::memcpy(block - sizeof(std::size_t), &size, sizeof(std::size_t));
    arenaUsed += arenaHeader + rounded;
    return block;
}

ZUN_UNINSTRUMENTED std::size_t arenaSize(const void* pointer)
{
    std::size_t size = 0;
    std::memcpy(&size, static_cast<const unsigned char*>(pointer) - sizeof(std::size_t), sizeof(std::size_t));
    return size;
}

template <typename Function>
ZUN_UNINSTRUMENTED void lookUp(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (function == nullptr)
    {
        std::fprintf(stderr, "AllocationCounter: no definition of %s after this executable's\n", name);
        std::abort();
    }
}

ZUN_UNINSTRUMENTED const NextFunctions& next()
{
    if (lookUpState.load(std::memory_order_acquire) == 2)
        return nextFunctions;

    int expected = 0;
    if (lookUpState.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
    {
        lookingUp = true;
        auto& f = nextFunctions;
        lookUp(f.malloc, "malloc");
        lookUp(f.calloc, "calloc");
        lookUp(f.realloc, "realloc");
        lookUp(f.free, "free");
        lookUp(f.posixMemalign, "posix_memalign");
        lookUp(f.alignedAlloc, "aligned_alloc");
        lookUp(f.memalign, "memalign");
        lookUp(f.valloc, "valloc");
        lookUp(f.pvalloc, "pvalloc");
        lookUp(f.mutexLock, "pthread_mutex_lock");
        lookUp(f.mutexTrylock, "pthread_mutex_trylock");
        lookUp(f.mutexTimedlock, "pthread_mutex_timedlock");
        lookUp(f.rwlockRdlock, "pthread_rwlock_rdlock");
        lookUp(f.rwlockWrlock, "pthread_rwlock_wrlock");
        lookUp(f.rwlockTryrdlock, "pthread_rwlock_tryrdlock");
        lookUp(f.rwlockTrywrlock, "pthread_rwlock_trywrlock");
        lookingUp = false;
        lookUpState.store(2, std::memory_order_release);
    }
    else
    {
        while (lookUpState.load(std::memory_order_acquire) != 2)
            sched_yield();
    }
    return nextFunctions;
}

// An aligned allocation or a lock asked for while this thread looks the functions up: the loader
// makes neither (it takes its own locks without coming here) with the C library of this system.
[[noreturn]] ZUN_UNINSTRUMENTED void callDuringLookUp()
{
    std::fputs("AllocationCounter: an aligned allocation or a lock was asked for while the allocator was being "
               "looked up\n",
               stderr);
    std::abort();
}

// Counts a call and makes it with the next definition.
template <typename Function, typename... Arguments>
ZUN_UNINSTRUMENTED auto passOn(long long& counter, Function NextFunctions::*function, Arguments... arguments)
{
    if (lookingUp)
        callDuringLookUp();
    count(counter);
    return (next().*function)(arguments...);
}
} // namespace

AllocationCounter::AllocationCounter() : startAllocations(allocationCount), startFrees(freeCount), startLocks(lockCount)
{
    ++countingDepth;
}

AllocationCounter::~AllocationCounter()
{
    --countingDepth;
}

long long AllocationCounter::allocations() const
{
    return allocationCount - startAllocations;
}

long long AllocationCounter::frees() const
{
    return freeCount - startFrees;
}

long long AllocationCounter::mutexLocks() const
{
    return lockCount - startLocks;
}

long long AllocationCounter::count() const
{
    return allocations() + frees();
}

extern "C" {

ZUN_STANDS_IN void* malloc(std::size_t size) noexcept
{
    if (lookingUp)
        return arenaAllocate(size);
    count(allocationCount);
    return next().malloc(size);
}

ZUN_STANDS_IN void* calloc(std::size_t number, std::size_t size) noexcept
{
    if (lookingUp)
    {
        if (size != 0 && number > static_cast<std::size_t>(-1) / size)
            return nullptr;
        return arenaAllocate(number * size); // the arena is zero and never reused
    }
    count(allocationCount);
    return next().calloc(number, size);
}

ZUN_STANDS_IN void* realloc(void* pointer, std::size_t size) noexcept
{
    if (lookingUp)
    {
        void* moved = arenaAllocate(size);
        if (moved != nullptr && pointer != nullptr && inArena(pointer))
            std::memcpy(moved, pointer, std::min(size, arenaSize(pointer)));
        return moved;
    }
    count(allocationCount);
    if (pointer != nullptr && inArena(pointer))
    {
        void* moved = next().malloc(size);
        if (moved != nullptr)
            std::memcpy(moved, pointer, std::min(size, arenaSize(pointer)));
        return moved;
    }
    return next().realloc(pointer, size);
}

ZUN_STANDS_IN void free(void* pointer) noexcept
{
    if (pointer == nullptr || inArena(pointer))
        return;
    count(freeCount);
    next().free(pointer);
}

ZUN_STANDS_IN int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
{
    return passOn(allocationCount, &NextFunctions::posixMemalign, result, alignment, size);
}

ZUN_STANDS_IN void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return passOn(allocationCount, &NextFunctions::alignedAlloc, alignment, size);
}

ZUN_STANDS_IN void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return passOn(allocationCount, &NextFunctions::memalign, alignment, size);
}

ZUN_STANDS_IN void* valloc(std::size_t size) noexcept
{
    return passOn(allocationCount, &NextFunctions::valloc, size);
}

ZUN_STANDS_IN void* pvalloc(std::size_t size) noexcept
{
    return passOn(allocationCount, &NextFunctions::pvalloc, size);
}

ZUN_STANDS_IN int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    return passOn(lockCount, &NextFunctions::mutexLock, mutex);
}

ZUN_STANDS_IN int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept
{
    return passOn(lockCount, &NextFunctions::mutexTrylock, mutex);
}

ZUN_STANDS_IN int pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until) noexcept
{
    return passOn(lockCount, &NextFunctions::mutexTimedlock, mutex, until);
}

ZUN_STANDS_IN int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept
{
    return passOn(lockCount, &NextFunctions::rwlockRdlock, lock);
}

ZUN_STANDS_IN int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept
{
    return passOn(lockCount, &NextFunctions::rwlockWrlock, lock);
}

ZUN_STANDS_IN int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock) noexcept
{
    return passOn(lockCount, &NextFunctions::rwlockTryrdlock, lock);
}

ZUN_STANDS_IN int pthread_rwlock_trywrlock(pthread_rwlock_t* lock) noexcept
{
    return passOn(lockCount, &NextFunctions::rwlockTrywrlock, lock);
}

} // extern "C"

// Operator new and delete go through the functions above, also where a sanitizer's runtime would
// otherwise bring its own.
namespace
{
template <typename Pointer>
Pointer orThrow(Pointer pointer)
{
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* allocate(std::size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}
} // namespace

void* operator new(std::size_t size)
{
    return orThrow(allocate(size));
}
void* operator new[](std::size_t size)
{
    return orThrow(allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return orThrow(allocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return orThrow(allocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment);
}

void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}
