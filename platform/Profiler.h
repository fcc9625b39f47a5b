#pragma once
// The engine's memory statistics. The headless engine has no heap of its own to
// measure, so it answers fixed values: the same figures on every machine and frame.
// The runtime's heap is the process's C heap (glibc): what is in use, and a request
// to give free memory back to the system.
#include <cstdint>

namespace Engine {

class Profiler {
public:
    static constexpr int64_t kHeadlessAllocatedBytes = 64ll * 1024 * 1024;
    static constexpr int64_t kHeadlessReservedBytes = 128ll * 1024 * 1024;

    // Bytes the engine has allocated in total.
    static int64_t GetTotalAllocatedMemoryLong() { return kHeadlessAllocatedBytes; }
    // Bytes the engine has reserved from the system in total.
    static int64_t GetTotalReservedMemoryLong() { return kHeadlessReservedBytes; }
};

class RuntimeHeap {
public:
    // Bytes of the heap in use now, nothing reclaimed first (mallinfo2).
    static int64_t InUseBytes();
    // Gives the heap's free memory back to the system (malloc_trim).
    static void Reclaim();
};

}  // namespace Engine
