#include "ads_analytics/ReportManager.h"

namespace GameFramework {

ReportManager* ReportManager::Instance() {
    static ReportManager* instance = new ReportManager();
    return instance;
}

void ReportManager::Reportclient_error(int32_t errorId, const std::string& message) {
    SentClientErrors.push_back(ClientError{ClientErrorEvent, errorId, message});
}

void ReportManager::ReportSaveUserData(const std::string& info) {
    SentJsonEvents.push_back(JsonEvent{SaveUserDataEvent, {{"vantor_data_info", info}}});
}

void ReportManager::ReportLoginUserIDChange(const std::string& preUserId, const std::string& userId) {
    if (!preUserId.empty() && preUserId == userId) return;
    const auto orEmpty = [](const std::string& id) { return id.empty() ? std::string("空") : id; };
    SentJsonEvents.push_back(
        JsonEvent{LoginUserIDChangeEvent, {{"login_lastuid", orEmpty(preUserId)}, {"login_uid", orEmpty(userId)}}});
}

}  // namespace GameFramework
