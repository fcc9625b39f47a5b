#include "tests/support/CountingAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
thread_local size_t t_allocations = 0;
thread_local int t_active = 0;
thread_local int t_metered = 0;
thread_local long long t_bytes = 0;
thread_local long long t_peak = 0;

void Metered(void* p) {
    if (t_metered <= 0) return;
    t_bytes += static_cast<long long>(malloc_usable_size(p));
    if (t_bytes > t_peak) t_peak = t_bytes;
}
void Free(void* p) noexcept {
    if (p && t_metered > 0) t_bytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void* CountedAlloc(std::size_t n) {
    if (t_active > 0) ++t_allocations;
    if (n == 0) n = 1;
    void* p = std::malloc(n);
    if (!p) throw std::bad_alloc();
    Metered(p);
    return p;
}
void* CountedAlignedAlloc(std::size_t n, std::size_t align) {
    if (t_active > 0) ++t_allocations;
    if (n == 0) n = align;
    void* p = std::aligned_alloc(align, (n + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    Metered(p);
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return CountedAlignedAlloc(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAlignedAlloc(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }

namespace TestSupport {
AllocationCounter::AllocationCounter() : start_(t_allocations) { ++t_active; }
AllocationCounter::~AllocationCounter() { --t_active; }
size_t AllocationCounter::count() const { return t_allocations - start_; }

ByteMeter::ByteMeter() {
    if (t_metered++ == 0) t_bytes = t_peak = 0;
    start_ = t_bytes;
    startPeak_ = t_peak;
    t_peak = t_bytes;
}
ByteMeter::~ByteMeter() {
    --t_metered;
    if (startPeak_ > t_peak) t_peak = startPeak_;
}
long long ByteMeter::live() const { return t_bytes - start_; }
long long ByteMeter::peak() const { return t_peak - start_; }
}  // namespace TestSupport
