/*
 * Replaces every global operator new and delete in the binary. Each new bumps an atomic counter
 * before taking memory from malloc, or from aligned_alloc for over-aligned requests, and each
 * delete hands the memory back to free. count reads the counter, so the difference between two
 * reads is the number of allocations made in between.
 */
#include "tests/dsp/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocationCount { 0 };

void* allocate(std::size_t size, std::size_t alignment)
{
    // A relaxed increment is enough here, because the counter only tallies allocations and orders
    // no other memory.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // Zero-byte requests are raised to one byte, so each new still yields its own pointer.
    if (size == 0)
        size = 1;
    // aligned_alloc is given a size rounded up to a multiple of the alignment, so 10 bytes at
    // 64-byte alignment becomes 64. Plain new passes an alignment of 0 and therefore uses malloc.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size);
    // A failed allocation throws std::bad_alloc, as operator new must, rather than returning null.
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
}  // namespace

std::size_t allocations::count()
{
    return allocationCount.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) { return allocate(size, 0); }
void* operator new[](std::size_t size) { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
// Both malloc and aligned_alloc memory are released by free, so all eight forms of delete can
// share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
