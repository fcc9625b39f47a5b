#include "ads_analytics/AdsAnalyticsTypes.h"

#include "ads_analytics/ReportManager.h"
#include "data/userdata/UserDataHooks.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void RegisterAdsAnalyticsTypes() {
    FileErrors::SetClientErrorSink([](int32_t errorId, const std::string& message) {
        ReportManager::Instance().Reportclient_error(errorId, message);
    });
    UserDataHooks::ReportSaveUserData = [](const std::string& info) { ReportManager::Instance().ReportSaveUserData(info); };
    UserDataHooks::ReportLoginUserIDChange = [](const std::string& preUserId, const std::string& userId) {
        ReportManager::Instance().ReportLoginUserIDChange(preUserId, userId);
    };
}

void AdsAnalyticsTypes::ResetForTests() {
    // The report sink belongs to whoever installed it; nothing else is kept.
}

}  // namespace GameFramework
