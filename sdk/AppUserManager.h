#pragma once
// The user facade of the SDK layer: one component on the SDK object. Its operations
// are plain forwards through the routing rule (AppUserForwards); of its own logic it
// carries the game's login procedure, the server-mode test, the review flow a
// repeated SDK start clears, the share and login switches a version package
// closes, the share text and links, the health-advisory banner object, the four
// login callbacks of the platform, the game server's login-invalid codes and the
// rating gate in front of the rating prompt.
#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "core/settings/ResourceCollection.h"
#include "data/login/ILoginProcedure.h"
#include "platform/GameObject.h"
#include "sdk/IAntiAddiction.h"
#include "sdk/LoginUser.h"
#include "platform/Routine.h"
#include "sdk/EvaluateHooks.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

// The rewarded-review flow a game may set: the game's window shows the stars, the
// player's one choice sends a good rating to the store and, five seconds of real
// time later, grants the reward.
class IDriveEvaluateProcedure {
public:
    static constexpr float kRewardDelaySeconds = 5;

    EvaluateStyle evaluateStyle = EvaluateStyle::new3Point4;
    // The least star count that counts as a good rating.
    int32_t starThreshold = 4;
    // The player's choice was taken (one per procedure).
    bool hasChosen = false;

    IDriveEvaluateProcedure() = default;
    // The pending reward is bound to this very object, so a procedure is not copied.
    IDriveEvaluateProcedure(const IDriveEvaluateProcedure&) = delete;
    IDriveEvaluateProcedure& operator=(const IDriveEvaluateProcedure&) = delete;
    virtual ~IDriveEvaluateProcedure() = default;

    virtual void OpenDirveEvaluateUI() = 0;
    virtual void SendReward() = 0;
    virtual void CloseDirveEvaluateUI() = 0;

    // "3.4": new3Point4 with threshold 4; "3.5": new3Point5 with threshold 5; any
    // other text keeps both. Then opens the game's window.
    void OpenWithVariant(const std::string& variant);
    // The first choice only: reports "jilihaoping" with "<stars>X"; a good rating
    // opens the store rating and starts the reward's wait on the per-frame
    // dispatcher; then closes the window and stores the never-again flag (saved).
    virtual void OnUserChoice(int32_t stars);

protected:
    // Waits five seconds of real time, then sends the reward unless this procedure
    // is gone by then.
    Engine::Routine WaitAndSendReward();

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

// The platform's login record, read by field name.
struct AccountInfo {
    std::string name;
    std::string openId;
    int32_t subType = 0;
    int32_t type = 0;
    std::string unionId;
};
BOOST_DESCRIBE_STRUCT(AccountInfo, (), (name, openId, subType, type, unionId))

struct UserInfo {
    std::string deviceId, fsLogin, icon, loginDays, openId, userName, userType;
    bool visitorFlag = false;
};
BOOST_DESCRIBE_STRUCT(UserInfo, (), (deviceId, fsLogin, icon, loginDays, openId, userName, userType, visitorFlag))

struct SDKLoginInfo {
    std::vector<AccountInfo> accountInfo;
    std::string status;
    std::string token;
    std::string userId;
    UserInfo userInfo;
};
BOOST_DESCRIBE_STRUCT(SDKLoginInfo, (), (accountInfo, status, token, userId, userInfo))

// A dynamic share link's data, written as a compact JSON object in this key order.
struct DynamicLinksData {
    std::string title;
    std::string content;
    std::string urlparam;
};
BOOST_DESCRIBE_STRUCT(DynamicLinksData, (), (title, content, urlparam))

class AppUserManager : public SdkFacade<AppUserManager>, public AppUserForwards {
public:
    using LoginCallBackType = std::function<void(int32_t code, const std::string& userInfo)>;
    // Login-server codes that mark the login invalid.
    static constexpr int32_t kLoginInvalidCodes[] = {1004, 1006, 1019};

    // The game's login procedure, or none.
    ILoginProcedure* LoginProcedure = nullptr;
    // The rewarded-review flow (not owned), or none; a repeated SDK start clears it.
    IDriveEvaluateProcedure* driveEvaluate = nullptr;
    // App running seconds before the rating prompt may first show.
    float FirstEvaluateTimes = 0;

    // True when the account is a tourist or a full account and the login is not
    // marked invalid.
    bool IsUseServer() const { return ILoginProcedure::IsUseServer(); }
    void SetDriveEvaluateProcedure(IDriveEvaluateProcedure* procedure) { driveEvaluate = procedure; }

