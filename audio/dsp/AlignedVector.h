#pragma once

#include "platform/vdsp/InterleavedFft.h"

#include <cstddef>
#include <new>
#include <vector>

namespace cv::audio::dsp
{
// Allocates on the boundary the platform's interleaved transforms need, so that they can run
// straight on a vector's data.
template <typename T>
struct AlignedAllocator
{
    using value_type = T;
    static constexpr std::size_t alignment = zunFftAlignment;

    AlignedAllocator() noexcept = default;
    template <typename U>
    AlignedAllocator(const AlignedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t { alignment }));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete (p, std::align_val_t { alignment }); }

    template <typename U>
    bool operator==(const AlignedAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;
} // namespace cv::audio::dsp
