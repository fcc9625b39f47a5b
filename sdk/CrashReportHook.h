#pragma once
// Stands in for the crash-report agent's exception handler: every exception the
// frame loop catches (its "Exception in ..." error lines) goes where the SDK
// manager's useBugSystemType says: 0 the agent and the platform's exception report
// (SDKToolManager::ReportException), 1 the platform only, 3 the agent only, 2
// neither. The agent itself is outside the system; here it counts what it got.
// Reports to the platform are made on the main thread, in the next message phase.
#include <string>

namespace GameFramework {

class CrashReportHook {
public:
    static void Enable();
    static bool Enabled();
    static int AgentReports();
    // Switches the hook off and clears the count (tests).
    static void ResetForTests();
    // Handles one caught exception's line.
    static void Handle(const std::string& line);
};

}  // namespace GameFramework
