#pragma once
// App-lifecycle object. For now it holds the engine main thread's id, which the
// logger compares against on every line (readable from any thread).
#include <atomic>

namespace GameFramework {

class GameFrameWorkQorv {
public:
    // Engine thread id (Engine::Thread::CurrentId) of the thread that initialised the
    // lifecycle object; 0 until then.
    static inline std::atomic<int> MainThreadId{0};
    // The net-info analytics report stays off while set (from the start); only the
    // per-device net-statistic sampling clears it.
    static inline bool IsSkipNetReport = true;
};

}  // namespace GameFramework
