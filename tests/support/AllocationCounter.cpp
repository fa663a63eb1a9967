/*
 * Counts heap allocations, frees and mutex locks on the calling thread over an AllocationCounter's
 * lifetime, and replaces every global operator new and delete. The constructor records the
 * thread's counts before counting starts, and each accessor returns the present count minus that
 * record; the destructor stops counting. The replacement operators hand every C++ allocation to
 * malloc or aligned_alloc and every release to free.
 */
#include "tests/support/AllocationCounter.h"
#include "tests/support/AllocatorStandIns.h"

#include <cstdlib>
#include <new>

// The record is taken in the initializer list, before startCounting runs in the body.
AllocationCounter::AllocationCounter() : start(AllocatorStandIns::countsOnThisThread())
{
    AllocatorStandIns::startCounting();
}

AllocationCounter::~AllocationCounter()
{
    AllocatorStandIns::stopCounting();
}

long long AllocationCounter::allocations() const
{
    return AllocatorStandIns::countsOnThisThread().allocations - start.allocations;
}

long long AllocationCounter::frees() const
{
    return AllocatorStandIns::countsOnThisThread().frees - start.frees;
}

long long AllocationCounter::mutexLocks() const
{
    return AllocatorStandIns::countsOnThisThread().mutexLocks - start.mutexLocks;
}

long long AllocationCounter::count() const
{
    // A single total: 3 allocations and 2 frees give 5.
    return allocations() + frees();
}

// Operator new and delete go through the C allocator's stand-ins, also where a sanitizer's runtime
// would otherwise bring its own.
namespace
{
template <typename Pointer>
Pointer orThrow(Pointer pointer)
{
    // Only the throwing forms use this; the nothrow forms return a null pointer unchanged.
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* allocate(std::size_t size)
{
    // A zero-byte request asks for 1 byte, because malloc(0) may return null, which orThrow would
    // turn into bad_alloc even though new must return a distinct pointer.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc needs a size that is a multiple of the alignment. At an alignment of 16, 10
    // bytes round to 16 and 40 round to 48; 0 rounds to 0, so one alignment's worth is requested
    // instead.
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

// Every form releases with free, matching the malloc and aligned_alloc calls above; the size and
// alignment arguments are not needed.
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
