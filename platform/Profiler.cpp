#include "platform/Profiler.h"

#include <malloc.h>

// Under AddressSanitizer the sanitizer's allocator stands in for glibc's, whose
// statistics then stay 0: the sanitizer's own count is read instead.
#if defined(__SANITIZE_ADDRESS__)
#define GF_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GF_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef GF_HEAP_FROM_SANITIZER
#include <cstddef>
// The sanitizer runtime's count of the bytes allocated and not freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Engine {

int64_t RuntimeHeap::InUseBytes() {
#ifdef GF_HEAP_FROM_SANITIZER
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

void RuntimeHeap::Reclaim() { malloc_trim(0); }

}  // namespace Engine
