#pragma once
// App-lifecycle object. For now it holds the engine main thread's id, which the
// logger compares against on every line (readable from any thread).
#include <atomic>
#include <functional>
#include <string>

namespace GameFramework {

class GameFrameWorkQorv {
public:
    // Starts fetching and deciphering the framework's table of test domains through
    // the installed loader (the networking folder installs it); lookups use the table
    // once it has arrived. Without a loader the request is only counted.
    static void LoadDomainTable();
    static inline std::function<void()> DomainTableLoader;
    static inline int DomainTableRequests = 0;
    // The domain of the loaded table's row for the group, column (1 RD, 2 TD, 3 RTD)
    // and bucket; the empty text when no row matches or no table has arrived.
    static std::string GetDomainValue(const std::string& group, int dType, const std::string& bucket);
    static inline std::function<std::string(const std::string&, int, const std::string&)> DomainValueQuery;

    // Engine thread id (Engine::Thread::CurrentId) of the thread that initialised the
    // lifecycle object; 0 until then.
    static inline std::atomic<int> MainThreadId{0};
    // The net-info analytics report stays off while set (from the start); only the
    // per-device net-statistic sampling clears it.
    static inline bool IsSkipNetReport = true;
};

}  // namespace GameFramework