    void SetFirstEvaluateTimes(float seconds) { FirstEvaluateTimes = seconds; }
    // The rating prompt behind the rating gate, each false when the gate refuses.
    // With the view "Evaluate<group>" of the built-in resources (false with a warning
    // when there is none).
    bool ShowEvaluate_M(DomainGroup domainGroup, std::function<void()> CloseBackCall);
    // With the view of the settings asset "ResourceCollection", else the built-in one.
    bool ShowEvaluate_M(std::function<void()> CloseBackCall);
    // With an instance of the given view template (the built-in view when none).
    bool ShowEvaluate_M(Engine::GameObject* EvaluatePrefab, std::function<void()> CloseBackCall);

private:
    // The rating gate: false, with the refusal's line, while the prompt may not show.
    bool IsCanShowEvaluate() const;

public:
    // False in a version package, else the platform's answer.
    bool IsShowShare_Override() const { return !AppSetting::IsVersionPackage && IsShowShare(); }
    bool ShowLogin_Override() const { return !AppSetting::IsVersionPackage && ShowLogin(); }

    // One-shot receiver of the next login result.
    LoginCallBackType LoginCallBack;

    void Awake() override;
    void OnDestroy() override;

    // ---- forwards with a log line of their own
    void GameServiceUnlockAchievements(int32_t atype, const SdkText& achievementId, int32_t increment) const;
    void GameServiceShowAchievements() const;
    bool GameServiceIsShowAchievements() const;
    void GameShareDynamicLinks(const SdkText& aJson) const;
    SdkText GameGetCurDynamicLinks() const;

    // ---- rewarded review
    // Hands the stars to the review flow; without one a line asks for it.
    void DriveEvaluateUserChoise(int32_t StarNum);

    // ---- sharing
    // Shares the online parameter "EnShare" (or the default title) with the share
    // link; the address argument is not used.
    void ShowShare(const std::string& DefaultTitle, const std::string& Url);
    void ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent);
    void ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent,
                      const std::vector<std::string>& Args);
    void ShowShareApp(int32_t ShareType, const std::string& Title, const std::string& DefaulContent,
                      const std::string& ShareImg, const std::vector<std::string>& Args);
    void WXShareAppMessage(const std::string& title, const std::string& imgURL);
    void FirebaseDynamicLinks(const std::string& Title, const std::string& DefaulContent, const std::string& urlparam);
    SdkText FirebaseGetDynamicLinks() const { return GameGetCurDynamicLinks(); }
    bool IsShowGameCollection() const;

    // ---- login
    void Login(int32_t inOrOut) const { LoginComStatic(inOrOut); }
    // Stores the one-shot callback (replacing an earlier one), then asks for a login.
    void LoginComStatic_Override(int32_t inOrOut, LoginCallBackType callback);
    // Subscribers of the account-ended notice; returns an id for the removal.
    int AddSDKLoginOutUserOver(std::function<void()> subscriber);
    void RemoveSDKLoginOutUserOver(int id);

    // The platform's callbacks by name (one text argument, or none).
    bool OnMessage(const std::string& method, const std::string& arg) override;
    void loginCallback(const std::string& data);
    void serverLoginResultCallBack(const std::string& data);
    void serverLoginStateExitCallBack(const std::string& data);
    void serverLoginUserOverCallBack(const std::string& data);
    // "GF_HttpServerErrorCode": (code, message, protocol id, serial id).
    void OnHttpServerErrorCode(ObjectArray* args);

    // The login user record's type of an account kind (type * 10 + subType); empty
    // for a kind that has none.
    static SdkText AccountKindType(int32_t kind);

    // ---- health-advisory banner: made from the built-in "AntiAddiction" when the
    // facade is created and parked under the SDK object; none when that resource is
    // missing or carries no banner: the banner calls then do nothing (the first of
    // them writes one warning).
    Engine::Ref<Engine::GameObject> AntiAddictionPrefab;
    IAntiAddiction* antiAddiction = nullptr;
    // Unless the platform's public information page (version 2) replaces it: places
    // the banner under the UI node "UIMessage" over the UI root's rectangle, then
    // shows it.
    void ShowAntiAddiction(bool IsTop, float OffsetY, const std::string& ContentCorlor, const std::string& txtContent);
    // Unless the public information page replaces it: closes the banner.
    void CloseAntiAddiction();


private:
    // Clears the local data in login-server mode; otherwise a warning naming the
    // callback and nothing more.
    bool ClearLocalDataInServerMode(const char* callback);

    std::map<int, std::function<void()>> m_serverLoginUserOver;
    int nextSubscriber_ = 0;
    void CreateAntiAddiction();
    // Whether there is a banner; the first call that finds none warns.
    bool HasAntiAddiction();
    bool antiAddictionMissingTold_ = false;
    // Keeps the banner component's memory while the facade refers to it, so that a
    // call after its destruction finds it destroyed.
    std::shared_ptr<Engine::Object> antiAddictionKeep_;
};

}  // namespace GameFramework
