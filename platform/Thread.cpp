/*
 * Numbers threads lazily from an atomic counter starting at 1, which leaves 0 to mean "no id yet"
 * and makes IsMainThread false until RecordMainThread has run.
 */
#include "platform/Thread.h"

#include <atomic>

namespace Engine::Thread {
namespace {
std::atomic<int> g_next{1};
std::atomic<int> g_main{0};
thread_local int t_id = 0;
}  // namespace

int CurrentId() {
    if (t_id == 0) t_id = g_next.fetch_add(1, std::memory_order_relaxed);
    return t_id;
}
int MainId() { return g_main.load(std::memory_order_relaxed); }
bool IsMainThread() { return CurrentId() == MainId(); }
void RecordMainThread() { g_main.store(CurrentId(), std::memory_order_relaxed); }

}  // namespace Engine::Thread
