#include "ads_analytics/ReportManager.h"

#include "core/events/MsgDispatcher.h"

namespace GameFramework {

ReportManager& ReportManager::Instance() {
    static ReportManager& instance = *new ReportManager();
    return instance;
}

ReportManager::ISink* ReportManager::SetSink(ISink* sink) { return std::exchange(sink_, sink); }

void ReportManager::Send(const JsonEvent& event) {
    if (sink_) sink_->SendJsonEvent(event);
}

void ReportManager::Reportclient_error(int32_t errorId, const std::string& message) {
    if (sink_) sink_->SendClientError(ClientError{ClientErrorEvent, errorId, message});
}

void ReportManager::ReportSaveUserData(const std::string& info) {
    Send(JsonEvent{SaveUserDataEvent, {{"vantor_data_info", info}}});
}

void ReportManager::ReportLoginUserIDChange(const std::string& preUserId, const std::string& userId) {
    if (!preUserId.empty() && preUserId == userId) return;
    const auto orEmpty = [](const std::string& id) { return id.empty() ? std::string("空") : id; };
    Send(JsonEvent{LoginUserIDChangeEvent, {{"login_lastuid", orEmpty(preUserId)}, {"login_uid", orEmpty(userId)}}});
}

void ReportManager::InitReportManager() {
    if (listenersSubscribed_) return;
    listenersSubscribed_ = true;
    MsgDispatcher::AddEventListener("MineGameExitLogic", MsgDispatcher::EventHandler(this, &ReportManager::OnMineGameExitLogic));
    MsgDispatcher::AddEventListener("GF_GameFocus", MsgDispatcher::EventHandler(this, &ReportManager::OnGameFocus));
    MsgDispatcher::AddEventListener("GF_NewGamePause", MsgDispatcher::EventHandler(this, &ReportManager::OnNewGamePause));
}

void ReportManager::ReportOnlineConfigParams(const std::string& key, const std::string& result,
                                             const std::string& serial_num) {
    Send(JsonEvent{"vantor_online_config_params", {{"parameter_name", key}, {"result", result}, {"serial_num", serial_num}}});
}

void ReportManager::ReportGetDType() { Send(JsonEvent{"activity_start", {{"activity_name", "GetDomain_illegal"}}}); }

void ReportManager::OnMineGameExitLogic(ObjectArray*) {}
void ReportManager::OnGameFocus(ObjectArray*) {}
void ReportManager::OnNewGamePause(ObjectArray*) {}

}  // namespace GameFramework
