#pragma once
// Counts heap allocations made by the calling thread while a scope is open, and
// the heap bytes it holds.
#include <cstddef>

namespace TestSupport {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    // Allocations on this thread since the counter was made.
    size_t count() const;

private:
    size_t start_;
};

// Heap bytes (usable block sizes) taken minus freed by the calling thread while the
// meter is open, and their peak: what a piece of work costs in memory at most.
class ByteMeter {
public:
    ByteMeter();
    ~ByteMeter();
    ByteMeter(const ByteMeter&) = delete;
    ByteMeter& operator=(const ByteMeter&) = delete;
    long long live() const;
    long long peak() const;

private:
    long long start_;
    long long startPeak_;
};

}  // namespace TestSupport
