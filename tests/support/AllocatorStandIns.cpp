#include "tests/support/AllocatorStandIns.h"
#include "tests/support/Uninstrumented.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>

// The C allocator and the mutex locks are defined here, in the executable, so that every call in the
// process (a dynamically loaded module's too: the executable comes first in the symbol lookup) comes
// here first; each counts the call on its thread and passes it on to the definition that comes next
// in the lookup order. tests/CMakeLists.txt exports these names from the executables that compile
// this file, and compiles it without exceptions, so that a stand-in can pass its call on as a tail
// call.

// What the executable exports in front of the C library. A sanitizer's runtime calls the allocator
// while it starts, before its own checks can run: none of it carries a sanitizer's instrumentation.
#define ZUN_STANDS_IN __attribute__((visibility("default"))) ZUN_UNINSTRUMENTED

// A call passed on as a tail call, so that the next definition sees the caller of the stand-in as
// its own: the leak checker takes what the dynamic loader allocates for reachable, and knows it by
// that caller.
#if defined(__clang__)
#define ZUN_PASS_ON [[clang::musttail]] return
#else
#define ZUN_PASS_ON return
#endif

namespace
{
thread_local int countingDepth = 0;
thread_local long long allocationCount = 0;
thread_local long long freeCount = 0;
thread_local long long lockCount = 0;

ZUN_UNINSTRUMENTED void count(long long& counter) noexcept
{
    if (countingDepth > 0)
        ++counter;
}

// The C library's functions throw nothing; so typed, a stand-in can pass its call on as a tail call.
struct NextFunctions
{
    void* (*malloc)(std::size_t) noexcept;
    void* (*calloc)(std::size_t, std::size_t) noexcept;
    void* (*realloc)(void*, std::size_t) noexcept;
    void (*free)(void*) noexcept;
    int (*posixMemalign)(void**, std::size_t, std::size_t) noexcept;
    void* (*alignedAlloc)(std::size_t, std::size_t) noexcept;
    void* (*memalign)(std::size_t, std::size_t) noexcept;
    void* (*valloc)(std::size_t) noexcept;
    void* (*pvalloc)(std::size_t) noexcept;
    int (*mutexLock)(pthread_mutex_t*) noexcept;
    int (*mutexTrylock)(pthread_mutex_t*) noexcept;
    int (*mutexTimedlock)(pthread_mutex_t*, const struct timespec*) noexcept;
    int (*rwlockRdlock)(pthread_rwlock_t*) noexcept;
    int (*rwlockWrlock)(pthread_rwlock_t*) noexcept;
    int (*rwlockTryrdlock)(pthread_rwlock_t*) noexcept;
    int (*rwlockTrywrlock)(pthread_rwlock_t*) noexcept;
};

NextFunctions nextFunctions {};
std::atomic<int> lookUpState { 0 }; // 0 not yet, 1 under way, 2 done
thread_local bool lookingUp = false;

// The look-up may itself allocate: meanwhile memory comes from here, and is never given back.
// Each block is preceded by its size, so that realloc can move it out.
constexpr std::size_t arenaHeader = alignof(std::max_align_t);
alignas(std::max_align_t) unsigned char arena[64 * 1024];
std::size_t arenaUsed = 0; // only the thread that looks up uses the arena

ZUN_UNINSTRUMENTED bool inArena(const void* pointer) noexcept
{
    const auto* byte = static_cast<const unsigned char*>(pointer);
    return byte >= arena && byte < arena + sizeof(arena);
}

ZUN_UNINSTRUMENTED void* arenaAllocate(std::size_t size) noexcept
{
    const std::size_t rounded = (size + arenaHeader - 1) / arenaHeader * arenaHeader;
    if (arenaUsed + arenaHeader + rounded > sizeof(arena))
        return nullptr;
    unsigned char* block = arena + arenaUsed + arenaHeader;
    std::memcpy(block - sizeof(std::size_t), &size, sizeof(std::size_t));
    arenaUsed += arenaHeader + rounded;
    return block;
}

ZUN_UNINSTRUMENTED std::size_t arenaSize(const void* pointer) noexcept
{
    std::size_t size = 0;
    std::memcpy(&size, static_cast<const unsigned char*>(pointer) - sizeof(std::size_t), sizeof(std::size_t));
    return size;
}

template <typename Function>
ZUN_UNINSTRUMENTED void lookUp(Function& function, const char* name) noexcept
{
    function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (function == nullptr)
    {
        std::fprintf(stderr, "AllocationCounter: no definition of %s after this executable's\n", name);
        std::abort();
    }
}

ZUN_UNINSTRUMENTED const NextFunctions& next() noexcept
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
[[noreturn]] ZUN_UNINSTRUMENTED void callDuringLookUp() noexcept
{
    std::fputs("AllocationCounter: an aligned allocation or a lock was asked for while the allocator was being "
               "looked up\n",
               stderr);
    std::abort();
}

// Counts a call and gives the next definition to make it with.
template <typename Function>
ZUN_UNINSTRUMENTED Function counted(long long& counter, Function NextFunctions::*function) noexcept
{
    if (lookingUp)
        callDuringLookUp();
    count(counter);
    return next().*function;
}
} // namespace

AllocatorStandIns::Counts AllocatorStandIns::countsOnThisThread() noexcept
{
    return { allocationCount, freeCount, lockCount };
}

void AllocatorStandIns::startCounting() noexcept
{
    ++countingDepth;
}

void AllocatorStandIns::stopCounting() noexcept
{
    --countingDepth;
}

extern "C" {

ZUN_STANDS_IN void* malloc(std::size_t size) noexcept
{
    if (lookingUp)
        return arenaAllocate(size);
    count(allocationCount);
    ZUN_PASS_ON next().malloc(size);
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
    ZUN_PASS_ON next().calloc(number, size);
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
    ZUN_PASS_ON next().realloc(pointer, size);
}

ZUN_STANDS_IN void free(void* pointer) noexcept
{
    if (pointer == nullptr || inArena(pointer))
        return;
    count(freeCount);
    ZUN_PASS_ON next().free(pointer);
}

ZUN_STANDS_IN int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
{
    ZUN_PASS_ON counted(allocationCount, &NextFunctions::posixMemalign)(result, alignment, size);
}

ZUN_STANDS_IN void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    ZUN_PASS_ON counted(allocationCount, &NextFunctions::alignedAlloc)(alignment, size);
}

ZUN_STANDS_IN void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    ZUN_PASS_ON counted(allocationCount, &NextFunctions::memalign)(alignment, size);
}

ZUN_STANDS_IN void* valloc(std::size_t size) noexcept
{
    ZUN_PASS_ON counted(allocationCount, &NextFunctions::valloc)(size);
}

ZUN_STANDS_IN void* pvalloc(std::size_t size) noexcept
{
    ZUN_PASS_ON counted(allocationCount, &NextFunctions::pvalloc)(size);
}

ZUN_STANDS_IN int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::mutexLock)(mutex);
}

ZUN_STANDS_IN int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::mutexTrylock)(mutex);
}

ZUN_STANDS_IN int pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::mutexTimedlock)(mutex, until);
}

ZUN_STANDS_IN int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::rwlockRdlock)(lock);
}

ZUN_STANDS_IN int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::rwlockWrlock)(lock);
}

ZUN_STANDS_IN int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::rwlockTryrdlock)(lock);
}

ZUN_STANDS_IN int pthread_rwlock_trywrlock(pthread_rwlock_t* lock) noexcept
{
    ZUN_PASS_ON counted(lockCount, &NextFunctions::rwlockTrywrlock)(lock);
}

} // extern "C"
