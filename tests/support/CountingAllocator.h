#pragma once
// Counts heap allocations made by the calling thread while a scope is open.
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

}  // namespace TestSupport
