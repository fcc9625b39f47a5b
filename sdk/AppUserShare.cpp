// The user facade's forwards with log lines of their own, the rewarded-review
// hand-over, and sharing.
#include <boost/json.hpp>

#include "core/log/CLog.h"
#include "platform/JsonUtility.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"

namespace GameFramework {

namespace {
// An absent text and an empty one both log as "[]", so the line alone cannot tell them apart.
std::string Shown(const SdkText& text) { return text.value_or(""); }
}  // namespace

void AppUserManager::GameServiceUnlockAchievements(int32_t atype, const SdkText& achievementId, int32_t increment) const {
    // The forward goes first, so the log line appears only once the call has returned.
    AppUserForwards::GameServiceUnlockAchievements(atype, achievementId, increment);
    CLog::SDKLog("调用代理层gameServiceUnlockAchievements:atype[" + std::to_string(atype) + "]achievementId[" +
                 Shown(achievementId) + "]increment[" + std::to_string(increment) + "]");
}

void AppUserManager::GameServiceShowAchievements() const {
    AppUserForwards::GameServiceShowAchievements();
    CLog::SDKLog("调用代理层gameServiceShowAchievements:");
}

bool AppUserManager::GameServiceIsShowAchievements() const {
    // The answer is kept in a local, so the platform is asked once and the logged and returned
    // values agree.
    const bool shown = AppUserForwards::GameServiceIsShowAchievements();
    CLog::SDKLog(std::string("调用代理层gameServiceIsShowAchievements: 结果为:[") + (shown ? "True" : "False") + "]");
    return shown;
}

void AppUserManager::GameShareDynamicLinks(const SdkText& aJson) const {
    AppUserForwards::GameShareDynamicLinks(aJson);
    CLog::SDKLog("调用代理层gameShareDynamicLinks:aJson[" + Shown(aJson) + "]");
}

SdkText AppUserManager::GameGetCurDynamicLinks() const {
    SdkText links = AppUserForwards::GameGetCurDynamicLinks();
    CLog::SDKLog("调用代理层gameGetCurDynamicLinks: 结果为:[" + Shown(links) + "]");
    return links;
}

void AppUserManager::DriveEvaluateUserChoise(int32_t StarNum) {
    // Without a review flow the choice is dropped after the log line; it is not stored for a flow
    // set later.
    if (!driveEvaluate) {
        CLog::SDKLog("激励评价流程未赋值，请调用:SetDriveEvaluateProcedure");
        return;
    }
    driveEvaluate->OnUserChoice(StarNum);
}

void AppUserManager::ShowShare(const std::string& DefaultTitle, const std::string&) {
    std::string title;
    // No info manager, a missing "EnShare" and an empty one all leave the title empty, and
    // DefaultTitle then takes its place.
    if (AppInfoManager* info = AppInfoManager::Instance()) title = info->GetOnlineConfigParams(std::string("EnShare")).value_or("");
    if (title.empty()) title = DefaultTitle;
    const std::string link = GetShareUrl().value_or("");
    // No separator is put between title and link: title "Fun " and link "L" send "Fun L" twice,
    // then "L" by itself. A missing link counts as empty, so the title goes out alone.
    ShareText(title + link, title + link, link);
}

void AppUserManager::ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent) {
    // The three overloads differ only in what they fill in: this one sends an empty image and no
    // arguments, and each passes 0 as the last value.
    ShareApp(ShareType, Title, DefaulContent, std::string(), std::vector<std::string>{}, 0);
}

void AppUserManager::ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent,
                                  const std::vector<std::string>& Args) {
    ShareApp(ShareType, Title, DefaulContent, std::string(), Args, 0);
}

void AppUserManager::ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent,
                                  const std::string& ShareImg, const std::vector<std::string>& Args) {
    ShareApp(ShareType, Title, DefaulContent, ShareImg, Args, 0);
}

void AppUserManager::WXShareAppMessage(const std::string& title, const std::string& imgURL) {
    ShareApp(0, title, std::string(), imgURL, std::vector<std::string>{}, 0);
}

void AppUserManager::FirebaseDynamicLinks(const std::string& Title, const std::string& DefaulContent,
                                          const std::string& urlparam) {
    // Calls this class's GameShareDynamicLinks rather than the base forward, so the share also
    // gets its log line.
    GameShareDynamicLinks(Engine::JsonUtility::ToJson(DynamicLinksData{Title, DefaulContent, urlparam}));
}

bool AppUserManager::IsShowGameCollection() const {
    AppInfoManager* info = AppInfoManager::Instance();
    // Without an info manager the answer is false, and no call is made on a null pointer.
    return info && info->ShowMoreGameStatic();
}

}  // namespace GameFramework
