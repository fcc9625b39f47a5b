/*
 * Listens to the log for error lines that begin with the caught-exception prefix, posts each one
 * to the main thread and there routes it by the SDK manager's setting.
 */
#include "sdk/CrashReportHook.h"

#include <atomic>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {
namespace {

std::atomic<int> callbackId{0};
std::atomic<int> agentReports{0};
constexpr std::string_view kCaught = "Exception in ";

}  // namespace

void CrashReportHook::Enable() {
    // The id doubles as the installed flag: 0 is read as no listener, so a repeated call adds no
    // second one.
    if (callbackId.load() != 0) return;
    callbackId = Engine::Debug::AddLogCallbackThreaded(
        [](const std::string& text, const std::string&, Engine::LogType type) {
            if (!Engine::IsErrorType(type) || text.compare(0, kCaught.size(), kCaught) != 0) return;
            // The log lock is held here: the report itself runs on the main thread.
            Engine::EngineLoop::Post([text] { Handle(text); });
        });
}

bool CrashReportHook::Enabled() { return callbackId.load() != 0; }

int CrashReportHook::AgentReports() { return agentReports.load(); }

void CrashReportHook::Handle(const std::string& line) {
    // Without an SDK manager the value is 3: the agent count rises and the platform gets nothing.
    const int where = ZelSDKManager::HasInstance() ? ZelSDKManager::Instance()->useBugSystemType : 3;
    if (where == 0 || where == 3) agentReports += 1;
    if (where == 0 || where == 1)
        if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ReportException(0, "Exception", line, "", false);
}

void CrashReportHook::ResetForTests() {
    // The exchange takes the id and stores 0 in one step, so a listener is removed only once.
    if (const int id = callbackId.exchange(0)) Engine::Debug::RemoveLogCallback(id);
    agentReports = 0;
}

}  // namespace GameFramework
