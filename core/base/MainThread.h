#pragma once
// The engine main thread's id (Engine::Thread::CurrentId), written once by the
// lifecycle object's initialisation and read from any thread by the logger; 0 until
// then.
#include <atomic>

namespace GameFramework {

struct MainThread {
    static inline std::atomic<int> Id{0};
};

}  // namespace GameFramework
