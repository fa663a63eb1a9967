#pragma once

// Counts every global operator new in this test binary, for proving that real-time code
// allocates nothing.

#include <cstddef>

namespace allocations
{
std::size_t count();

// Runs body and returns how many allocations it made.
template <typename Body>
std::size_t during(Body&& body)
{
    const std::size_t before = count();
    body();
    return count() - before;
}
}  // namespace allocations
