/*
 * Forwards a request's outcome unchanged to the report manager, and drops it silently when
 * Instance() returns null.
 */
#include "net/web/WebNetInfo.h"

#include "ads_analytics/ReportManager.h"

namespace GameFramework::WebNetInfo {

void Report(int netType, const std::string& url, const std::string& result, int errorCode, const std::string& errorMsg,
            int timeMs) {
    if (ReportManager* report = ReportManager::Instance())
        report->ReportGameNetInfo(netType, url, result, errorCode, errorMsg, timeMs);
}

}  // namespace GameFramework::WebNetInfo
