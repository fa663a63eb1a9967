#pragma once

// Counts the calls of the global operator new made on this thread while an instance is alive.
// Other threads and other times are not counted, so tests elsewhere in the binary are unaffected.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long long count() const;

private:
    long long start;
};

// How many allocations body makes on this thread.
template <typename Body>
long long allocationsDuring(Body&& body)
{
    const AllocationCounter counter;
    body();
    return counter.count();
}
