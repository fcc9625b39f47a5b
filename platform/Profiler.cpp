#include "platform/Profiler.h"

#include <malloc.h>

namespace Engine {

int64_t RuntimeHeap::InUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

void RuntimeHeap::Reclaim() { malloc_trim(0); }

}  // namespace Engine
