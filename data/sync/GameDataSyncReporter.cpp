/*
 * Turns each decision of a sync into a named record and passes it to the installed sink. Every
 * report method builds its record with Named, adds its own fields and ends in Send, which stamps
 * the shared user id. The start report must come first, because it sets that id for the ones after
 * it.
 */
#include "data/sync/GameDataSyncReporter.h"

namespace GameFramework {

namespace GameDataSyncReports {

void Send(GameDataSyncReport report) {
    // Overwrites whatever the record held, so the id is the one current at the moment of sending.
    report.login_uid = GameDataSyncReporter::currentUid;
    if (GameDataSyncReporter::Sink) GameDataSyncReporter::Sink(report);
}

GameDataSyncReport Named(const char* record) {
    GameDataSyncReport report;
    report.record = record;
    return report;
}

}  // namespace GameDataSyncReports

using GameDataSyncReports::Named;
using GameDataSyncReports::Send;

// The separator also follows the last key, and an empty list gives an empty text.
std::string GameDataSyncReporter::KeysText(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += key + "*";
    return text;
}

void GameDataSyncReporter::ReportLoginStartSynData(int64_t userId, bool isFocusUpdate, bool isNewPlayer) {
    currentUid = std::to_string(userId);
    GameDataSyncReport report = Named("login_startsyndata");
    report.login_isfocusupdate = isFocusUpdate ? 1 : 0;
    report.login_isnewplayer = isNewPlayer ? 1 : 0;
    Send(std::move(report));
}

void GameDataSyncReporter::ReportLoginSynDataChangeUser(const std::string& lastUid) {
    // This record carries two ids: login_lastuid is the earlier user, login_uid the one now
    // logging in.
    GameDataSyncReport report = Named("login_SynDatachangeuser");
    report.login_lastuid = lastUid;
    Send(std::move(report));
}

void GameDataSyncReporter::ReportLoginFocusUpdate() { Send(Named("login_focusupdate")); }

void GameDataSyncReporter::ReportLoginFocusUpload() { Send(Named("login_focusupload")); }

void GameDataSyncReporter::ReportLoginSynDataNeedUpdateData(const std::vector<std::string>& keys) {
    GameDataSyncReport report = Named("login_synData_needUpdateData");
    report.login_keys = KeysText(keys);
    Send(std::move(report));
}

void GameDataSyncReporter::ReportLoginSynDataNeedUploadData(const std::vector<std::string>& keys) {
    GameDataSyncReport report = Named("login_syndata_needuploaddata");
    report.login_keys = KeysText(keys);
    Send(std::move(report));
}

void GameDataSyncReporter::ReportLoginSynDataActionSucess() { Send(Named("login_syndata_actionsuccess")); }

}  // namespace GameFramework
