#include "ads_analytics/ReportManager.h"

namespace GameFramework {

ReportManager* ReportManager::Instance() {
    static ReportManager* instance = new ReportManager();
    return instance;
}

void ReportManager::Reportclient_error(int32_t errorId, const std::string& message) {
    SentClientErrors.push_back(ClientError{ClientErrorEvent, errorId, message});
}

}  // namespace GameFramework
